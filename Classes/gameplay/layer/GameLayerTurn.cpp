// GameLayer: the post-shot board steps and the turn end, which the post-shot chain of the turn
// machine runs once the board is at rest: count-downs tick, water creeps, flip gates turn, add-step
// bubbles swap faces; then the shot is paid for, the shooter reloaded, and the level plays on, is
// won (the lower board drops, the remaining shots go off as a firework) or has run out of shots.
// Also here: the spread of ice from a broken cover and the flight of a fly-ball bubble.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/net/DcUtil.h"
#include "engine/core/actions/act.h"
#include "engine/services/log.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/bubble/FlipCover.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/layer/GameLayerHud.h"
#include "gameplay/level/RandomObject.h"
#include "gameplay/score/ScoreLabel.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/CommonTools.h"

namespace act = engine::act;

namespace {

constexpr int kLowRows = 12;  // the rows that count down and swap add-step faces
constexpr double kFlySpeed = 300.0;
constexpr int kFlyZOrder = 10000;
constexpr int kFireworkScore = 300;
constexpr double kFireworkInterval = 0.1;
constexpr int kSkipFrom = 10;
constexpr const char* kFireworkKey = "fireworkDisplay";

void playSound(const std::string& path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}

std::string laserClip(int type, const char* suffix) {
    char name[32];
    std::snprintf(name, sizeof name, "00%d_%s", type, suffix);
    return name;
}

// A banner of the layer at its centre: one animation, then (when given) a second, then `done`; with
// `remove` it leaves once the last animation has ended. Null (nothing shown, `done` not run) without
// the skeleton.
cc::Spine* playBanner(GameLayer& layer, const char* skeleton, const char* first, const char* second,
                      bool remove, std::function<void()> done) {
    cc::Spine* banner = cc::Spine::create(skeleton, "");
    if (!banner) return nullptr;
    banner->setAnimation(0, first, false);
    auto pending = std::make_shared<std::string>(second ? second : "");
    banner->setCompleteListener([banner, pending, remove, done](cc::TrackEntry*) {
        if (!pending->empty()) {
            banner->setAnimation(0, *pending, false);
            pending->clear();
            return;
        }
        banner->setCompleteListener({});
        if (done) done();
        if (remove) banner->detach(true);
    });
    banner->setPosition(layer.contentSize().width * 0.5f, layer.contentSize().height * 0.5f);
    layer.add(banner, GameLayer::kBannerZOrder);
    return banner;
}

}  // namespace

// ---- Post-shot steps ----

void GameLayer::tryCountdown() {
    if (!levelModel) return;
    for (int row = rowCount; row >= std::max(rowCount - (kLowRows - 1), 0); --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& tile = levelModel->tileAt(row, col);
            if (tile.data.empty() || tile.get(Property::Countdown) == 0) continue;
            levelModel->countdown({row, col}, [this](const IntCoord& cell, int left) {
                Bubble* bubble = bubbleAt(cell);
                const int index = toInt(Property::Countdown);
                if (left > 0) {
                    if (!bubble) return;
                    bubble->removePropertySprite(index, left + 1);
                    if (Cover* cover = BubbleUtils::createProperty(index, left))
                        bubble->addPropertySprite(cover, index, left, 0);
                    return;
                }
                // The count ran out: the bubble is a rock now, with none of its properties, its laser
                // included; a cell that had no node of its own shows the rock too.
                removeLaserAni(cell);
                showCellAnew(cell);
            });
        }
    }
}

void GameLayer::tryWaterSpread() {
    if (shotDestroyed || !levelModel) return;
    levelModel->clearSearchMarks(0, rowCount);
    std::vector<std::vector<IntCoord>> groups;
    levelModel->findWaterGroup(groups);
    const auto showWater = [this](const IntCoord& cell) {
        Bubble* bubble = bubbleAt(cell);
        const int index = toInt(Property::Water);
        if (!bubble) return;
        if (Cover* cover = BubbleUtils::createProperty(index, 1))
            bubble->addPropertySprite(cover, index, 1, 0);
    };
    for (std::vector<IntCoord>& group : groups) {
        // Members are tried in random order until one of them spreads.
        while (!group.empty()) {
            const size_t pick = static_cast<size_t>(random->rand()) % group.size();
            if (levelModel->waterSpread(group[pick], showWater)) break;
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
}

void GameLayer::updateFlipProperty() {
    if (!levelModel) return;
    const int index = toInt(Property::Flip);
    for (int row = rowCount; row >= 0; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            TileModel* tile = levelModel->tile(row, col);
            if (!tile || tile->data.empty()) continue;
            const int was = tile->get(Property::Flip);
            if (was == 0) continue;
            const IntCoord cell{row, col};
            int now = was;
            cc::Spine* overlay = nullptr;
            if (const auto it = laserAnis.find(cell); it != laserAnis.end()) overlay = it->second;
            const std::string skin = std::to_string(2 * tile->get(Property::Laser) + 1);
            if (was == 2) {
                now = 1;  // the gate opens: the laser shows again
                if (overlay) {
                    overlay->setVisible(true);
                    overlay->setAnimation(0, laserClip(tile->type(), "show"), false);
                    overlay->addAnimation(0, laserClip(tile->type(), "stand"), true, 0);
                    overlay->setSkin(skin);
                }
            } else if (was == 1) {
                now = 2;  // the gate closes
                if (overlay) {
                    overlay->setAnimation(0, laserClip(tile->type(), "dead"), false);
                    overlay->setSkin(skin);
                }
            }
            tile->set(Property::Flip, now);
            if (Bubble* bubble = bubbleAt(cell)) {
                bubble->removePropertySprite(index, was);
                if (auto* gate = dynamic_cast<FlipCover*>(BubbleUtils::createProperty(index, now))) {
                    gate->filp(now);
                    bubble->addPropertySprite(gate, index, now, 0);
                }
            }
        }
    }
}

void GameLayer::tryFlipAddStep() {
    if (!levelModel) return;
    const int plus = toInt(BallProperty::AddStepPlus);
    const int minus = toInt(BallProperty::AddStepMinus);
    for (int row = rowCount; row >= std::max(rowCount - (kLowRows - 1), 0); --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            TileModel* tile = levelModel->tile(row, col);
            if (!tile || (tile->type() != plus && tile->type() != minus)) continue;
            const int now = tile->type() == plus ? minus : plus;
            tile->setType(now);
            if (Bubble* bubble = bubbleAt({row, col})) bubble->setTypeId(now);
        }
    }
}

void GameLayer::tryIceSpread(const IntCoord& cell) {
    if (!levelModel) return;
    levelModel->iceSpread(cell, [this](const IntCoord& frozen) {
        queueAction(GameBoardActionDataSet::create(GameItemActionType::IceSpread, 1.0f,
                                                   std::vector<IntCoord>{frozen}));
    });
}

void GameLayer::flyBall(const IntCoord& from, const IntCoord& to, std::function<void()> done) {
    // The board data has moved already; this moves the node. Without one the flight is over at once.
    Bubble* bubble = bubbleAt(from);
    if (!bubble || !bubbleLayer) {
        if (done) done();
        return;
    }
    bubble->setTag(BoardGeometry::cellTag(to));
    bubble->setZ(kFlyZOrder);
    bubble->removePropertySprite(toInt(Property::FlyBall), 1);
    cc::Spine* wings = cc::Spine::create("flyball", "");
    if (wings) {
        wings->setAnimation(0, "show", false);
        wings->addAnimation(0, "stand", true, 0);
        wings->setName("fly");
        bubble->add(wings);
    }
    const engine::Vec2 target = convertToLocalPosition(to);
    const double seconds = static_cast<double>(bubble->position().distance(target)) / kFlySpeed;

    // The laser overlay goes with its bubble.
    cc::Spine* laser = nullptr;
    if (const auto it = laserAnis.find(from); it != laserAnis.end()) {
        laser = it->second;
        laserAnis.erase(it);
        removeLaserAni(to);
        laserAnis[to] = laser;
        const TileModel& arrived = levelModel->tileAt(to);
        if (laser && (arrived.data.empty() || arrived.get(Property::Flip) < 2)) {
            laser->setAnimation(0, laserClip(arrived.type(), "dead"), false);
            laser->setCompleteListener([laser, target](cc::TrackEntry*) {
                laser->setCompleteListener({});
                laser->setPosition(target);
            });
        } else if (laser) {
            laser->setPosition(target);
        }
    }
    const int type = bubble->getTypeId();
    engine::Ptr<cc::Spine> heldWings(wings);
    engine::Ptr<cc::Spine> heldLaser(laser);
    bubble->run(act::sequence({act::moveTo(seconds, target), act::place(target),
                               act::call([bubble, heldWings, heldLaser, type] {
                                   bubble->setZ(0);
                                   if (cc::Spine* w = heldWings.get()) {
                                       w->setAnimation(0, "drop", false);
                                       w->setCompleteListener([w](cc::TrackEntry*) { w->detach(true); });
                                   }
                                   if (cc::Spine* l = heldLaser.get()) {
                                       l->setAnimation(0, laserClip(type, "show"), false);
                                       l->addAnimation(0, laserClip(type, "stand"), true, 0);
                                   }
                               }),
                               act::call([done] {
                                   if (done) done();
                               })}));
}

// ---- The turn end ----

void GameLayer::checkGameState() {
    // 1-2. The shot is paid for (unless it was given back) and the shooter reloaded; that decides won
    // (6) or out of shots (7).
    if (!shotGivenBack) addRemainingbubble(-1, false);
    shotGivenBack = false;
    chamberingShootBubble(specBallShot);
    // 3. The prop ball's own turn end, which brings the parked ball back; without one that does, the
    // shooter brings it back itself: it never stays empty while shots remain.
    if (specBallShot && specBallCallback) specBallCallback();
    if (specBallShot && gameState != kWon && battery && !battery->getMainBall() && battery->getParkedBall())
        battery->recoverSpecBall(true);
    // 4.
    resetTileRunningState();
    // 5.
    if (gameState == kOutOfShots) {
        if (stateMachine) stateMachine->afterRefreshStable();
        if (gameForm) {
            gameForm->showMore5();
            gameForm->saveData();
        }
    } else if (gameState == kWon) {
        const int shotsLeft = remainingbubble;
        if (stateMachine) stateMachine->afterRefreshStable();
        tryDroppingAllBubble();
        // Touch off for good.
        switchTouchOff();
        if (aimLine) aimLine->setVisible(false);
        // A won level has at least one star.
        if (levelModel) {
            const int64_t raised = std::max<int64_t>(score, levelModel->starScore1);
            score = static_cast<int>(std::min<int64_t>(raised, INT32_MAX));
        }
        if (gameForm) gameForm->setScoreText(score, true);
        std::weak_ptr<void> alive = aliveToken();
        playWinEffect([this, alive, shotsLeft] {
            if (!alive.expired()) finishWin(shotsLeft);
        });
        if (shotsLeft >= kSkipFrom && gameForm) {
            gameForm->showTapToSkip([this, alive, shotsLeft] {
                if (!alive.expired()) skipFirework(shotsLeft);
            });
        }
        if (gameForm) gameForm->saveData();
    } else if (gameState == kPlaying) {
        if (stateMachine) stateMachine->onBoardStableEnded();
        setDropCount(dropCount);
    }
}

void GameLayer::finishWin(int shotsLeft) {
    if (winShown) return;
    winShown = true;
    DcUtil::winLevel(getStarNum(), shotsLeft, gameForm && gameForm->isFirstTry());
    if (gameForm) {
        gameForm->hideTapToSkip();
        gameForm->showWin();
    }
}

void GameLayer::skipFirework(int shotsLeft) {
    if (winShown) return;
    winShown = true;
    stopActions();
    unschedule(kFireworkKey);
    // The shots not yet fired count at once.
    score += remainingbubble * kFireworkScore;
    if (gameForm) gameForm->setScoreText(score, false);
    addRemainingbubble(-remainingbubble, true);
    DcUtil::winLevel(getStarNum(), shotsLeft, gameForm && gameForm->isFirstTry());
    if (gameForm) gameForm->showWin();
}

void GameLayer::addRemainingbubble(int n, bool textOnly) {
    remainingbubble += n;
    if (gameForm) gameForm->setRemainingbubbleText(remainingbubble, textOnly);
    if (remainingbubble != 10 || gameState != kPlaying) return;
    playBanner(*this, "tips_effect", "10_shots_left", nullptr, true, {});
}

void GameLayer::reviveWithRemainingbubble(int n) {
    gameState = kPlaying;
    if (stateMachine) stateMachine->onBoardStableEnded();
    addRemainingbubble(n, false);
}

void GameLayer::resetTileRunningState() {
    if (levelModel) levelModel->clearDestroyMarks(0, rowCount);
}

void GameLayer::setDropCount(int count) {
    if (gameForm) gameForm->setBombEnergyBar(count > 9, true);
}

// ---- Win and lose ----

void GameLayer::playWinEffect(std::function<void()> done) {
    playBanner(*this, "tips_effect_win", "win_show", "win_end", true, {});
    run(act::sequence({act::delay(0.5), act::call([this, done] { playFireworkDisplay(done); })}));
}

void GameLayer::playFireworkDisplay(std::function<void()> done) {
    Bubble* second = battery ? battery->getSecondBall() : nullptr;
    const engine::Vec2 start = second ? layerPositionOf(second) : engine::Vec2{};
    if (remainingbubble < 1) {
        run(act::sequence({act::delay(1.0), act::call([done] {
                               if (done) done();
                           })}));
        return;
    }
    schedule(
        kFireworkKey,
        [this, start, done](float) {
            // The shooter's waiting ball goes first; then new balls of random colours.
            engine::Ptr<Bubble> ball(battery ? battery->getSecondBall() : nullptr);
            if (battery) battery->setSecondBall(nullptr);
            if (!ball) {
                ball = BubbleUtils::createBubble(std::rand() % 6 + 1, -1, -1);
                if (!ball) return;
                ball->setPosition(start);
                ball->setScale(0.8f);
                add(ball.get(), kBubbleZOrder);
            }
            addRemainingbubble(-1, true);
            score += kFireworkScore;
            if (gameForm) gameForm->setScoreText(score, false);
            const bool last = remainingbubble == 0;
            const int r1 = std::rand();
            const int r2 = std::rand();
            const int r3 = std::rand();
            const int r4 = std::rand();
            const float x = static_cast<float>(r1 % 100) * (r2 % 2 != 0 ? -1.0f : 1.0f);
            const float y = static_cast<float>(r3 % 100) * (r4 % 2 != 0 ? -1.0f : 1.0f) + 600.0f;
            Bubble* node = ball.get();
            ball->run(act::sequence({act::spawn({act::scaleTo(0.4, 1.0f), act::moveBy(0.4, {x, y})}),
                                     act::call([this, node, last, done] {
                                         if (ScoreLabel* label = ScoreLabel::create(node->getTypeId())) {
                                             label->setString(kFireworkScore);
                                             label->show(0, {});
                                             label->setPosition(node->position());
                                             add(label, kBubbleZOrder);
                                         }
                                         node->die();
                                         playSound("sounds/ball_dead_1.mp3");
                                         if (last && done) done();
                                     })}));
        },
        kFireworkInterval, remainingbubble);
}

void GameLayer::playFailEffect(std::function<void()> done) {
    if (bubbleLayer) CommonTools::shakeNode(bubbleLayer, 1, 0, 0);
    playSound("sounds/earthquake.mp3");
    run(act::sequence({act::delay(0.8), act::call([this, done] {
                           tryDroppingAllBubble();
                           // Without the banner the lose flow goes on at once.
                           if (!playBanner(*this, "tips_effect_out", "out_show", "out_end", false, done) &&
                               done)
                               done();
                       })}));
}

// GameLayer: the board's resolution after a shot. Each frame of the falling phase the queued
// destructions play out with their chain effects; once none is left, whatever no longer hangs from
// the top row falls (or flies) and the board scrolls so that its lowest row stays near a fixed line;
// when nothing is left to destroy, fall or fly, the board is at rest and the post-shot chain of the
// turn machine begins. The end of a level drops the lower board.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/core/actions/act.h"
#include "gameplay/action/DestroyItemLogic.h"
#include "gameplay/action/FallingItemLogic.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/layer/GameLayerHud.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/effect/SoundManager.h"

namespace act = engine::act;

namespace {

constexpr float kDropLine = -54.0f;  // the line below the screen every fall ends near
constexpr float kDropUnit = 56.0f;
constexpr int kDropScore = 300;
constexpr int kFallingZOrder = 5;
// The lower board that drops at the end of a level: this many rows above the lowest.
constexpr int kDroppedRows = 25;
constexpr double kScrollSecondsPerRow = 0.16;

// Seconds per unit of height: higher falls go faster per unit.
double dropSecondsPerUnit(double units) {
    if (units < 3) return 0.12;
    if (units < 5) return 0.10;
    if (units < 7) return 0.08;
    return 0.07;
}

}  // namespace

void GameLayer::fallingMatchUpdate(float) {
    if (boardResolving) {
        // Falling waits until every destruction has finished.
        if (DestroyItemLogic::update(*this)) {
            stableNotified = false;
            boardStable = false;
            return;
        }
        const bool fell = FallingItemLogic::update(*this);
        const bool falling = FallingItemLogic::run(*this);
        tryBottomlineMove({});
        stableNotified = false;
        boardStable = !(fell || falling);
        boardResolving = fell || falling;
    }
    tryStableHandle();
}

void GameLayer::tryStableHandle() {
    if (!boardStable || stableNotified) return;
    stableNotified = true;
    if (stateMachine) stateMachine->onBoardStableBegan();
}

bool GameLayer::dropLooseBubbles() {
    if (!FallingItemLogic::update(*this)) return false;
    boardResolving = true;
    boardStable = false;
    stableNotified = false;
    return true;
}

void GameLayer::findDroppingBubble() {
    fallingCells.clear();
    flyingCells.clear();
    if (!levelModel) return;
    resetBubbleState();
    FallingItemLogic::forEachFallingGroup(
        *levelModel, rowCount + 1, [this](const LevelModel::CellList& group) {
            for (const IntCoord& cell : group) {
                const TileModel& member = levelModel->tileAt(cell);
                if (member.dropMark != 0) continue;
                (member.get(Property::FlyBall) != 0 ? flyingCells : fallingCells).push_back(cell);
            }
        });
}

void GameLayer::flyFireEnergy(GameBoardActionDataSet& action) {
    if (!gameForm) {
        action.tag = GameBoardActionDataSet::kTagOver;
        return;
    }
    // The HUD takes the start in world space.
    const engine::Vec2 start = toWorld(convertToWorldPosition(action.coord));
    std::weak_ptr<void> alive = aliveToken();
    const uint64_t serial = action.serial;
    // The picture may arrive after the layer, or the action, is gone: look both up again.
    gameForm->flyToFireProp(start, [this, alive, serial] {
        if (alive.expired()) return;
        if (GameBoardActionDataSet* held = boardActions.findBySerial(serial))
            held->tag = GameBoardActionDataSet::kTagOver;
    });
}

void GameLayer::playDroppingAction(Bubble* node) {
    if (!node) return;
    const engine::Vec2 p = node->position();
    const double units = std::fabs(kDropLine - p.y) / kDropUnit;
    const double duration = units * dropSecondsPerUnit(units);
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    const int r4 = std::rand();
    float side = static_cast<float>(r2 % 50 + 1) * (r1 % 2 != 0 ? -1.0f : 1.0f);
    if (node->getCol() < 2)
        side = 50;
    else if (node->getCol() > 9)
        side = -50;
    const float top = p.y + static_cast<float>(r3 % 50);
    const engine::act::BezierPath path{{p.x + 0.5f * side, top},
                                       {p.x + 1.5f * side, top},
                                       {p.x + 2.0f * side, static_cast<float>(r4 % 120) + kDropLine}};
    const int type = node->getTypeId();
    node->run(act::sequence({act::call([this, type] {
                                 if (gameState != kOutOfShots) addScore(kDropScore);
                                 cc::SoundManager::getInstance()->playSound(type == toInt(BallProperty::Rock)
                                                                                ? "sounds/rock_drop.mp3"
                                                                                : "sounds/ball_drop.mp3",
                                                                            false, 1.0f);
                             }),
                             act::bezierTo(duration, path), act::call([] {}), act::removeSelf()}));
}

// ---- The lower board at the end of a level ----

void GameLayer::tryDroppingAllBubble() {
    droppingList.clear();
    if (!levelModel) return;
    levelModel->clearSearchMarks(0, rowCount);
    for (int row = rowCount + 1; row >= std::max(rowCount - kDroppedRows, 0); --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            if (levelModel->tileAt(row, col).occupied()) droppingList.emplace_back(row, col);
        }
    }
    dropping(false);
}

void GameLayer::dropping(bool) {
    dropCount = static_cast<int>(droppingList.size());
    if (!levelModel) return;
    for (const IntCoord& cell : droppingList) {
        TileModel* tile = levelModel->tile(cell);
        if (!tile) continue;
        if (const int second = tile->secondColor(); second != 0) destroyBallCounts[second] += 1;
        if (tile->get(Property::Laser) != 0) removeLaserAni(cell);
        tile->clear();
        Bubble* bubble = bubbleAt(cell);
        if (!bubble) continue;
        if (gameState != kOutOfShots) {
            destroyBallCounts[bubble->getTypeId()] += 1;
            droppedBubbles += 1;
        }
        fallFromBoard(bubble, convertToWorldPosition(cell));
    }
}

void GameLayer::fallFromBoard(Bubble* bubble, const engine::Vec2& from) {
    const engine::Ptr<Bubble> falling = bubble->detachForFall();
    if (!falling) return;
    falling->setPosition(from);
    add(falling.get(), kFallingZOrder);
    playDroppingAction(falling.get());
}

// ---- Bottom line and scrolling ----

int GameLayer::getBottomLine() const {
    if (!levelModel) return 0;
    for (int row = rowCount + 2; row >= 0; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& tile = levelModel->tileAt(row, col);
            if (tile.occupied() && tile.dropMark == 0) return row + 1;
        }
    }
    return 0;
}

void GameLayer::setAimLineTop(int y) {
    if (aimLine) aimLine->setTop(aimLine->toLocal(toWorld({0, static_cast<float>(y)})).y);
}

int GameLayer::limitLine(int bottom) const {
    const int rows = levelModel ? static_cast<int>(levelModel->rows) : 0;
    return BoardGeometry::topLimitY(ropeHeight(), baseY, rows, bottom < 10);
}

bool GameLayer::updateBottomlineUp(int bottom) {
    const int rows = levelModel ? static_cast<int>(levelModel->rows) : 0;
    if (!(std::max(rows, 11) < bottom - rowOffset + (rows < 10 ? 1 : 0))) return false;
    setAimLineTop(limitLine(bottom));
    rowOffset += 1;
    return true;
}

int GameLayer::updateBottomlineDown(int bottom) {
    if (bottom >= rowCount) {
        rowCount = bottom;
        return 0;
    }
    const int rope =
        static_cast<int>((ropeSprite ? ropeSprite->y() : 0.0f) + (bubbleLayer ? bubbleLayer->y() : 0.0f));
    const int limit = limitLine(bottom);
    setAimLineTop(limit);
    int result = 0;
    if (limit < rope) {
        // The smallest scroll that brings the rope's lower edge, moved down, past the limit line.
        const int most = rowCount - bottom;
        int k = most;
        for (int n = 1; n <= most; ++n) {
            const int edge =
                static_cast<int>(static_cast<float>(rope - BoardGeometry::kRowHeight * n) - ropeHeight());
            if (limit > edge) {
                k = n;
                break;
            }
        }
        rowOffset -= k;
        result = -k;
    }
    rowCount = bottom;
    return result;
}

void GameLayer::tryBottomlineMove(std::function<void()> done) {
    const int bottom = getBottomLine();
    const bool up = updateBottomlineUp(bottom);
    const int down = updateBottomlineDown(bottom);
    if (up) {
        moveBubbleLayer(1, std::move(done));
    } else if (down != 0) {
        moveBubbleLayer(down, std::move(done));
    } else if (done) {
        done();
    }
}

void GameLayer::moveBubbleLayer(int rows, std::function<void()> done) {
    if (!bubbleLayer) {
        if (done) done();
        return;
    }
    setTouchEnabled(false);
    const engine::Vec2 to =
        bubbleLayer->position() + engine::Vec2(0, static_cast<float>(BoardGeometry::kRowHeight * rows));
    bubbleLayer->run(act::sequence({act::moveTo(kScrollSecondsPerRow * std::abs(rows), to), act::call([done] {
                                        if (done) done();
                                    }),
                                    act::call([this] { setTouchEnabled(true); })}));
    if (rows < -2) cc::SoundManager::getInstance()->playSound("sounds/whoosh_down.mp3", false, 1.0f);
}

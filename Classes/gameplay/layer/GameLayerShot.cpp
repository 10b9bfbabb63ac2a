// GameLayer: the shot. The loaded ball flies from bounce point to bounce point with a light trail and
// takes the free cell next to the bubble it hit; a fire ball flies straight through and burns what it
// passes; a laser bubble of the ball's colour catches a ball that enters its ring.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/actions/act.h"
#include "engine/nodes/trail_node.h"
#include "engine/services/log.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/layer/GameLayerHud.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/CommonTools.h"

namespace act = engine::act;

namespace {

// Turns each leg of the path into a duration: a leg of 500 points takes 500 / 2500 = 0.2 seconds.
// Both the flight and the timing of the fire ball's burns divide by it, so the two stay in step.
constexpr double kShotSpeed = 2500.0;  // points per second
constexpr double kHideAhead = 0.016;   // the ball hides one frame before it arrives
constexpr int kTrailZOrder = 3;
constexpr const char* kTrailName = "motion";
constexpr const char* kTrailTexture = "texture.png";
constexpr const char* kLaserCheckKey = "lasercheck";
constexpr const char* kLaserSkeleton = "shiled";
constexpr int kLaserZOrder = 100000;
// The catching distance is kLaserRing times the laser level plus kLaserReach: level 1 gives 62 +
// 31 = 93 points, level 2 gives 124 + 31 = 155.
constexpr float kLaserRing = 62.0f;
constexpr float kLaserReach = 31.0f;
constexpr double kSwallowTime = 0.3;
constexpr float kSwallowScale = 0.1f;
constexpr int kComboSounds = 7;

void playSound(const std::string& path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f);
}

// "00<type>_<suffix>": the laser overlay's clip for a bubble type.
std::string laserClip(int type, const char* suffix) {
    char name[32];
    // The two zeros are literal text, not padding: type 3 with "show" gives "003_show", type 12
    // gives "0012_show".
    std::snprintf(name, sizeof name, "00%d_%s", type, suffix);
    return name;
}

// Level 1 maps to skin "3" and level 2 to skin "5".
std::string laserSkin(int level) {
    return std::to_string(2 * level + 1);
}

// A tile counts when either its main or its second colour is the black hole, and its Flip value
// must be 1 or less. addLaserEffect uses the same Flip limit to show an overlay.
bool isBlackHole(const TileModel& tile) {
    const int blackHole = toInt(BallProperty::BlackHole);
    return (tile.type() == blackHole || tile.secondColor() == blackHole) && tile.get(Property::Flip) <= 1;
}

}  // namespace

// Brings a node's position into this layer's coordinates by going through world space. A node
// without a parent, or one directly on this layer, already gives the right value; null gives the
// zero vector.
engine::Vec2 GameLayer::layerPositionOf(const engine::Node* node) const {
    if (!node || !node->parent() || node->parent() == this) return node ? node->position() : engine::Vec2{};
    return toLocal(node->parent()->toWorld(node->position()));
}

// Plans the whole flight up front as one action sequence on a copy of the loaded ball. A fire
// ball's burns are queued here at launch, while another ball changes the board when placeShotBall
// runs at the end of its flight. The placed callback is not called when nothing could be fired;
// the state machine gets onShootFail instead.
void GameLayer::shootBubble(std::function<void()> placed) {
    // 1. No path (the aim lay outside the allowed band): nothing is fired.
    const std::vector<engine::Vec2> path = aimLine ? aimLine->getPathPoints() : std::vector<engine::Vec2>{};
    Bubble* loaded = battery ? battery->getMainBall() : nullptr;
    Bubble* ball = !path.empty() && loaded ? loaded->clone() : nullptr;
    if (!ball) {
        if (!path.empty()) engine::log::debug("GameLayer: no ball to fire");
        if (stateMachine) stateMachine->onShootFail();
        return;
    }

    // 2. The shot begins.
    bubbleShot = true;
    setTouchEnabled(false);
    // These flags belong to one shot. Landing and burning set them later, and checkCombo reads
    // specialHit and comboHit, so a value left from the previous shot would count for this one.
    shotDestroyed = false;
    comboHit = false;
    specialHit = false;
    shotGivenBack = false;
    boardResolving = true;
    dropCount = 0;

    // 3. The flying copy leaves from the loaded ball; the shooter lets go of its ball.
    const int type = ball->getTypeId();
    const bool fireBall = type == toInt(BallProperty::FireBall);
    const bool bomb = type == toInt(BallProperty::Bomb);
    // Only a prop ball the HUD loaded is a prop shot; a bomb or fire ball of the level's fixed shooter
    // sequence flies as what it is, and the next ball loads as after any shot.
    specBallShot = (fireBall || bomb) && battery && battery->getPropBall() == loaded;
    // Read the position before removeShootBall below, while the loaded ball still sits in the
    // shooter.
    const engine::Vec2 start = layerPositionOf(loaded);
    ball->setPosition(start);
    add(ball, kBubbleZOrder);
    if (battery) battery->removeShootBall();

    // 4. The trail.
    engine::TrailNode* trail =
        engine::TrailNode::create(0.3f, 1.0f, 40.0f, engine::Color3B::white(), kTrailTexture);
    if (trail) {
        trail->setBlend(engine::Blend::additive());
        // onFireBallHit and updateLaserChecked find the trail by this name when the ball vanishes
        // before its path ends.
        trail->setName(kTrailName);
        trail->setPosition(start);
        add(trail, kTrailZOrder);
    }

    // 5. Movements.
    std::vector<engine::Action*> moves = createShootMoveActions(start, path, true);
    // The trail gets its own set of moves over the same points. It is built without sound,
    // otherwise every wall bounce would click twice.
    std::vector<engine::Action*> trailMoves = createShootMoveActions(start, path, false);
    if (moves.empty()) {
        ball->detach(true);
        if (trail) trail->detach(true);
        setTouchEnabled(true);
        if (stateMachine) stateMachine->onShootFail();
        return;
    }

    // 6. Fresh search marks for the shot.
    if (levelModel) levelModel->clearSearchMarks(rowCount, 0);

    // 7. What happens on the way and at the end.
    std::vector<engine::Action*> steps;
    // Each branch below puts this step into the sequence exactly once, but at a different moment:
    // at launch for a fire ball that burns something, otherwise after the flight.
    auto handOver = act::call([placed] {
        if (placed) placed();
    });
    if (fireBall) {
        // The dots are relative to the aim line's own position. Adding that position puts them in
        // the same space as start, from which the burn distances are measured.
        std::vector<engine::Vec2> dots = aimLine->getDotPoints();
        const engine::Vec2 shift = aimLine->position();
        for (engine::Vec2& dot : dots)
            dot = dot + shift;
        // The waits run on the ball itself, so it is there whenever they call back.
        std::vector<engine::Action*> burns = createFireBallMoveAction(
            start, dots, [this, ball](const std::vector<IntCoord>& cells, bool blackHole) {
                onFireBallHit(ball, cells, blackHole);
            });
        if (!burns.empty()) {
            // The burns already sit in the queue with delays counted from launch, so control is
            // handed over before the flight. The spawn then runs the impact callbacks beside the
            // movement, and the closing steps wait for the longer of the two.
            steps.push_back(handOver);
            steps.push_back(act::spawn({act::sequence(burns), act::sequence(moves)}));
        } else {
            steps.insert(steps.end(), moves.begin(), moves.end());
            steps.push_back(handOver);
        }
        destroyBallCounts[type] += 1;
        aimLine->reset();
    } else {
        const IntCoord hit = aimLine->getHitCell();
        // The landing cell is settled at launch from the aim line's data and captured by value, so
        // the aim line may change during the flight without moving the landing.
        const IntCoord landing = getPlaceCoord(hit, aimLine->getLastBouncePoint(), path.back());
        // A ball that hit the board's last row and has no free cell beside it inside the board is lost
        // through no aim of the player's: its shot is given back.
        shotGivenBack = landing.isNpos() && hit.row == LevelModel::kRows - 1;
        steps.insert(steps.end(), moves.begin(), moves.end());
        steps.push_back(act::call(
            [this, landing](engine::Node* node) { placeShotBall(landing, static_cast<Bubble*>(node)); }));
        // Must follow placeShotBall, which fills matchGroup and may set specialHit; checkCombo
        // judges the shot by both.
        steps.push_back(act::call([this, type] { checkCombo(type); }));
        steps.push_back(handOver);
    }

    // 8. The end of the flight.
    steps.push_back(act::call([this] {
        setTouchEnabled(true);
        if (aimLine) aimLine->shootOver();
    }));
    // Removal comes last because the steps before it run on this ball, and placeShotBall still
    // needs it as its node.
    steps.push_back(act::removeSelf());

    // 9. Sound, and the laser test of an ordinary ball.
    if (fireBall) {
        playSound("sounds/fireball_launch.mp3");
    } else if (bomb) {
        playSound("sounds/bomb_launch.mp3");
    } else {
        startLaserChecked(ball);
        playSound("sounds/ball_shot.mp3");
    }

    // 10. Off it goes.
    ball->shoot(aimLine->getAimAngle());
    ball->run(act::sequence(steps));
    if (trail) {
        trailMoves.push_back(act::removeSelf());
        trail->run(act::sequence(trailMoves));
    }
}

// Makes one move per path point, timed by distance. With legs of 500 and 250 points the moves take
// 0.2 and 0.1 seconds, and the hide on the last leg comes after 0.084 seconds. No points give an
// empty list.
std::vector<engine::Action*> GameLayer::createShootMoveActions(engine::Vec2 start,
                                                               const std::vector<engine::Vec2>& points,
                                                               bool sound) {
    std::vector<engine::Action*> actions;
    engine::Vec2 from = start;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 to = points[i];
        const double duration = static_cast<double>(from.distance(to)) / kShotSpeed;
        if (i + 1 < points.size()) {
            actions.push_back(act::moveTo(duration, to));
            // Every point except the last is a bounce, so the click sounds on arrival there and
            // not at the target.
            if (sound) actions.push_back(act::call([] { playSound("sounds/ball_click_wall.mp3"); }));
        } else {
            // The hide runs beside the last move. A last leg shorter than 40 points takes less
            // than 0.016 seconds, so the delay is clamped to 0 instead of going negative.
            actions.push_back(
                act::spawn({act::moveTo(duration, to),
                            act::sequence({act::delay(std::max(duration - kHideAhead, 0.0)), act::hide()})}));
        }
        from = to;
    }
    return actions;
}

// Does more than look up cells: it also sets the search and destroy marks on each cell found.
// These are written while the shot is being planned, so shootBubble has to clear old marks before
// it calls createFireBallMoveAction.
std::vector<IntCoord> GameLayer::getFireBallCollinsions(engine::Vec2 point) {
    if (!levelModel) return {};
    const BoardGeometry g = geometry();
    std::vector<IntCoord> cells = BoardCollider(*levelModel, g, rowCount).fireBallCells(point);
    for (const IntCoord& cell : cells) {
        TileModel* tile = levelModel->tile(cell);
        tile->searchMark = 1;
        tile->destroyMark = 1;
    }
    return cells;
}

// Walks the dots, queues a burn for the cells hit at each one and returns the waits that trigger
// the impact callbacks. Queue delays count from launch in sixtieths of a second, while the waits
// run one after another and hold just the time since the last hit. Hits at 250 and 500 points give
// delays of 6 and 12, and two waits of 0.1 seconds.
std::vector<engine::Action*> GameLayer::createFireBallMoveAction(engine::Vec2 start,
                                                                 const std::vector<engine::Vec2>& points,
                                                                 const FireBallHit& hit) {
    std::vector<engine::Action*> waits;
    double t = 0;
    engine::Vec2 lastHit = start;
    for (const engine::Vec2& point : points) {
        const std::vector<IntCoord> cells = getFireBallCollinsions(point);
        // A dot that hits nothing leaves lastHit alone, so the next hit's travel time covers the
        // skipped stretch too.
        if (cells.empty()) continue;
        const double travel = static_cast<double>(lastHit.distance(point)) / kShotSpeed;
        t += travel;
        lastHit = point;
        bool blackHole = false;
        for (const IntCoord& cell : cells) {
            auto burn = GameBoardActionDataSet::create(
                GameItemActionType::DeleteByFire, static_cast<float>(t * 60.0), std::vector<IntCoord>{cell});
            burn->deleteType = FireBall;
            queueAction(std::move(burn));
            // The black hole's own cell has its burn queued before this test. The remaining cells
            // of this dot get none, and the hole itself does not set shotDestroyed.
            if (isBlackHole(levelModel->tileAt(cell))) {
                blackHole = true;
                break;
            }
            shotDestroyed = true;
        }
        // Cells and flag are captured by value, since they are locals of this loop and the
        // callback fires during the flight.
        waits.push_back(act::sequence({act::delay(travel), act::call([hit, cells, blackHole] {
                                           if (hit) hit(cells, blackHole);
                                       })}));
        // The ball ends in the hole, so dots further along the path burn nothing.
        if (blackHole) break;
    }
    return waits;
}

// Handles what is seen and heard at a hit; the burning itself was queued at launch. A ball that is
// hidden or already off the scene is ignored. For a black hole cells must not be empty, which
// holds because createFireBallMoveAction skips dots without cells.
void GameLayer::onFireBallHit(Bubble* ball, const std::vector<IntCoord>& cells, bool blackHole) {
    if (!ball || !ball->isVisible() || !ball->parent()) return;
    matchGroup.clear();
    if (!blackHole) {
        for (const IntCoord& cell : cells)
            playImpactEffect(cell, toInt(BallProperty::FireBall));
        return;
    }
    // The ball is hidden rather than removed: its sequence still has to reach the closing step
    // that turns touch back on.
    ball->setVisible(false);
    if (engine::Node* trail = childByName(kTrailName)) trail->setVisible(false);
    playSound("sounds/blackhole.mp3");
    const IntCoord first = cells.front();
    engine::Node* target = bubbleNodeAt(first);
    const engine::Vec2 to = target ? layerPositionOf(target) : convertToWorldPosition(first);
    // A copy does the shrinking, because the ball itself is still being moved along its path. It
    // goes down to a tenth of its size in 0.3 seconds.
    Bubble* copy = ball->clone();
    if (copy) {
        copy->shoot(aimLine ? aimLine->getAimAngle() : 270.0f);
        copy->setPosition(ball->position());
        add(copy, kBubbleZOrder);
        copy->run(act::sequence(
            {act::spawn({act::scaleBy(kSwallowTime, kSwallowScale), act::moveTo(kSwallowTime, to)}),
             act::removeSelf()}));
    }
}

// Settles the ball on the board. The type goes into the model first, so the search for matches
// starts from a filled cell. addShootbubbleToLayer may then add special neighbours to matchGroup
// or empty it, and what is left is deleted and counted. The group stays filled afterwards for
// checkCombo.
void GameLayer::placeShotBall(const IntCoord& cell, Bubble* ball) {
    matchGroup.clear();
    if (ball && levelModel && LevelModel::isValidCoord(cell)) {
        levelModel->tile(cell)->setType(ball->getTypeId());
        findDeleteBubble(cell, ball->getTypeId(), matchGroup);
        addShootbubbleToLayer(cell, ball);
        tryDeleteBubble(matchGroup, Matching);
        if (!matchGroup.empty()) shotDestroyed = true;
        matchedBubbles += static_cast<int>(matchGroup.size());
    }
    // A landing cell of (-1, -1) places nothing: the ball is lost.
    endLaserChecked();
    if (aimLine) aimLine->reset();
}

// Three or more cells in matchGroup, or a special hit, continue the combo; anything else resets it
// to 0. A bomb skips that test, so it never breaks a combo by missing.
void GameLayer::checkCombo(int ballType) {
    if (ballType != toInt(BallProperty::Bomb)) {
        if (matchGroup.size() >= 3 || specialHit) {
            comboHit = true;
            // The counter is raised further down, hence the + 1: the first hit plays number 1, and
            // from the seventh hit in a row on it stays at number 7.
            playSound("sounds/ball_dead_" + std::to_string(std::min(combo + 1, kComboSounds)) + ".mp3");
        } else {
            combo = 0;
            if (gameForm) gameForm->setFireEnergyBar(0, 6);
        }
    } else {
        CommonTools::shakeNode(this, 0.5f, 0, 0);
    }
    // Once the game has been won or lost, a hit no longer raises the combo or the energy bar.
    if (comboHit && gameState == kPlaying) {
        combo += 1;
        if (gameForm) gameForm->setFireEnergyBar(static_cast<float>(combo), 6);
    }
}

// Puts a copy of the ball on the board, then tests a laser, a black hole and the special
// neighbours in that order. The first two end the method early with the cell cleared and
// matchGroup empty, so placeShotBall finds nothing to delete.
void GameLayer::addShootbubbleToLayer(const IntCoord& cell, Bubble* ball) {
    if (cell.row == -1 || cell.col == -1 || !ball || !levelModel || !LevelModel::isValidCoord(cell)) return;

    // 1. The ball's node on the board.
    engine::Ptr<Bubble> node(ball->clone());
    if (node) {
        node->setCell(cell.row, cell.col);
        // With fewer than three in the group the ball pops in from half size; in a larger group it
        // appears at full size at once.
        if (matchGroup.size() < 3) {
            node->setScale(0.5f);
            node->run(act::scaleTo(0.1, 1.0f));
        }
        node->setPosition(convertToLocalPosition(cell));
        if (bubbleLayer) bubbleLayer->add(node.get(), 0, BoardGeometry::cellTag(cell));
    }
    // The flying ball is hidden but kept, as the laser test below reads its position and colour.
    ball->setVisible(false);

    // 2. A laser of the ball's colour takes it.
    std::vector<IntCoord> lasers;
    levelModel->findLaser(lasers);
    // The same test that ran during the flight, made once more where the ball came to rest. On a
    // catch, the type that placeShotBall wrote into the cell has to be taken out again.
    if (updateLaserChecked(lasers, ball)) {
        levelModel->tile(cell)->clear();
        matchGroup.clear();
        if (node) node->detach(true);
        return;
    }

    // 3. A black hole next to it swallows it.
    const LevelModel& model = *levelModel;
    for (const IntCoord& offset : model.neibourCoords(cell.row, 1)) {
        const IntCoord n = cell + offset;
        if (!LevelModel::isValidCoord(n) || model.tileAt(n).type() != toInt(BallProperty::BlackHole))
            continue;
        levelModel->tile(cell)->clear();
        matchGroup.clear();
        playSound("sounds/blackhole.mp3");
        if (node) {
            engine::Node* hole = bubbleNodeAt(n);
            const engine::Vec2 to = hole ? layerPositionOf(hole) : convertToWorldPosition(n);
            // Take the position before detaching, since layerPositionOf converts through the
            // node's parent.
            swallowCopy(node.get(), layerPositionOf(node.get()), to);
            node->detach(true);
        }
        return;
    }

    // 4. Special neighbours join the group.
    bool specialFound = false;
    // Appends neighbours to matchGroup, so they are deleted and counted with the match. Stones
    // join without being special: beside stones alone, the ball still makes its normal impact
    // effect and click.
    const auto join = [this, &specialFound](const std::vector<IntCoord>& cells, bool special) {
        if (cells.empty()) return;
        matchGroup.insert(matchGroup.end(), cells.begin(), cells.end());
        if (special) specialFound = true;
    };
    join(model.getBallAllAroundPos(cell, BallProperty::Lighting), true);
    join(model.getBallAllAroundPos(cell, BallProperty::Rainbow), true);
    for (int t = toInt(BallProperty::SlimeBombFirst); t <= toInt(BallProperty::SlimeBombLast); ++t)
        join(model.getBallAllAroundPos(cell, static_cast<BallProperty>(t)), true);
    join(model.getBallAllAroundPos(cell, Property::Stone), false);
    if (isColor(ball->getTypeId())) join(model.getBallAllAroundPos(cell, BallProperty::SingleColor), true);
    const std::vector<IntCoord> clouds = model.getBallAllAroundPos(cell, BallProperty::Cloud);
    // Clouds are deleted at once and kept out of matchGroup, so they do not add to matchedBubbles.
    // They keep the combo alive through specialHit, yet the normal impact effect still plays
    // because specialFound stays unset.
    if (!clouds.empty()) {
        specialHit = true;
        tryDeleteBubble(clouds, Matching);
    }
    if (specialFound) specialHit = true;
    if (!specialFound) {
        playImpactEffect(cell, ball->getTypeId());
        playSound("sounds/ball_click.mp3");
    }
}

// Both points must be in this layer's coordinates, because the copy is added to the layer and not
// to the node's own parent.
void GameLayer::swallowCopy(Bubble* node, engine::Vec2 from, engine::Vec2 target) {
    Bubble* copy = node ? node->clone() : nullptr;
    if (!copy) return;
    copy->setPosition(from);
    add(copy, kBubbleZOrder);
    copy->run(act::sequence(
        {act::spawn({act::scaleBy(kSwallowTime, kSwallowScale), act::moveTo(kSwallowTime, target)}),
         act::removeSelf()}));
}

// ---- Lasers ----

void GameLayer::addLaserEffect() {
    if (!levelModel || !bubbleLayer) return;
    for (int row = rowCount; row >= 0; --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            const TileModel& tile = levelModel->tileAt(row, col);
            const int level = tile.get(Property::Laser);
            if (!tile.occupied() || level <= 0) continue;
            const IntCoord cell{row, col};
            cc::Spine* overlay = cc::Spine::create(kLaserSkeleton, "");
            if (!overlay) continue;
            overlay->setAnimation(0, laserClip(tile.type(), "show"), false);
            // Queued behind the one-time "show" clip, then loops.
            overlay->addAnimation(0, laserClip(tile.type(), "stand"), true, 0);
            overlay->setSkin(laserSkin(level));
            overlay->setPosition(convertToLocalPosition(cell));
            overlay->setVisible(tile.get(Property::Flip) <= 1);
            // Drops an overlay the cell may already have before the map entry is overwritten, so
            // running this again does not leave two on one cell.
            removeLaserAni(cell);
            laserAnis[cell] = overlay;
            bubbleLayer->add(overlay, kLaserZOrder);
        }
    }
}

void GameLayer::removeLaserAni(const IntCoord& cell) {
    const auto it = laserAnis.find(cell);
    if (it == laserAnis.end()) return;
    if (it->second) it->second->detach(true);
    laserAnis.erase(it);
}

// Unlike removeLaserAni, lets the overlay play its "dead" clip before it goes. The clip is picked
// by the tile's current type, so call this before that type changes.
void GameLayer::endLaserAni(const IntCoord& cell) {
    const auto it = laserAnis.find(cell);
    if (it == laserAnis.end()) return;
    cc::Spine* overlay = it->second;
    // Erased before the clip ends, so a new overlay can be registered for the cell meanwhile; the
    // old one is detached by its own listener.
    laserAnis.erase(it);
    if (!overlay) return;
    overlay->setAnimation(0, laserClip(levelModel ? levelModel->tileAt(cell).type() : 0, "dead"), false);
    overlay->setCompleteListener([overlay](cc::TrackEntry*) { overlay->detach(true); });
}

void GameLayer::startLaserChecked(Bubble* ball) {
    if (!levelModel || !ball) return;
    std::vector<IntCoord> lasers;
    levelModel->findLaser(lasers);
    // The scheduled callback shares ownership of the ball, so the pointer stays valid on every
    // tick until endLaserChecked drops the schedule.
    engine::Ptr<Bubble> held(ball);
    schedule(kLaserCheckKey, [this, lasers, held](float) { updateLaserChecked(lasers, held.get()); });
}

void GameLayer::endLaserChecked() {
    unschedule(kLaserCheckKey);
}

// Catches the ball with the first laser in the list that has its colour and is near enough. The
// distance must be strictly smaller than the reach, so exactly 93 points from a level 1 laser is
// still a miss. Colours are read from the board at each call, not from the time the list was made.
bool GameLayer::updateLaserChecked(const std::vector<IntCoord>& lasers, Bubble* ball) {
    if (!levelModel || !ball) return false;
    const engine::Vec2 at = layerPositionOf(ball);
    for (const IntCoord& cell : lasers) {
        const TileModel& tile = levelModel->tileAt(cell);
        if (tile.type() != ball->getTypeId()) continue;
        const float reach = kLaserRing * static_cast<float>(tile.get(Property::Laser)) + kLaserReach;
        if (!(convertToWorldPosition(cell).distance(at) < reach)) continue;

        // 1. The laser takes a new colour, its bubble too.
        levelModel->randBall(random, cell);
        showCellAnew(cell);
        if (const auto it = laserAnis.find(cell); it != laserAnis.end() && it->second) {
            // Read after randBall, so the "hit" and "stand" clips are those of the new colour.
            const int type = levelModel->tileAt(cell).type();
            it->second->setAnimation(0, laserClip(type, "hit"), false);
            it->second->addAnimation(0, laserClip(type, "stand"), true, 0);
        }
        // 2. The shot is over: on to the falling phase.
        setTouchEnabled(true);
        // Without this the scheduled test would go on with a ball that has already been caught.
        endLaserChecked();
        if (stateMachine) stateMachine->onCollisionByLaser();
        if (aimLine) aimLine->reset();
        removeChildByName(kTrailName, true);
        // 3. The ball drops off.
        engine::Ptr<Bubble> keep(ball);
        if (engine::Node* parent = ball->parent()) {
            // A copy in the same place and at the same depth does the falling, while the caught
            // ball itself leaves the scene.
            if (Bubble* copy = ball->clone()) {
                copy->setPosition(ball->position());
                parent->add(copy, ball->z());
                playDroppingAction(copy);
            }
        }
        ball->detach(true);
        // Tells addShootbubbleToLayer to undo the placing; the scheduled test ignores the result.
        return true;
    }
    return false;
}

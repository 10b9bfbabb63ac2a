// GameLayer: the board's resolution after a shot. Each frame of the falling phase the queued
// destructions play out with their chain effects; once none is left the board is at rest and the
// post-shot chain of the turn machine begins.
#include <cmath>
#include <cstdlib>

#include "engine/core/actions/act.h"
#include "forms/level/UIFormGame.h"
#include "gameplay/action/DestroyItemLogic.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/effect/SoundManager.h"

namespace act = engine::act;

namespace {

constexpr float kDropLine = -54.0f;  // the line below the screen every fall ends near
constexpr float kDropUnit = 56.0f;
constexpr int kDropScore = 300;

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
        stableNotified = false;
        boardStable = true;
        boardResolving = false;
    }
    if (boardStable && !stableNotified) {
        stableNotified = true;
        if (stateMachine) stateMachine->onBoardStableBegan();
    }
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

// GameLayer: the shot and the board's resolution after it — the operations the turn state machine
// calls. The shot's flight and placement, the board actions with their runners, the post-shot board
// steps and the level end are built on this layer by their own code; until they are, these do what
// an empty board-action list does, so a turn still cycles: a release without a flight goes back to
// waiting, a resolving board is at rest at once, and the turn end plays on.
#include "engine/services/log.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/state/StateMachine.h"

void GameLayer::shootBubble(std::function<void()> placed) {
    (void)placed;
    // No path (the aim lay outside the allowed band): nothing is fired.
    if (!aimLine || aimLine->getPathPoints().empty()) {
        if (stateMachine) stateMachine->onShootFail();
        return;
    }
    engine::log::debug("GameLayer: the shot's flight is not part of this build");
    if (stateMachine) stateMachine->onShootFail();
}

void GameLayer::fallingMatchUpdate(float) {
    if (boardResolving) {
        // The destruction and falling runners go here; with no actions queued the board is at rest.
        stableNotified = false;
        boardStable = true;
        boardResolving = false;
    }
    if (boardStable && !stableNotified) {
        stableNotified = true;
        if (stateMachine) stateMachine->onBoardStableBegan();
    }
}

void GameLayer::tryCountdown() {}

void GameLayer::tryWaterSpread() {}

void GameLayer::updateFlipProperty() {}

void GameLayer::tryFlipAddStep() {}

void GameLayer::checkGameState() {
    // The turn end of a level that plays on.
    if (stateMachine) stateMachine->onBoardStableEnded();
}

void GameLayer::addLaserEffect() {}

void GameLayer::changeSingleColorBall(int) {}

// GameLayer: aiming. Touch and drag aim (the aim line follows the finger, the guide mask dims the
// bubbles the loaded ball cannot match, a translucent copy of the ball shows where it would land);
// lifting the finger fires through the turn state machine. Between shots a hint shows how to aim.
#include <algorithm>
#include <cstdio>

#include "engine/core/actions/act.h"
#include "engine/core/events.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/layer/GameLayerHud.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/effect/Spine.h"
#include "player/UserManager.h"

namespace act = engine::act;

namespace {

constexpr const char* kGuideTip = "gamehint";
constexpr int kGuideTipZOrder = 6;
// Opacity runs from 0 to 255, so 76 draws the landing copy at about 30 percent.
constexpr uint8_t kTargetOpacity = 76;
// The mask loops run from rowCount down to rowCount - 11 inclusive, which is up to 12 rows: with
// rowCount 30 they cover rows 30 to 19, with rowCount 8 they stop at row 0.
constexpr int kWindowRows = 11;

}  // namespace

bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameState != kPlaying) return true;
    if (gameForm) gameForm->hideTile();
    if (aimLine) {
        aimLine->reset();
        // The line has to be bent to the finger before showTargetBubble runs below, because the
        // landing cell is worked out from the path this call leaves in aimLine.
        aimLine->curveLine(touch->location());
    }
    if (battery) battery->onTouchBegin();
    stopGuideTip();
    // Without a battery the ball is null, and both helpers below return at once on a null ball.
    Bubble* ball = battery ? battery->getMainBall() : nullptr;
    showGuideMask(ball);
    showTargetBubble(ball);
    return true;
}

void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (gameState != kPlaying) return;
    if (aimLine) {
        aimLine->reset();
        aimLine->curveLine(touch->location());
    }
    stopGuideTip();
    Bubble* ball = battery ? battery->getMainBall() : nullptr;
    showGuideMask(ball);
    showTargetBubble(ball);
}

void GameLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    if (gameState != kPlaying) return;
    // A shot needs a ball left, an aim line that does not report touch-off, and a state machine.
    // The clean-up below runs whether or not a shot was fired, so a cancelled aim also loses its
    // mask and landing copy.
    if (remainingbubble > 0 && aimLine && !aimLine->isTouchOff() && stateMachine)
        stateMachine->onShootBegan();
    if (gameForm) gameForm->showTitle();
    if (battery) battery->onTouchEnd();
    showGuideTip();
    hideGuideMask();
    removeTargetBubble();
}

void GameLayer::showGuideMask(Bubble* ball) {
    if (!ball || !useGuideMask || !levelModel) return;
    const int t = ball->getTypeId();
    // Touch moves arrive in quick succession, so the board is repainted only when the loaded type
    // differs from the one last painted. hideGuideMask sets maskColor back to -1 so that the next
    // touch paints again.
    if (t == maskColor) return;
    maskColor = t;
    const bool propBall = t == toInt(BallProperty::Bomb) || t == toInt(BallProperty::FireBall);
    // rowCount itself is the row just below the lowest one, since rows count from 0; std::max
    // keeps the window from going below row 0 on short boards.
    for (int row = rowCount; row >= std::max(rowCount - kWindowRows, 0); --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            Bubble* bubble = bubbleAt({row, col});
            if (!bubble) continue;
            const TileModel& tile = levelModel->tileAt(row, col);
            // A node can still be on screen while its tile is no longer occupied; the type then
            // comes from the node. Such a bubble is dimmed unless the ball is a prop or its own
            // type is never dimmed, because the colour match needs an occupied tile.
            const int type = tile.occupied() ? tile.type() : bubble->getTypeId();
            const bool neverDimmed =
                type == toInt(BallProperty::Lighting) || type == toInt(BallProperty::Lava);
            // A bomb or a fire ball matches everything; other balls leave their own colour lit.
            if (propBall || neverDimmed || (tile.occupied() && tile.matchesColor(t))) {
                bubble->hideMask();
            } else {
                bubble->showMask();
            }
        }
    }
}

void GameLayer::hideGuideMask() {
    if (!useGuideMask) return;
    // Forgetting the painted type makes the next showGuideMask repaint even when the same ball is
    // still loaded.
    maskColor = -1;
    for (int row = rowCount; row >= std::max(rowCount - kWindowRows, 0); --row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            if (Bubble* bubble = bubbleAt({row, col})) bubble->hideMask();
        }
    }
}

void GameLayer::showTargetBubble(Bubble* ball) {
    if (!useTargetBubbleTip || !ball || !aimLine || aimLine->isTouchOff() || !aimLine->isLongLine()) return;
    if (ball->getTypeId() == toInt(BallProperty::FireBall)) return;
    const std::vector<engine::Vec2>& path = aimLine->getPathPoints();
    if (path.empty()) {
        removeTargetBubble();
        return;
    }
    const IntCoord cell = getPlaceCoord(aimLine->getHitCell(), aimLine->getLastBouncePoint(), path.back());
    // A negative row or column means there is no cell to land in, so a copy left from an earlier
    // aim is taken away.
    if (cell.row < 0 || cell.col < 0) {
        removeTargetBubble();
        return;
    }
    char name[32];
    // The cell is kept as the node's name: row 7, column 3 gives "7_3". While the finger moves
    // within the same cell the name matches, and the existing copy stays instead of being cloned
    // again.
    std::snprintf(name, sizeof name, "%d_%d", cell.row, cell.col);
    if (targetBubble && targetBubble->name() == name) return;
    // The old copy goes before the new one is made, so at most one is held in targetBubble.
    removeTargetBubble();
    Bubble* ghost = ball->clone();
    if (!ghost || !bubbleLayer) return;
    ghost->setPosition(convertToLocalPosition(cell));
    ghost->setOpacity(kTargetOpacity);
    ghost->setName(name);
    bubbleLayer->add(ghost);
    targetBubble = ghost;
}

void GameLayer::removeTargetBubble() {
    if (!targetBubble) return;
    targetBubble->detach(true);
    // Clearing the pointer makes a second call harmless and lets showTargetBubble see that no copy
    // is on the board.
    targetBubble = nullptr;
}

void GameLayer::showGuideTip() {
    bool showAtOnce = false;
    if (!guideTipStarted_) {
        // The flag is set before the node is created, so a failed creation is not tried again on
        // later touches; guideTip then stays null and the tip functions return early.
        guideTipStarted_ = true;
        guideTip = cc::Spine::create(kGuideTip, "");
        if (guideTip) {
            guideTip->setAnimation(0, "sliptips", true);
            guideTip->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
            add(guideTip, kGuideTipZOrder);
        }
        // A new player's first level shows the hint at once.
        showAtOnce = levelId == 1 && UserManager::getInstance()->userRef->topLevelId == 1;
    }
    if (!guideTip) return;
    // Each lifted finger comes through here, and stopping the old loop first keeps two fades from
    // running on the node together.
    guideTip->stopActions();
    if (showAtOnce) {
        // One round lasts 16.4 seconds: 0.2 fading in, 6 shown, 0.2 fading out and 10 hidden.
        guideTip->run(act::repeatForever(
            act::sequence({act::fadeIn(0.2), act::delay(6), act::fadeOut(0.2), act::delay(10)})));
        return;
    }
    guideTip->setVisible(true);
    // The node starts transparent because this loop opens with the 10 second wait; setVisible
    // above undoes the hiding done by stopGuideTip.
    guideTip->setOpacity(0);
    guideTip->run(act::repeatForever(
        act::sequence({act::delay(10), act::fadeIn(0.2), act::delay(6), act::fadeOut(0.2)})));
}

void GameLayer::stopGuideTip() {
    if (!guideTip) return;
    // Dropping the loop also drops its elapsed time, so the next showGuideTip counts its wait from
    // the start.
    guideTip->stopActions();
    guideTip->setVisible(false);
}

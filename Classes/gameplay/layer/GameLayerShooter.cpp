// GameLayer: which balls the shooter is loaded with. The colours still on the board (in view), the
// ones a shot can reach (in the view line), the first three balls of a level, the refill at every
// turn end with the win and out-of-shots decision, and the prop hooks the HUD form calls.
#include "engine/core/actions/act.h"
#include "engine/services/log.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/RandomObject.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/shooter/ShooterColors.h"

namespace {

bool showsColorOf(const std::vector<int>& colors, const Bubble* ball) {
    return ball && ShooterColors::contains(colors, ball->getTypeId());
}

}  // namespace

std::vector<int> GameLayer::findBubbleTypeVecInView() {
    if (!levelModel) return {};
    return ShooterColors::findBubbleTypeVecInView(*levelModel, rowCount);
}

std::vector<int> GameLayer::findBubbleTypeVecInViewLine() {
    if (!levelModel) return {};
    return ShooterColors::findBubbleTypeVecInViewLine(*levelModel, rowCount);
}

Bubble* GameLayer::createShootBubble(const std::vector<int>& colors) {
    for (;;) {
        const bool preset = !presetShootQueue.empty();
        const int type =
            ShooterColors::chooseBallType(presetShootQueue, shootColorCounts, useAI, *random, colors);
        if (Bubble* ball = BubbleUtils::createBubble(type, -1, -1)) return ball;
        // A type of the fixed sequence that makes no ball is passed over: the shooter never stays empty.
        if (!preset) return nullptr;
        engine::log::debug("GameLayer: the preset shooter type %d makes no ball", type);
    }
}

void GameLayer::addShootBubble() {
    if (!battery) return;
    const std::vector<int> line = findBubbleTypeVecInViewLine();
    const std::vector<int> colors = (!line.empty() && useAI) ? line : findBubbleTypeVecInView();
    battery->setMainBall(createShootBubble(colors));
    if (Bubble* second = createShootBubble(colors)) {
        second->setScale(Battery::kSecondScale);
        battery->setSecondBall(second);
    }
    if (Bubble* third = createShootBubble(colors)) {
        third->setScale(Battery::kThirdScale);
        battery->setThirdBall(third);
    }
}

void GameLayer::chamberingShootBubble(bool specBallWasShot) {
    const std::vector<int> view = findBubbleTypeVecInView();
    const std::vector<int> viewLine = findBubbleTypeVecInViewLine();
    if (view.empty()) {
        // No colour left anywhere on the board: nothing to load, the level is won.
        gameState = kWon;
        if (battery) battery->hideShootBall();
        return;
    }
    const std::vector<int>& deal = (viewLine.empty() || !useAI) ? view : viewLine;
    const bool threeBalls = battery && battery->isThreeBallMode();
    // With useAI the third ball must match a reachable colour (outside three-ball mode).
    const std::vector<int>& thirdTest = (useAI && !viewLine.empty() && !threeBalls) ? viewLine : view;

    if (battery && !specBallWasShot) {
        if (Bubble* second = battery->getSecondBall(); second && !showsColorOf(view, second)) {
            second->detach(true);
            Bubble* fresh = createShootBubble(deal);
            if (fresh) fresh->setScale(Battery::kSecondScale);
            battery->setSecondBall(fresh);
        }
        if (Bubble* third = battery->getThirdBall(); third && !showsColorOf(thirdTest, third)) {
            third->detach(true);
            Bubble* fresh = createShootBubble(deal);
            if (fresh) fresh->setScale(Battery::kSecondScale);
            battery->setThirdBall(fresh);
        }
        setTouchEnabled(false);
        const std::vector<int> nextColors = deal;
        battery->chambering([this, nextColors] {
            battery->setMainBall(battery->getSecondBall());
            battery->setSecondBall(battery->getThirdBall());
            Bubble* third = createShootBubble(nextColors);
            if (third) {
                third->setScale(0.3f);
                third->run(engine::act::scaleTo(0.1, Battery::kThirdScale));
            }
            battery->setThirdBall(third);
            setTouchEnabled(true);
        });
    } else if (battery) {
        // The normal ball set aside for the prop ball is still parked. A shooter that held none when the
        // prop came gets one there, so the ball that comes back is never missing.
        if (Bubble* parked = battery->getParkedBall(); !parked || !showsColorOf(view, parked)) {
            Bubble* fresh = createShootBubble(deal);
            if (fresh && !parked) fresh->setPosition(battery->getDownPos());
            battery->replaceReserveFirstBall(fresh);
        }
        if (Bubble* second = battery->getSecondBall(); second && !showsColorOf(view, second)) {
            battery->replaceSecondBall(createShootBubble(deal));
        }
        if (Bubble* third = battery->getThirdBall(); third && !showsColorOf(thirdTest, third)) {
            battery->replaceThirdBall(createShootBubble(deal));
        }
    }
    if (remainingbubble <= 0) gameState = kOutOfShots;
}

void GameLayer::resetBubbleState() {
    if (levelModel) levelModel->clearSearchMarks(rowCount, 0);
}

// ---- Prop hooks ----

void GameLayer::setSpecBall(int prop, std::function<void()> callback) {
    specBallCallback = std::move(callback);
    if (battery) battery->setSpecBall(prop);
}

void GameLayer::recoverSpecBall(bool shotFired) {
    if (battery) battery->recoverSpecBall(shotFired);
}

void GameLayer::setThreeBallMode(bool on) {
    if (battery) battery->setThreeBallMode(on);
}

void GameLayer::setExtensionCord(bool on) {
    if (aimLine) aimLine->setLongLine(on);
}

bool GameLayer::getExtensionCord() const {
    return aimLine && aimLine->isLongLine();
}

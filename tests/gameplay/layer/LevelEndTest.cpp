// The end of a turn and of a level on the real play layer: playing on, the win with its firework and
// skip, running out of shots and the continue, the ten-shots banner, the bomb bar, prop-ball turns and
// the lose animation.
#include <gtest/gtest.h>

#include "../../support/FakeEffects.h"
#include "ShotFixture.h"
#include "app/net/DcUtil.h"

namespace {

// A blue pair in row 0: a blue ball straight up takes both, and with them the last colour.
constexpr const char* kLastPair = ". . . . . 1 1";

class LevelEnd : public ShotFixture {
protected:
    std::string topPopUp() {
        cc::UIBase* top = ui()->getTopPopUpForm();
        return top ? top->getElementName() : "";
    }
    void fire(float angle = 270) {
        input().press(aimPoint(angle));
        input().release(aimPoint(angle));
        frames().step();
    }
    bool skipShown() {
        cc::UIBase* skip = hud("bt10");
        return skip && skip->isVisible();
    }
    fakefx::SkeletonLibrary skeletons;
};

TEST_F(LevelEnd, AWinFiresTheShotsLeftForThreeHundredEachAndShowsTheWinOnce) {
    startShotLevel(kLastPair, {1, 6, 6}, 10);
    fire();
    ASSERT_TRUE(frames().runUntil([this] { return layer->gameState == GameLayer::kWon; }, 300));
    EXPECT_EQ(layer->remainingbubble, 9);
    // A won level has at least one star: 60 points are raised to the first threshold.
    EXPECT_EQ(layer->score, 100);
    EXPECT_EQ(phase(), "falling");
    EXPECT_FALSE(layer->isTouchOn());
    EXPECT_FALSE(aimLine()->isVisible());
    frames().advance(1.0);
    EXPECT_FALSE(skipShown());  // fewer than 10 shots: no skip
    ASSERT_TRUE(frames().runUntil([this] { return topPopUp() == "win"; }, 600));
    EXPECT_EQ(layer->score, 100 + 9 * 300);
    EXPECT_EQ(layer->remainingbubble, 0);
    EXPECT_EQ(form->getShownShots(), 0);
    EXPECT_EQ(layer->getStarNum(), 3);
    EXPECT_EQ(DcUtil::levelInfo.winTimes, 1);
    EXPECT_EQ(DcUtil::levelInfo.stars, 3);
    frames().advance(2.0);
    EXPECT_EQ(DcUtil::levelInfo.winTimes, 1);
    EXPECT_EQ(phase(), "falling");  // no further turn
}

TEST_F(LevelEnd, TheWinDropsWhatIsLeftForThreeHundredABubble) {
    // Rocks show no colour: with the blue pair gone the level is won and they fall.
    startShotLevel(". . . . . 1 1 9 9", {1, 6, 6}, 1);
    fire();
    ASSERT_TRUE(frames().runUntil([this] { return layer->gameState == GameLayer::kWon; }, 300));
    frames().step();
    EXPECT_FALSE(layer->levelModel->tileAt(0, 7).occupied());
    EXPECT_EQ(layer->score, 100 + 2 * 300);
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Rock), 2);
}

TEST_F(LevelEnd, TwelveShotsLeftOfferTheSkipWhichPaysTheRestAtOnce) {
    startShotLevel(kLastPair, {1, 6, 6}, 13);
    fire();
    ASSERT_TRUE(frames().runUntil([this] { return layer->gameState == GameLayer::kWon; }, 300));
    ASSERT_EQ(layer->remainingbubble, 12);
    // The firework starts 0.5 s after the win, a ball every 0.1 s: tap after five.
    ASSERT_TRUE(frames().runUntil([this] { return layer->remainingbubble == 7; }, 300));
    EXPECT_TRUE(skipShown());
    // The tap (the play layer above the HUD in this scene takes the touches themselves).
    const cc::UITouchCallback& skip = hud("bt10")->getTouchEndCallback();
    ASSERT_TRUE(skip);
    skip(hud("bt10"));
    EXPECT_EQ(topPopUp(), "win");
    EXPECT_EQ(layer->score, 100 + 12 * 300);
    EXPECT_EQ(layer->remainingbubble, 0);
    EXPECT_FALSE(layer->isScheduled("fireworkDisplay"));
    frames().advance(2.0);
    EXPECT_EQ(layer->score, 100 + 12 * 300);
    EXPECT_EQ(DcUtil::levelInfo.winTimes, 1);
}

TEST_F(LevelEnd, EmptyingTheBoardWithTheLastShotStillWins) {
    startShotLevel(kLastPair, {1, 6, 6}, 1);
    fire();
    ASSERT_TRUE(frames().runUntil([this] { return layer->gameState == GameLayer::kWon; }, 300));
    EXPECT_EQ(layer->remainingbubble, 0);
    // Nothing to fire: the win comes 0.5 + 1 s later.
    frames().advance(1.4);
    EXPECT_NE(topPopUp(), "win");
    frames().advance(0.2);
    EXPECT_EQ(topPopUp(), "win");
    EXPECT_EQ(layer->score, 100);
}

TEST_F(LevelEnd, OutOfShotsOffersTheContinueAndAContinuePlaysOn) {
    startShotLevel("6 . . . . 2 2", {1, 6, 6}, 1);
    fire();
    ASSERT_TRUE(frames().runUntil([this] { return layer->gameState == GameLayer::kOutOfShots; }, 300));
    EXPECT_EQ(topPopUp(), "more5");
    EXPECT_EQ(layer->remainingbubble, 0);
    frames().advance(1.0);
    EXPECT_EQ(phase(), "falling");
    // The continue: the offer closes and play goes on with three shots.
    ui()->removePopUpForm(ui()->getTopPopUpFormByName("more5"));
    layer->reviveWithRemainingbubble(3);
    EXPECT_EQ(layer->gameState, GameLayer::kPlaying);
    EXPECT_EQ(layer->remainingbubble, 3);
    frames().step();
    EXPECT_EQ(phase(), "waiting");
    ASSERT_TRUE(waitForRest());
    fire();
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(layer->remainingbubble, 2);
}

TEST_F(LevelEnd, TheTenShotsBannerShowsOnlyWhilePlaying) {
    skeletons.add("tips_effect", {{"10_shots_left", 1.0f}});
    startShotLevel("6 . . . . 2 2", {1, 6, 6}, 12);
    layer->addRemainingbubble(-1, false);
    EXPECT_TRUE(skeletons.madeOf("tips_effect").empty());
    layer->addRemainingbubble(-1, false);
    ASSERT_EQ(skeletons.madeOf("tips_effect").size(), 1u);
    frames().advance(1.2);
    EXPECT_TRUE(skeletons.madeOf("tips_effect").empty());  // it left after its one play
    layer->gameState = GameLayer::kWon;
    layer->addRemainingbubble(1, true);
    layer->addRemainingbubble(-1, true);
    EXPECT_TRUE(skeletons.madeOf("tips_effect").empty());
    // A continue sets playing first, so reaching 10 through it shows the banner.
    layer->gameState = GameLayer::kOutOfShots;
    layer->remainingbubble = 5;
    layer->reviveWithRemainingbubble(5);
    EXPECT_EQ(skeletons.madeOf("tips_effect").size(), 1u);
}

TEST_F(LevelEnd, TenDropsInAShotFillTheBombBarNineDoNot) {
    startShotLevel("6 . . . . 2 2", {1, 6, 6});
    layer->setDropCount(9);
    EXPECT_FALSE(form->isBombBarFull());
    layer->setDropCount(10);
    EXPECT_TRUE(form->isBombBarFull());
}

TEST_F(LevelEnd, APropBallsCallbackRunsAtTheEndOfItsOwnTurn) {
    startShotLevel("6 . . . . 2 2\n. . . . . 2", {1, 6, 6});
    int calls = 0;
    layer->setSpecBall(Battery::kPropBomb, [&calls] { ++calls; });
    fire();
    ASSERT_TRUE(frames().runUntil([&] { return calls > 0; }, 300));
    EXPECT_EQ(calls, 1);
    layer->recoverSpecBall(true);
    ASSERT_TRUE(waitForRest());
    fire();
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(calls, 1);
}

// Nothing left the shooter empty: with no callback that brings the parked ball back, the turn end
// brings it back itself.
TEST_F(LevelEnd, APropShotWithoutACallbackStillGetsItsParkedBallBack) {
    startShotLevel("6 . . . . 2 2\n. . . . . 2", {1, 6, 6});
    layer->setSpecBall(Battery::kPropBomb, nullptr);
    fire();
    ASSERT_TRUE(waitForRest());
    // No blue is on the board: the parked blue ball was dealt again, red.
    ASSERT_NE(battery()->getMainBall(), nullptr);
    EXPECT_EQ(battery()->getMainBall()->getTypeId(), 6);
    EXPECT_EQ(battery()->getParkedBall(), nullptr);
}

TEST_F(LevelEnd, GivingUpShakesAndDropsTheBoardForNothingThenPlaysTheBanner) {
    skeletons.add("tips_effect_out", {{"out_show", 0.5f}, {"out_end", 0.5f}});
    startShotLevel("6 . . . . 2 2\n. . . . . 2", {1, 6, 6});
    layer->gameState = GameLayer::kOutOfShots;
    bool done = false;
    layer->playFailEffect([&done] { done = true; });
    EXPECT_TRUE(layer->bubbleLayer->isScheduled("updateShake"));
    frames().advance(0.75);
    EXPECT_TRUE(layer->levelModel->tileAt(0, 5).occupied());
    frames().advance(0.1);
    EXPECT_FALSE(layer->levelModel->tileAt(0, 5).occupied());
    frames().advance(0.5);
    EXPECT_FALSE(done);
    frames().advance(0.6);
    EXPECT_TRUE(done);
    EXPECT_EQ(layer->score, 0);
    // The drop is counted by second colours only (none here), not by type.
    EXPECT_EQ(layer->getDestroyBall(BallProperty::Purple), 0);
}

}  // namespace

/*
 * Follows the balls in the shooter through dealing, swapping, prop balls and the reload at the end
 * of a turn. The preset sequence fills the main, second and third slots; the tests then act on the
 * battery or the layer and step frames until the moves finish. Slots and positions do not change
 * together: a swap exchanges the slots when its move ends, while withdrawing a prop changes them
 * at once and the ball arrives later. Many checks compare pointers, because two different balls
 * can have the same type.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "ShotFixture.h"
#include "gameplay/board/LevelModel.h"

namespace {

constexpr const char* kBoard = "1 2 3 4 5 6 1 2 3 4 5";

// A missing ball reads as type 0, so a comparison fails with a message where a null dereference
// would end the run. It is a free function because PresetPropBalls does not derive from
// BatteryTest.
int typeOf(const Bubble* ball) {
    return ball ? ball->getTypeId() : 0;
}

class BatteryTest : public PlayFixture {
protected:
    // Returns with the enter animation finished, so the tests start from balls at rest.
    void start(std::vector<uint32_t> preset) {
        startLevel(kBoard, std::move(preset));
        finishEnterAnimation();
    }
    static int type(Bubble* ball) { return ball ? ball->getTypeId() : 0; }
};

TEST_F(BatteryTest, LevelStartDealsThePresetSequence) {
    start({6, 6, 1});
    ASSERT_NE(battery()->getMainBall(), nullptr);
    EXPECT_EQ(type(battery()->getMainBall()), 6);
    EXPECT_EQ(type(battery()->getSecondBall()), 6);
    EXPECT_EQ(type(battery()->getThirdBall()), 1);
    EXPECT_EQ(battery()->getMainBall()->position(), kChamber);
    EXPECT_EQ(battery()->getSecondBall()->position(), kSecondPlace);
    EXPECT_FLOAT_EQ(battery()->getSecondBall()->scale(), 0.8f);
    EXPECT_EQ(battery()->getThirdBall()->position(), kThirdPlace);
    EXPECT_FLOAT_EQ(battery()->getThirdBall()->scale(), 0.7f);
    // The third ball shows only in three-ball mode; the balls are the layer's children.
    EXPECT_FALSE(battery()->getThirdBall()->isVisible());
    EXPECT_EQ(battery()->getMainBall()->parent(), layer);
    EXPECT_EQ(aimLine()->getBallType(), 6);
    // Three presets fill three slots, which leaves nothing queued.
    EXPECT_TRUE(layer->presetShootQueue.empty());
}

TEST_F(BatteryTest, PresetTypesThatMakeNoBallArePassedOver) {
    start({8, 6, 99, 1});
    EXPECT_EQ(type(battery()->getMainBall()), 6);
    EXPECT_EQ(type(battery()->getSecondBall()), 1);
    // 8 and 99 are skipped, so 6 and 1 use up the sequence and the third ball is dealt without a
    // preset. Its type is therefore not fixed, only that it exists.
    EXPECT_NE(battery()->getThirdBall(), nullptr);
}

TEST_F(BatteryTest, SwapInTwoBallModeExchangesAfterTheMove) {
    start({1, 2, 3});
    Bubble* first = battery()->getMainBall();
    Bubble* second = battery()->getSecondBall();
    battery()->swap();
    // Touch stays off for the length of the move and is back on once the slots have changed, which
    // the end of this test checks.
    EXPECT_FALSE(layer->isTouchOn());
    frames().steps(5);
    // Mid-move: the slots and the aim dot still show the old ball.
    EXPECT_EQ(battery()->getMainBall(), first);
    EXPECT_EQ(aimLine()->getBallType(), 1);
    frames().steps(5);
    EXPECT_EQ(battery()->getMainBall(), second);
    EXPECT_EQ(battery()->getSecondBall(), first);
    EXPECT_EQ(first->position(), kSecondPlace);
    EXPECT_FLOAT_EQ(first->scale(), 0.8f);
    EXPECT_EQ(second->position(), kChamber);
    EXPECT_FLOAT_EQ(second->scale(), 1.0f);
    EXPECT_EQ(aimLine()->getBallType(), 2);
    EXPECT_TRUE(layer->isTouchOn());
}

TEST_F(BatteryTest, ThreeSwapsInThreeBallModeComeBackToTheStart) {
    start({1, 2, 3});
    layer->setThreeBallMode(true);
    Bubble* a = battery()->getMainBall();
    Bubble* b = battery()->getSecondBall();
    Bubble* c = battery()->getThirdBall();
    EXPECT_EQ(b->position(), kSecondPlace3);
    EXPECT_TRUE(c->isVisible());
    battery()->swap();
    frames().steps(10);
    EXPECT_EQ(battery()->getMainBall(), b);
    EXPECT_EQ(battery()->getSecondBall(), c);
    EXPECT_EQ(battery()->getThirdBall(), a);
    // The slots run a b c, b c a, c a b and back to a b c, so two more swaps complete the round.
    // Ten frames let each move end before the next swap begins.
    for (int i = 0; i < 2; ++i) {
        battery()->swap();
        frames().steps(10);
    }
    EXPECT_EQ(battery()->getMainBall(), a);
    EXPECT_EQ(battery()->getSecondBall(), b);
    EXPECT_EQ(battery()->getThirdBall(), c);
    EXPECT_EQ(a->position(), kChamber);
    EXPECT_EQ(b->position(), kSecondPlace3);
    EXPECT_EQ(c->position(), kThirdPlace);
    EXPECT_TRUE(layer->isTouchOn());
}

TEST_F(BatteryTest, ABombReplacesALoadedFireBallAndKeepsTheParkedBall) {
    start({4, 5, 6});
    Bubble* normal = battery()->getMainBall();
    layer->setSpecBall(Battery::kPropFireBall, nullptr);
    EXPECT_EQ(type(battery()->getMainBall()), 201);
    // The normal ball is parked, not dropped, so that it can return when the prop is used or
    // withdrawn.
    EXPECT_EQ(battery()->getParkedBall(), normal);
    EXPECT_FALSE(aimLine()->isTouchOff());
    frames().steps(12);
    EXPECT_EQ(normal->position(), battery()->getDownPos());
    EXPECT_FALSE(battery()->getSecondBall()->isVisible());

    layer->setSpecBall(Battery::kPropBomb, nullptr);
    EXPECT_EQ(type(battery()->getMainBall()), 200);
    // A loaded prop sits in the main slot as well as the prop slot, so both getters give the same
    // ball.
    EXPECT_EQ(battery()->getPropBall(), battery()->getMainBall());
    // Only the prop is exchanged. If the fire ball were parked here, the normal ball would be
    // lost.
    EXPECT_EQ(battery()->getParkedBall(), normal);
}

TEST_F(BatteryTest, WithdrawingAPropSlidesItAwayAndBringsTheParkedBallBack) {
    start({4, 5, 6});
    Bubble* normal = battery()->getMainBall();
    layer->setSpecBall(Battery::kPropBomb, nullptr);
    frames().steps(12);
    // The Ptr keeps the bomb alive, so its parent can still be read after it has left the layer.
    engine::Ptr<Bubble> bomb = battery()->getPropBall();
    layer->recoverSpecBall(false);
    // The slots are right immediately, but the ball is still on its way, which is why its position
    // is checked only after the frames below.
    EXPECT_EQ(battery()->getMainBall(), normal);
    EXPECT_EQ(battery()->getParkedBall(), nullptr);
    EXPECT_EQ(aimLine()->getBallType(), 4);
    EXPECT_FALSE(layer->isTouchOn());
    // Step counts run on from the withdrawal: 7 steps cover the 0.1 s slide, and 7 + 18 = 25 steps
    // cover the 0.25 + 0.15 = 0.4 s return.
    frames().steps(7);
    EXPECT_EQ(bomb->parent(), nullptr);  // gone after 0.1 s
    frames().steps(18);
    EXPECT_EQ(normal->position(), kChamber);  // back after 0.25 + 0.15 s
    EXPECT_FLOAT_EQ(normal->scale(), 1.0f);
    EXPECT_TRUE(battery()->getSecondBall()->isVisible());
    EXPECT_TRUE(layer->isTouchOn());
}

TEST_F(BatteryTest, AFireBallLiftsTheShooterWhileAiming) {
    start({4, 5, 6});
    layer->setSpecBall(Battery::kPropFireBall, nullptr);
    input().press({360, 1100});
    EXPECT_EQ(battery()->z(), 2);
    EXPECT_EQ(aimLine()->z(), 2);
    input().release({360, 1100});
    EXPECT_EQ(battery()->z(), 0);
    // The bomb takes the fire ball's place, so the same press now shows that the lift belongs to
    // the fire ball and not to props in general.
    layer->setSpecBall(Battery::kPropBomb, nullptr);
    input().press({360, 1100});
    EXPECT_EQ(battery()->z(), 0);
}

// --- Turn-end reload ---

TEST_F(BatteryTest, ReloadMovesTheQueueOnAndDealsANewThirdBall) {
    start({1, 2, 3});
    Bubble* second = battery()->getSecondBall();
    Bubble* third = battery()->getThirdBall();
    // Takes the place of a real shot: the main ball is removed without a flight, and the turn end
    // is then started by hand.
    battery()->removeShootBall();
    layer->chamberingShootBubble(false);
    EXPECT_FALSE(layer->isTouchOn());
    frames().steps(8);
    EXPECT_EQ(battery()->getMainBall(), second);
    EXPECT_EQ(battery()->getSecondBall(), third);
    ASSERT_NE(battery()->getThirdBall(), nullptr);
    // The old third ball is now the second, so the third slot must hold a different object,
    // whatever its type.
    EXPECT_NE(battery()->getThirdBall(), third);
    EXPECT_TRUE(layer->isTouchOn());
    EXPECT_EQ(layer->gameState, GameLayer::kPlaying);
}

TEST_F(BatteryTest, WaitingBallsOfColoursGoneFromTheBoardAreReplaced) {
    startLevel("1 1 1", {1, 5, 1});
    finishEnterAnimation();
    Bubble* third = battery()->getThirdBall();
    battery()->removeShootBall();
    layer->chamberingShootBubble(false);
    // Green (5) is not on the board: the second ball was replaced at once by a colour in view.
    EXPECT_EQ(type(battery()->getSecondBall()), 1);
    // Type 1 is still on the board, so this ball is kept. Comparing pointers tells that apart from
    // a replacement of the same type.
    EXPECT_EQ(battery()->getThirdBall(), third);
    // The move puts the replaced second ball into the main slot, so the next shot already has a
    // colour that is on the board.
    frames().steps(8);
    EXPECT_EQ(type(battery()->getMainBall()), 1);
}

TEST_F(BatteryTest, AfterAPropShotBallsOfGoneColoursAreReplacedInPlaceWithoutAReload) {
    // All three presets are 5 while the board holds only 1, so every waiting ball is due for
    // replacement.
    startLevel("1 1 1", {5, 5, 5});
    finishEnterAnimation();
    layer->setSpecBall(Battery::kPropBomb, nullptr);
    frames().steps(20);
    // Held by a Ptr because this ball is replaced below and its parent is read afterwards.
    const engine::Ptr<Bubble> parked(battery()->getParkedBall());
    ASSERT_NE(parked, nullptr);
    const engine::Vec2 parkedAt = parked->position();
    const engine::Vec2 secondAt = battery()->getSecondBall()->position();
    battery()->removeShootBall();  // the bomb is fired
    // Remembered and compared at the end, so the test asks only that the call leaves the touch
    // switch as it was.
    const bool touchBefore = layer->isTouchOn();
    // With true the turn end follows a prop shot: colours are checked, but the queue does not move
    // up as it does with false.
    layer->chamberingShootBubble(true);

    // Green (5) has left the board: the parked, second and third balls become blue where they were.
    ASSERT_NE(battery()->getParkedBall(), nullptr);
    EXPECT_NE(battery()->getParkedBall(), parked.get());
    EXPECT_EQ(type(battery()->getParkedBall()), 1);
    EXPECT_EQ(battery()->getParkedBall()->position(), parkedAt);
    EXPECT_EQ(parked->parent(), nullptr);
    EXPECT_EQ(type(battery()->getSecondBall()), 1);
    EXPECT_EQ(battery()->getSecondBall()->position(), secondAt);
    EXPECT_FALSE(battery()->getSecondBall()->isVisible());
    EXPECT_EQ(type(battery()->getThirdBall()), 1);
    // No reload move: the slots stay as they are until the parked ball comes back.
    EXPECT_EQ(battery()->getMainBall(), nullptr);
    EXPECT_EQ(layer->isTouchOn(), touchBefore);
}

// A bomb or fire ball of the level's fixed sequence is a ball like any other: it is fired, the turn
// is paid for, and the next ball of the sequence loads.
class PresetPropBalls : public ShotFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PresetPropBalls, FireAndTheNextBallLoads) {
    // The prop type leads the sequence, so it is dealt as the main ball with no call to
    // setSpecBall, and 3 and 4 follow it.
    startShotLevel("1 2 3 4 5 6 1 2 3 4 5\n 2 3 4 5 6 1 2 3 4 5\n3 4 5 6 1 2 3 4 5 6 1",
                   {static_cast<uint32_t>(GetParam()), 3, 4, 5});
    EXPECT_EQ(typeOf(battery()->getMainBall()), GetParam());
    const ShotOutcome first = shoot(270);
    ASSERT_TRUE(first.settled);
    // shotsUsed is the change in the shot count, so -1 is one shot paid. The prop ball costs the
    // same as the normal ball fired next.
    EXPECT_EQ(first.shotsUsed, -1);
    // The flag stays false for a prop ball from the sequence, so the turn ends with a normal
    // reload and the 3 moves up.
    EXPECT_FALSE(layer->specBallShot);
    EXPECT_EQ(typeOf(battery()->getMainBall()), 3);
    const ShotOutcome second = shoot(250);
    ASSERT_TRUE(second.settled);
    EXPECT_EQ(second.shotsUsed, -1);
    EXPECT_EQ(typeOf(battery()->getMainBall()), 4);
}

// The last argument names the cases, so a failure reads Bomb or FireBall instead of an index. Test
// names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, PresetPropBalls, ::testing::Values(200, 201), [](const auto& info) {
    return std::string(info.param == 200 ? "Bomb" : "FireBall");
});

// One turn end: the board text, the shots left when the turn ends, and the game state expected
// after it. The name becomes part of the test name, so it has to be a valid identifier.
struct TurnEndCase {
    const char* name;
    const char* board;
    int shots;
    int state;
};

class TurnEnd : public PlayFixture, public ::testing::WithParamInterface<TurnEndCase> {};

TEST_P(TurnEnd, WinIsDecidedBeforeOutOfShots) {
    startLevel(GetParam().board, {1, 1, 1});
    frames().advance(2.2);
    // Written straight into the layer after the level has started, so each case decides by itself
    // whether the turn ends on zero shots.
    layer->remainingbubble = GetParam().shots;
    battery()->removeShootBall();
    layer->chamberingShootBubble(false);
    EXPECT_EQ(layer->gameState, GetParam().state);
    // A win also hides the waiting third ball; the other states are not checked for it.
    if (GetParam().state == GameLayer::kWon) EXPECT_FALSE(battery()->getThirdBall()->isVisible());
}

// With no shots left, "1 2" is lost but "9 13" is won, so the win test has to run first. Both
// winning boards still hold bubbles, which means a win does not need an empty board, and "3l2 9"
// wins with four shots to spare.
INSTANTIATE_TEST_SUITE_P(Cases, TurnEnd,
                         ::testing::Values(TurnEndCase{"ColoursAndShotsLeft", "1 2", 3, GameLayer::kPlaying},
                                           TurnEndCase{"LastShotUsed", "1 2", 0, GameLayer::kOutOfShots},
                                           TurnEndCase{"BoardClearedWithTheLastShot", "9 13", 0,
                                                       GameLayer::kWon},
                                           TurnEndCase{"OnlyLaserBubblesLeft", "3l2 9", 4, GameLayer::kWon}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

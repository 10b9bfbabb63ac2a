/*
 * Checks behaviour that belongs to single kinds of bubble: the fire ball's turn when shot, the
 * add-step bubble's change of sign, the entrance of the lightning bubble, the colour of the
 * single-colour bubble and the spin of the black hole. Skeleton clips are followed through the
 * fake skeleton, which records its calls and tells what is playing. Where one clip has to give way
 * to the next, the test moves the frame clock past the clip length set in the fixture.
 */
#include <gtest/gtest.h>

#include "BubbleFixture.h"
#include "gameplay/bubble/AddStepBubble.h"
#include "gameplay/bubble/BlackHoleBubble.h"
#include "gameplay/bubble/FireBallBubble.h"
#include "gameplay/bubble/LightingBubble.h"

namespace bubbletest {
namespace {

class BubbleKinds : public BubbleTest {
protected:
    // Gives null when the bubble, its animation or a fake skeleton is missing. The tests use the
    // result directly, so they call it just for kinds whose skeleton is in the fixture.
    static fakefx::FakeSkeleton* looks(Bubble* b) {
        return b && b->getAnimation()
                   ? dynamic_cast<fakefx::FakeSkeleton*>(b->getAnimation()->getSkeletonAnimation())
                   : nullptr;
    }
};

// The rotation is the shot angle minus 270: 300 turns the ball by 30 and 240 by -30, while at 270
// it stays as drawn.
TEST_F(BubbleKinds, AFireBallTurnsToItsFlightAndShows) {
    struct Case {
        float angle;
        float rotation;
    };
    for (const Case& c : {Case{270, 0}, Case{300, 30}, Case{240, -30}}) {
        SCOPED_TRACE(c.angle);
        Bubble* ball = BubbleUtils::createBubble(201, -1, -1);
        ball->shoot(c.angle);
        EXPECT_FLOAT_EQ(ball->getAnimation()->rotation(), c.rotation);
        EXPECT_EQ(looks(ball)->playing(), "show");
        EXPECT_TRUE(looks(ball)->playingLoops());
    }
    // Other balls ignore the shot.
    Bubble* red = BubbleUtils::createBubble(6, -1, -1);
    red->shoot(300);
    EXPECT_FLOAT_EQ(red->getMainSprite()->rotation(), 0);
    EXPECT_FLOAT_EQ(red->rotation(), 0);
}

// For this class setTypeId() also changes the looks: it plays the show clip of the new sign once
// and queues the matching stand loop behind it.
TEST_F(BubbleKinds, AddStepBubblesFlipBetweenPlusAndMinus) {
    Bubble* step = place(BubbleUtils::createBubble(41, 0, 0));
    EXPECT_EQ(looks(step)->playing(), "stand_fu");
    step->setTypeId(40);
    EXPECT_EQ(step->getTypeId(), 40);
    // The first entry dates from the making of the bubble; the other two come from the single
    // setTypeId() call.
    EXPECT_EQ(looks(step)->calls, (std::vector<std::string>{"set 0 stand_fu loop", "set 0 show_zheng once",
                                                            "add 0 stand_zheng loop"}));
    EXPECT_EQ(looks(step)->playing(), "show_zheng");
    frames().advance(0.5);  // the show clip ends, the stand loop takes over
    EXPECT_EQ(looks(step)->playing(), "stand_zheng");
    EXPECT_TRUE(looks(step)->playingLoops());
    step->setTypeId(41);
    EXPECT_EQ(looks(step)->playing(), "show_fu");
    frames().advance(0.5);
    EXPECT_EQ(looks(step)->playing(), "stand_fu");
    // The plain setTypeId of other kinds only stores the id.
    Bubble* blue = BubbleUtils::createBubble(1, 0, 0);
    blue->setTypeId(202);
    EXPECT_EQ(blue->getTypeId(), 202);
    EXPECT_TRUE(blue->getMainSprite()->isFrameDisplayed(frame("bubbles/blue.png")));
}

// show() plays the entrance once, and the stand loop takes over when its 0.5 s are up.
TEST_F(BubbleKinds, ALightningBubbleAppearsThenStands) {
    auto* lightning = dynamic_cast<LightingBubble*>(place(BubbleUtils::createBubble(202, 0, 0)));
    ASSERT_NE(lightning, nullptr);
    lightning->show();
    EXPECT_EQ(looks(lightning)->playing(), "show");
    EXPECT_FALSE(looks(lightning)->playingLoops());
    frames().advance(0.5);
    EXPECT_EQ(looks(lightning)->playing(), "stand");
    EXPECT_TRUE(looks(lightning)->playingLoops());
}

// Colours 1 to 6 have frames of their own, and other values show "color_000". The number itself is
// stored unchanged: after change(200), getColor() answers 200 although the picture is the neutral
// one.
TEST_F(BubbleKinds, ASingleColourBubbleShowsTheColourItIsTold) {
    auto* single = dynamic_cast<SingleColorBubble*>(BubbleUtils::createBubble(15, 0, 0));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getColor(), 0);
    struct Case {
        int colour;
        const char* frame;
    };
    const Case cases[] = {{1, "bubbles/color_001.png"}, {4, "bubbles/color_004.png"},
                          {6, "bubbles/color_006.png"}, {7, "bubbles/color_000.png"},
                          {0, "bubbles/color_000.png"}, {200, "bubbles/color_000.png"},
                          {-1, "bubbles/color_000.png"}};
    for (const Case& c : cases) {
        single->change(c.colour);
        EXPECT_EQ(single->getColor(), c.colour);
        EXPECT_TRUE(single->getMainSprite()->isFrameDisplayed(frame(c.frame))) << c.colour;
    }
    // Changing the colour leaves the type id alone.
    EXPECT_EQ(single->getTypeId(), 15);
}

// One turn of 360 degrees in 5 s makes 180 degrees in 2.5 s.
TEST_F(BubbleKinds, ABlackHoleTurnsOnceEveryFiveSecondsOnStage) {
    // An owning pointer is needed here: the bubble has no parent while frames pass, and the
    // release pool would otherwise let it go.
    engine::Ptr<Bubble> hole(BubbleUtils::createBubble(12, 0, 0));
    frames().advance(1.0);  // off stage: not turning
    EXPECT_FLOAT_EQ(hole->getMainSprite()->rotation(), 0);
    place(hole.get());
    frames().advance(2.5);
    EXPECT_NEAR(hole->getMainSprite()->rotation(), 180, 0.5);
    // Taken off and put back without cleanup: still one spin, not two.
    hole->detach(false);
    place(hole.get());
    // Detaching without cleanup keeps the spin on the sprite, so entering the stage again must not
    // add a second one. The tag picks out the spin for counting.
    EXPECT_EQ(hole->getMainSprite()->runningActionCount(BlackHoleBubble::kSpinTag), 1u);
    frames().advance(2.5);
    // The angle goes on from 180 to 360 and is not wrapped back to 0.
    EXPECT_NEAR(hole->getMainSprite()->rotation(), 360, 0.5);
}

}  // namespace
}  // namespace bubbletest

/*
 * Tests the animated box through forms built from layout text: its coloured backdrop, its
 * animations, its anchor and its touch handling. Each test pops up one of two forms, takes boxes
 * by name, then steps frames or feeds in touches and reads the result from the player, the
 * backdrop or the callbacks. Rectangles in the layout are measured from the top-left corner of a
 * 720 x 1280 design, while world positions have y pointing up, so the tests convert with 1280 - y.
 */
#include "orvCore/component/ui/UIAniBox.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlFixture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"

namespace {

// Counting the values from 0, the tests rely on these: 0 is the anchor type, 1 the enter action, 3
// the backdrop colour with alpha in the top byte, 4 the touch rule (1 tap, 2 modal), 5 the action
// for a touch ending outside, 6 the play mode and 7 the backdrop's extent. Values left out at the
// end count as not given, which is why fill and sized behave differently.
const std::string kBoxes = std::string(uitest::kControlTypes) + R"(
form f
  fill   UIAniBox rect 10 10 100 40 values 0 -1 -1 0x80FF0000
  sized  UIAniBox rect 10 10 100 40 values 0 -1 -1 0xFF00FF00 0 -1 0 0
  wide   UIAniBox rect 0 10 720 40 values 0 -1 -1 0xFF0000FF 0 -1 0 0
  plain  UIAniBox rect 10 10 100 40 values 0 -1 -1 0
  loop   UIAniBox rect 10 100 100 100 anim ui_a 0 -1
  held   UIAniBox rect 10 100 100 100 anim ui_a 0 2
  scaled UIAniBox rect 10 100 100 100 anim ui_a 0 -1 scale 50 200
  none   UIAniBox rect 10 100 100 100
  corner UIAniBox rect 100 100 200 100 anim ui_a 0 -1 values 1 -1 -1
  twice  UIAniBox rect 10 300 100 100 anim ui_a 0 -1 anim2 ui_b 1 -1 values 0 -1 -1 0 0 -1 2
  gone   UIAniBox rect 10 300 100 100 hidden
form touch
  tap    UIAniBox rect 100 100 200 100 values 0 -1 -1 0 1 -1
  modal  UIAniBox rect 100 500 300 300 values 0 -1 -1 0 2 9
  late   UIAniBox rect 100 900 200 100 values 0 5 -1 0 1 -1
)";

class UIAniBoxTest : public uitest::ControlTest {
protected:
    // No form is opened here, as each test picks the one it needs; opening it also starts its
    // animations and enter actions.
    void SetUp() override {
        ControlTest::SetUp();
        loadLayout(kBoxes);
    }

    // Counts the enter and end callbacks of a box.
    struct Counts {
        int enter = 0;
        int end = 0;
    };
    // The callbacks keep a reference to the counts, so the counts must outlive them or the
    // callbacks must be cleared first.
    static void count(cc::UIBase* box, Counts& counts) {
        box->setTouchEnterCallback([&counts](cc::UIBase*) { ++counts.enter; });
        box->setTouchEndCallback([&counts](cc::UIBase*) { ++counts.end; });
    }
};

// For sized, 100 / 4 gives a scale of 25 and 40 / 4 gives 10. The box wide spans all 720 units, so
// it gets the filling scale of 10000 across but 40 / 4 = 10 down.
TEST_F(UIAniBoxTest, BackdropTakesTheColourAndFillsOrCoversTheRectangle) {
    cc::UIBase* form = popUp("f");
    struct Case {
        const char* box;
        engine::Color3B colour;
        uint8_t opacity;
        float scaleX, scaleY;
        engine::Vec2 anchor;
    };
    const Case cases[] = {
        // Fewer than 8 values: the backdrop always fills the screen.
        {"fill", {255, 0, 0}, 0x80, 10000, 10000, {0.5f, 0.5f}},
        // Value 7 = 0: the rectangle, a 4 x 4 texture scaled to it from its bottom-left corner.
        {"sized", {0, 255, 0}, 0xFF, 25, 10, {0, 0}},
        // As wide as the design: that direction fills.
        {"wide", {0, 0, 255}, 0xFF, 10000, 10, {0, 0}},
    };
    for (const Case& c : cases) {
        auto* box = child<cc::UIAniBox>(form, c.box);
        ASSERT_NE(box, nullptr) << c.box;
        engine::Sprite* backdrop = box->getBackdrop();
        ASSERT_NE(backdrop, nullptr) << c.box;
        EXPECT_EQ(backdrop->color(), c.colour) << c.box;
        EXPECT_EQ(backdrop->opacity(), c.opacity) << c.box;
        EXPECT_FLOAT_EQ(backdrop->scaleX(), c.scaleX) << c.box;
        EXPECT_FLOAT_EQ(backdrop->scaleY(), c.scaleY) << c.box;
        EXPECT_EQ(backdrop->anchor(), c.anchor) << c.box;
        EXPECT_EQ(backdrop->z(), -1) << c.box;
        // Differently coloured boxes share one white texture from the store; the colour and the
        // opacity are set on the sprite.
        EXPECT_EQ(backdrop->texture(), engine::TextureStore::current().get(cc::UIAniBox::kWhiteTextureKey));
    }
    // The covering backdrop sits on the rectangle: its bottom-left corner at the rectangle's.
    auto* sized = child<cc::UIAniBox>(form, "sized");
    // The rectangle starts 10 below the top and is 40 high, so its lower edge is 50 down, at 1280
    // - 50 in world coordinates.
    const engine::Vec2 corner = sized->getBackdrop()->toWorld({0, 0});
    EXPECT_FLOAT_EQ(corner.x, 10);
    EXPECT_FLOAT_EQ(corner.y, 1280 - 50);
    // A colour value of 0 creates no backdrop at all, rather than an invisible one.
    EXPECT_EQ(child<cc::UIAniBox>(form, "plain")->getBackdrop(), nullptr);
}

// Both boxes play the same action; they differ in the sequence value, -1 for the whole action and
// 2 for one held entry. After 45 frames the loop is 5 frames into its second round and shows frame
// 0, while the held box has not moved.
TEST_F(UIAniBoxTest, FirstAnimationLoopsOrHoldsItsSequence) {
    cc::UIBase* form = popUp("f");
    auto* loop = child<cc::UIAniBox>(form, "loop");
    auto* held = child<cc::UIAniBox>(form, "held");
    ASSERT_NE(loop->getAniPlayer(), nullptr);
    ASSERT_NE(held->getAniPlayer(), nullptr);
    frames().steps(25);
    EXPECT_EQ(frameShown(loop->getAniPlayer()), 2);
    EXPECT_EQ(frameShown(held->getAniPlayer()), 2);
    frames().steps(20);
    EXPECT_EQ(frameShown(loop->getAniPlayer()), 0);  // wrapped around after 40 frames
    EXPECT_EQ(frameShown(held->getAniPlayer()), 2);
    EXPECT_EQ(loop->getAnimationIdByEditorAniId(cc::UIAniBox::EAI_FIRST), cc::AnimationID(0, 0));
    // An animation that was never set and an id outside the known ones both give a default
    // reference, so a caller can ask for either.
    EXPECT_EQ(loop->getAnimationIdByEditorAniId(cc::UIAniBox::EAI_SECOND), cc::AnimationID());
    EXPECT_EQ(loop->getAnimationIdByEditorAniId(7), cc::AnimationID());
}

// The scale fields are percentages: 50 and 200 become 0.5 and 2.0. They go to the player, so the
// box keeps its own scale of 1.
TEST_F(UIAniBoxTest, ScaleFieldsScaleThePlayerOnly) {
    cc::UIBase* form = popUp("f");
    auto* scaled = child<cc::UIAniBox>(form, "scaled");
    EXPECT_FLOAT_EQ(scaled->getAniPlayer()->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(scaled->getAniPlayer()->scaleY(), 2.0f);
    EXPECT_FLOAT_EQ(scaled->scaleX(), 1.0f);
    auto* loop = child<cc::UIAniBox>(form, "loop");
    EXPECT_FLOAT_EQ(loop->getAniPlayer()->scaleX(), 1.0f);  // 100 leaves 1.0
}

// Anchor type 1 puts the box's origin on the top-left corner. The player is shifted to make up for
// it and stays at the centre, 100 + 200 / 2 = 200 across and 100 + 100 / 2 = 150 down.
TEST_F(UIAniBoxTest, AnchorTypeMovesTheBoxAndKeepsTheAnimationCentred) {
    cc::UIBase* form = popUp("f");
    auto* corner = child<cc::UIAniBox>(form, "corner");
    const engine::Vec2 origin = corner->toWorld({0, 0});
    EXPECT_FLOAT_EQ(origin.x, 100);  // top-left corner of (100, 100, 200, 100)
    EXPECT_FLOAT_EQ(origin.y, 1280 - 100);
    const engine::Vec2 player = corner->getAniPlayer()->toWorld({0, 0});
    EXPECT_FLOAT_EQ(player.x, 200);
    EXPECT_FLOAT_EQ(player.y, 1280 - 150);
    // The touch area is still the layout rectangle. Its lower edge is 100 + 100 = 200 down, which
    // gives the y of 1280 - 200.
    EXPECT_EQ(corner->getTouchRectInWorldTransform(), engine::Rect(100, 1280 - 200, 200, 100));
}

TEST_F(UIAniBoxTest, SetAnimationIdCreatesThePlayerOnFirstUseAndIgnoresNegativeIds) {
    cc::UIBase* form = popUp("f");
    auto* none = child<cc::UIAniBox>(form, "none");
    EXPECT_EQ(none->getAniPlayer(), nullptr);
    // One negative part, either the class or the action, is enough for the reference to be
    // ignored, and no player is created for it.
    none->setAnimationID(cc::AnimationID(-1, 0));
    none->setAnimationID(cc::AnimationID(0, -1));
    EXPECT_EQ(none->getAniPlayer(), nullptr);
    none->setAnimationID(cc::AnimationID(1, 1));
    ASSERT_NE(none->getAniPlayer(), nullptr);
    frames().step();
    EXPECT_EQ(frameShown(none->getAniPlayer()), 2);  // ui_b's action 1 starts on frame 2
    // A negative reference leaves the animation as it is.
    none->setAnimationID(cc::AnimationID(0, -1));
    frames().step();
    EXPECT_EQ(none->getAniPlayer()->getAniPlayer()->getClassID(), 1);
    // By file name.
    none->setAnimationID("ui_a", 0, 0, true, cc::APS_LOOP);
    frames().step();
    EXPECT_EQ(none->getAniPlayer()->getAniPlayer()->getClassID(), 0);
}

// The box has moved on to frame 2 before it is hidden, so frame 0 after showing it again can only
// come from a restart. With the flag cleared the same sequence has to stay on frame 2.
TEST_F(UIAniBoxTest, ShowingRestartsTheAnimationUnlessTheFlagIsCleared) {
    cc::UIBase* form = popUp("f");
    auto* loop = child<cc::UIAniBox>(form, "loop");
    frames().steps(25);
    ASSERT_EQ(frameShown(loop->getAniPlayer()), 2);
    loop->setVisible(false);
    EXPECT_FALSE(loop->getAniPlayer()->isVisible());
    loop->setVisible(true);
    frames().step();
    EXPECT_EQ(frameShown(loop->getAniPlayer()), 0);

    frames().steps(25);
    loop->setRestartOnShow(false);
    loop->setVisible(false);
    loop->setVisible(true);
    frames().step();
    EXPECT_EQ(frameShown(loop->getAniPlayer()), 2);
    // Block field 7 = 1 creates the box hidden.
    EXPECT_FALSE(child<cc::UIAniBox>(form, "gone")->isVisible());
}

TEST_F(UIAniBoxTest, PlayModeTwoPlaysOnceThenLoopsTheSecondAnimation) {
    cc::UIBase* form = popUp("f");
    auto* twice = child<cc::UIAniBox>(form, "twice");
    EXPECT_EQ(twice->getPlayMode(), cc::UIAniBox::PM_ONCE_THEN_LOOP_SECOND);
    // The first animation takes 40 frames, so it still plays after 35. The change to the second is
    // then awaited with a limit of 30 more frames, not pinned to an exact one.
    frames().steps(35);
    EXPECT_EQ(twice->getAniPlayer()->getAniPlayer()->getClassID(), 0);
    EXPECT_TRUE(
        frames().runUntil([&] { return twice->getAniPlayer()->getAniPlayer()->getClassID() == 1; }, 30));
    cc::BaseAniPlayer* inner = twice->getAniPlayer()->getAniPlayer();
    EXPECT_EQ(inner->getActionID(), 1);
    EXPECT_EQ(inner->getPlayState(), cc::APS_LOOP);
    // The second animation loops: its two entries come round again.
    frames().steps(45);
    EXPECT_EQ(twice->getAniPlayer()->getAniPlayer()->getClassID(), 1);
    EXPECT_NE(frameShown(twice->getAniPlayer()), -1);

    // reset() goes back to the first animation.
    twice->reset();
    frames().step();
    EXPECT_EQ(twice->getAniPlayer()->getAniPlayer()->getClassID(), 0);
}

// The play-over function is waited for with a frame limit, since it is not run inside the call
// that sets it. The play state passed in is also stored with the second animation.
TEST_F(UIAniBoxTest, OnceByEditorIdHandsThePlayOverFunctionOverOnTheNextTurn) {
    cc::UIBase* form = popUp("f");
    auto* twice = child<cc::UIAniBox>(form, "twice");
    int over = 0;
    twice->setAnimationIDByEditorAniID(cc::UIAniBox::EAI_SECOND, cc::APS_ONCE, [&](void*) { ++over; });
    EXPECT_EQ(twice->getAnimationIdByEditorAniId(cc::UIAniBox::EAI_SECOND).playState, cc::APS_ONCE);
    EXPECT_TRUE(frames().runUntil([&] { return over > 0; }, 120));
    // A reference without ids (the third animation was never set) changes nothing.
    auto* loop = child<cc::UIAniBox>(form, "loop");
    // This function would set the counter to -100 if it ran. The counter is at least 1 by now, so
    // a positive value after 60 frames proves that it was not called.
    loop->setAnimationIDByEditorAniID(cc::UIAniBox::EAI_THIRD, cc::APS_ONCE, [&](void*) { over = -100; });
    frames().steps(60);
    EXPECT_GT(over, 0);
}

// A tap box counts an enter for a press inside and an end when that touch is also released inside.
// A modal box counts both wherever the touch is; the place of release alone decides about its
// outside action, which is action 9 in the layout.
TEST_F(UIAniBoxTest, TapAndModalBoxesFollowTheirTouchRules) {
    cc::UIBase* form = popUp("touch");
    auto* tap = child<cc::UIAniBox>(form, "tap");
    auto* modal = child<cc::UIAniBox>(form, "modal");
    const engine::Vec2 tapIn = centreOf(tap);
    const engine::Vec2 modalIn = centreOf(modal);
    // This point lies outside both boxes: tap reaches from 100 to 300 across and modal from 100 to
    // 400.
    const engine::Vec2 away{700, 20};

    struct Case {
        const char* name;
        cc::UIAniBox* box;
        engine::Vec2 press, release;
        int enter, end, outsideActions;
    };
    const Case cases[] = {
        // (The modal box, which takes every touch, is hidden for the tap box's cases.)
        {"tap inside", tap, tapIn, tapIn, 1, 1, 0},
        {"tap released outside", tap, tapIn, away, 1, 0, 0},
        {"tap pressed outside", tap, away, away, 0, 0, 0},
        // A modal box takes every touch; one ending outside runs value 5.
        {"modal outside", modal, away, away, 1, 1, 1},
        {"modal inside", modal, modalIn, modalIn, 1, 1, 0},
        {"modal pressed inside, released outside", modal, modalIn, away, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Counts counts;
        count(c.box, counts);
        // The recorder collects over the whole test, so it is emptied to keep one case's action 9
        // out of the next count.
        actionCalls.clear();
        modal->setVisible(c.box == modal);
        input().press(c.press);
        input().release(c.release);
        frames().step();
        EXPECT_EQ(counts.enter, c.enter) << c.name;
        EXPECT_EQ(counts.end, c.end) << c.name;
        int outside = 0;
        for (const ActionCall& call : actionCalls)
            outside += call.id == 9 ? 1 : 0;
        EXPECT_EQ(outside, c.outsideActions) << c.name;
        // The counts end with this round of the loop while the box lives on, so its callbacks must
        // not keep their references.
        c.box->setTouchEnterCallback(nullptr);
        c.box->setTouchEndCallback(nullptr);
    }
}

// A box's handler that sets a new callback of its kind on the box, then goes on with what it
// captured (the achievement detail's slide does this).
TEST_F(UIAniBoxTest, AHandlerMayReplaceItsOwnCallback) {
    cc::UIBase* form = popUp("touch");
    for (const char* name : {"tap", "modal"}) {
        auto* box = child<cc::UIAniBox>(form, name);
        for (bool end : {false, true}) {
            std::string log;
            // Setting the callback to null drops the function that is running just then. The
            // 64-character note is too long for the usual in-place string buffer and so lies on
            // the heap; if the box did not keep the function alive during the call, the last line
            // would read freed memory.
            auto replaceOwn = [&log, end, note = std::string(64, '*')](cc::UIBase* self) {
                if (end) {
                    self->setTouchEndCallback(nullptr);
                } else {
                    self->setTouchEnterCallback(nullptr);
                }
                log += note;
            };
            if (end) {
                box->setTouchEndCallback(replaceOwn);
            } else {
                box->setTouchEnterCallback(replaceOwn);
            }
            // The modal box takes every touch while it is visible, so it is shown only when it is
            // the one under test.
            child(form, "modal")->setVisible(std::string(name) == "modal");
            input().tap(centreOf(box));
            frames().step();
            // A tap brings both an enter and an end, but just one of them has a handler in each
            // round. The note must therefore appear exactly once and in full.
            EXPECT_EQ(log, std::string(64, '*')) << name << (end ? " end" : " enter");
        }
    }
}

// Each obstacle is lifted again before the next is set, so every refused tap has a single cause.
// The tap after them is taken, which shows that the box works and that the zero before it came
// from the obstacles.
TEST_F(UIAniBoxTest, BoxesRefuseTouchesWhileHiddenDisabledTransparentOrEntering) {
    cc::UIBase* form = popUp("touch");
    auto* tap = child<cc::UIAniBox>(form, "tap");
    auto* modal = child<cc::UIAniBox>(form, "modal");
    auto* late = child<cc::UIAniBox>(form, "late");
    modal->setVisible(false);  // the modal box would take everything
    Counts counts;
    count(tap, counts);

    tap->setOpacity(0);
    input().tap(centreOf(tap));
    tap->setOpacity(255);
    tap->setEnableUserTouch(false);
    input().tap(centreOf(tap));
    tap->setEnableUserTouch(true);
    form->setVisible(false);  // a hidden parent hides the box
    input().tap(centreOf(tap));
    form->setVisible(true);
    EXPECT_EQ(counts.enter, 0);
    input().tap(centreOf(tap));
    EXPECT_EQ(counts.enter, 1);

    // While its enter action (tag 100) runs, the box takes no touch.
    Counts lateCounts;
    count(late, lateCounts);
    // Without a running enter action the refused tap below would have no cause to test, so this
    // stops the test early.
    ASSERT_TRUE(late->isRunningEnterOrOutAction());
    input().tap(centreOf(late));
    EXPECT_EQ(lateCounts.enter, 0);
    // Advancing by 0.3 seconds outlasts the enter action; the same tap is then taken in full, with
    // one enter and one end.
    frames().advance(0.3);
    input().tap(centreOf(late));
    EXPECT_EQ(lateCounts.enter, 1);
    EXPECT_EQ(lateCounts.end, 1);
}

}  // namespace

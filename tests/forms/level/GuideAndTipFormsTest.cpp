// The tutorial tip "teach" (its animation, its close button and the out delegate the play layer
// waits on) and the paged game guide "guide" (wrapping pages, the slide of the icons).
#include <gtest/gtest.h>

#include "LevelFormsFixture.h"
#include "forms/level/UIFormGameGuide.h"
#include "forms/level/UIFormTeach.h"
#include "orvCore/component/effect/Spine.h"

namespace {

// Covers two forms: a tip that holds an animation or a skeleton in its box, and a guide that pages
// through table rows. The guide keeps two icon boxes, a current and an incoming one. A click
// changes the page index and texts at once and gives the incoming box the new art, then the boxes
// slide and swap roles when the slide ends. The tests therefore read the index right after a
// click, but the current icon only after enough frame time.
class GuideAndTipFormsTest : public leveltest::LevelFormsFixture {
protected:
    // Guide rows: page p has the title "t<p>", the text "b<p>" and the art of class p.
    void guideRows(int n) {
        // With n = 3 the rows are "t0" "b0" 0,0 then "t1" "b1" 1,0 then "t2" "b2" 2,0, so title,
        // text and art class each reveal the page they came from.
        std::string body = "  fields title:text body:text icon:pair\n";
        for (int p = 0; p < n; ++p) {
            const std::string s = std::to_string(p);
            body += "  row \"t" + s + "\" \"b" + s + "\" " + s + ",0\n";
        }
        prepare("", {{9, body}});
        writeArt(4);
    }
};

TEST_F(GuideAndTipFormsTest, TheTipShowsItsAnimationAndItsCloseButtonEndsIt) {
    prepare();
    writeArt(4);
    auto* tip = open<orv::UIFormTeach>("teach");
    ASSERT_NE(tip, nullptr);
    tip->initWithAni(cc::AnimationID(2, 0));
    EXPECT_EQ(artOf(child(tip, "tb1")), 2);
    EXPECT_EQ(tip->getAnimation().classID, 2);

    int gone = 0;
    tip->onOutActionDelegate += [&](cc::UIBase*) { ++gone; };
    EXPECT_TRUE(click(child(tip, "bt2")));
    // The delegate has already run when click returns, while the form is given two frames to leave
    // the pop-ups.
    EXPECT_EQ(gone, 1);
    frames().steps(2);
    EXPECT_EQ(popUpCount("teach"), 0);
}

TEST_F(GuideAndTipFormsTest, TheTipTakesAReadySkeletonIntoItsBox) {
    prepare();
    // The library must hold "tip_hand" before Spine::create asks for it by name.
    fakefx::SkeletonLibrary skeletons;
    skeletons.add("tip_hand", {{"play", 1.0f}});
    auto* tip = open<orv::UIFormTeach>("teach");
    ASSERT_NE(tip, nullptr);
    cc::Spine* hand = cc::Spine::create("tip_hand", "");
    ASSERT_NE(hand, nullptr);
    tip->initWithAni(hand);
    EXPECT_EQ(hand->parent(), child(tip, "tb1"));
    // The cast selects the overload that takes a skeleton; the call only has to return.
    tip->initWithAni(static_cast<cc::Spine*>(nullptr));  // nothing to add
}

TEST_F(GuideAndTipFormsTest, PagesWrapBothWays) {
    guideRows(3);
    auto* guide = open<orv::UIFormGameGuide>("guide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(text(guide, "tb3"), "t0");
    EXPECT_EQ(text(guide, "tb4"), "b0");
    EXPECT_EQ(artOf(guide->getCurrentIcon()), 0);

    click(child(guide, "bt2"));  // previous from page 0
    EXPECT_EQ(guide->getPageIndex(), 2);
    EXPECT_EQ(text(guide, "tb3"), "t2");
    EXPECT_EQ(artOf(guide->getIncomingIcon()), 2);
    // The slide is over after 0.6 seconds, and the box with page 2's art has become the current
    // one.
    frames().advance(0.6);
    EXPECT_EQ(artOf(guide->getCurrentIcon()), 2);

    click(child(guide, "bt3"));  // next from page 2
    EXPECT_EQ(guide->getPageIndex(), 0);
    EXPECT_EQ(text(guide, "tb4"), "b0");
}

TEST_F(GuideAndTipFormsTest, APageChangeSlidesTheNewIconHomeAndTheOldOneOut) {
    guideRows(3);
    auto* guide = open<orv::UIFormGameGuide>("guide");
    ASSERT_NE(guide, nullptr);
    const engine::Vec2 home = guide->getHomePosition();
    // The icon area is 400 wide and the icon 120: a step of 70.
    EXPECT_FLOAT_EQ(guide->getSlideStep().x, 70);
    cc::UIAniBox* first = guide->getCurrentIcon();
    cc::UIAniBox* second = guide->getIncomingIcon();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->opacity(), 0);

    click(child(guide, "bt3"));  // next: from the right, towards negative x
    // The incoming icon starts one slide step from home, at home.x + 70, as soon as the click is
    // handled.
    EXPECT_FLOAT_EQ(second->position().x, home.x + 70);
    // After 0.25 seconds both the movement and the fade are complete, but the roles are read only
    // after a further 0.35.
    frames().advance(0.25);
    EXPECT_NEAR(second->position().x, home.x, 0.01);
    EXPECT_NEAR(first->position().x, home.x - 70, 0.01);
    EXPECT_EQ(second->opacity(), 255);
    EXPECT_EQ(first->opacity(), 0);
    frames().advance(0.35);
    // The same two boxes trade places, so first is the incoming icon of the next slide.
    EXPECT_EQ(guide->getCurrentIcon(), second);
    EXPECT_EQ(guide->getIncomingIcon(), first);

    click(child(guide, "bt2"));  // previous: from the left, towards positive x
    // The sign of the step carries the direction. At -70 the incoming icon starts at home.x - 70
    // and the outgoing one ends at home.x + 70, the mirror of the slide before.
    EXPECT_FLOAT_EQ(guide->getSlideStep().x, -70);
    EXPECT_FLOAT_EQ(first->position().x, home.x - 70);
    frames().advance(0.25);
    EXPECT_NEAR(first->position().x, home.x, 0.01);
    EXPECT_NEAR(second->position().x, home.x + 70, 0.01);
}

TEST_F(GuideAndTipFormsTest, APageChangeDuringASlideEndsThatSlideFirst) {
    guideRows(3);
    auto* guide = open<orv::UIFormGameGuide>("guide");
    ASSERT_NE(guide, nullptr);
    const engine::Vec2 home = guide->getHomePosition();
    click(child(guide, "bt3"));
    // 0.1 seconds is less than the 0.25 a slide needs, so the second click lands in mid-movement.
    frames().advance(0.1);
    click(child(guide, "bt3"));  // while page 1 still slides in
    EXPECT_EQ(guide->getPageIndex(), 2);
    frames().advance(0.6);
    // Fetched only now, because two page changes have swapped the boxes. The visible icon must be
    // fully opaque and at home, with no offset or half fade left from the interrupted slide.
    cc::UIAniBox* shownIcon = guide->getCurrentIcon();
    ASSERT_NE(shownIcon, nullptr);
    EXPECT_EQ(artOf(shownIcon), 2);
    EXPECT_EQ(shownIcon->opacity(), 255);
    EXPECT_NEAR(shownIcon->position().x, home.x, 0.01);
    EXPECT_EQ(guide->getIncomingIcon()->opacity(), 0);
}

TEST_F(GuideAndTipFormsTest, AGuideWithoutRowsShowsNothingAndTurnsItsArrowsOff) {
    prepare();
    auto* guide = open<orv::UIFormGameGuide>("guide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getIncomingIcon(), nullptr);
    for (const char* name : {"tb1", "tb3", "tb4", "bt2", "bt3"})
        EXPECT_FALSE(child(guide, name)->isVisible()) << name;
    // With touch off, click reports false and the page index stays at 0, so neither arrow tries to
    // wrap around an empty list.
    for (const char* arrow : {"bt2", "bt3"}) {
        EXPECT_FALSE(child(guide, arrow)->isTouchEnable()) << arrow;
        EXPECT_FALSE(click(child(guide, arrow))) << arrow;
    }
    EXPECT_EQ(guide->getPageIndex(), 0);
}

}  // namespace

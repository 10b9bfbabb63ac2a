/*
 * Tests the bars at three levels: the loading bar widget alone, the game's progress bar built from
 * layout text, and the framework's progress bar for the same control type. Which class a layout
 * line becomes depends on the creator registered when its form pops up. A percent set without the
 * immediate flag moves the base at once, while the track behind it covers the distance in equal
 * steps, one per frame. The expected numbers therefore follow from the start, the target and the
 * step count in the layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/ui/LoadingBarExtend.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UIProgressBar.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"

namespace {

// hp: trailing bar, 20 steps, starts at 80; ring: radial timers with a 10-step trail; now: a trail
// of 0 steps; plain: no trail; fw: the framework bar with a 10-frame track.
const std::string kBars = std::string(uitest::kControlTypes) + R"(
form p
  hp    UIProgressBar rect 100 100 100 20 values 0 -1 -1 ui/bar.png 80 0xFFFF0000 0 0 0 1 ui/track.png 0x80FFFFFF 20 0 0 0 0 0
  ring  UIProgressBar rect 100 200 64 64 anim ui_a 0 -1 values 0 -1 -1 ui/ring.png 50 0xFFFFFFFF 1 0 0 1 "" 0xFFFFFFFF 10 1 1 0 0 0
  now   UIProgressBar rect 100 300 100 20 values 0 -1 -1 ui/bar.png 10 0xFFFFFFFF 0 0 0 1 ui/track.png 0xFFFFFFFF 0 0 0 0 0 0
  plain UIProgressBar rect 100 400 100 20 values 0 -1 -1 ui/bar.png 0 0xFFFFFFFF 1 0 0 0 "" 0 0 0 0 0 0 0
form fw
  track UIProgressBar rect 100 100 100 20 values 0 -1 -1 ui/bar.png 0 0 0 0 0 0 ui/track.png 0 10
)";

// Gives null when the bar draws through something other than a plain sprite; the nine-slice check
// below uses that null as its proof.
engine::Sprite* plainRenderer(cc::LoadingBarExtend* bar) {
    return dynamic_cast<engine::Sprite*>(bar->barRenderer());
}

// The picture is 100 x 20, so 30 percent is 30 wide along the horizontal directions and 6 high
// along the vertical ones.
class LoadingBarExtendTest : public uitest::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        roots().writeResource("ui/bar.png", media_writer::solidPng(100, 20, 0xFFFFFFFF));
    }
};

// Each direction pins the picture at the end it fills from: 0 left, 1 right, 2 top, 3 bottom, with
// y pointing up. Directions 1 and 3 mirror the picture, so that its own start lies at the pinned
// end.
TEST_F(LoadingBarExtendTest, EachDirectionAnchorsFlipsAndCropsItsPicture) {
    engine::Ptr<cc::LoadingBarExtend> bar(cc::LoadingBarExtend::create("ui/bar.png", 30));
    ASSERT_NE(bar.get(), nullptr);
    struct Case {
        int direction;
        engine::Vec2 anchor, at;
        bool flipX, flipY;
        engine::Size shown;
    };
    const Case cases[] = {
        {0, {0, 0.5f}, {0, 10}, false, false, {30, 20}},
        {1, {1, 0.5f}, {100, 10}, true, false, {30, 20}},
        {2, {0.5f, 1}, {50, 20}, false, false, {100, 6}},
        {3, {0.5f, 0}, {50, 0}, false, true, {100, 6}},
    };
    for (const Case& c : cases) {
        // The same bar goes through all directions, so each case also shows that the anchor, flip
        // and crop of the one before are undone and that the 30 percent survives.
        bar->setDirection(c.direction);
        engine::Sprite* sprite = plainRenderer(bar.get());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->anchor(), c.anchor) << c.direction;
        EXPECT_EQ(sprite->position(), c.at) << c.direction;
        EXPECT_EQ(sprite->isFlippedX(), c.flipX) << c.direction;
        EXPECT_EQ(sprite->isFlippedY(), c.flipY) << c.direction;
        // 30 % kept from the new end.
        EXPECT_NEAR(sprite->textureRect().size.width, c.shown.width, 1e-3) << c.direction;
        EXPECT_NEAR(sprite->textureRect().size.height, c.shown.height, 1e-3) << c.direction;
        EXPECT_FLOAT_EQ(bar->percent(), 30) << c.direction;
    }
    // Nine-slice: the picture stretches along the direction, never flipped.
    bar->setScale9Enabled(true);
    // The loop left the bar in direction 3, so the slice keeps the full width of 100 and its
    // height is 30 percent of 20, which is 6.
    auto* slice = dynamic_cast<engine::NineSlice*>(bar->barRenderer());
    ASSERT_NE(slice, nullptr);
    EXPECT_NEAR(slice->preferredSize().width, 100, 1e-3);
    EXPECT_NEAR(slice->preferredSize().height, 6, 1e-3);
    EXPECT_FALSE(plainRenderer(bar.get()));
    // Back to a horizontal direction: the slice fetched above now has to measure 30 x 20, so the
    // height returns to full as the width shrinks.
    bar->setDirection(1);
    EXPECT_NEAR(slice->preferredSize().width, 30, 1e-3);
    EXPECT_NEAR(slice->preferredSize().height, 20, 1e-3);
}

TEST_F(LoadingBarExtendTest, PercentIsClampedAndSizedBarsScaleThePicture) {
    engine::Ptr<cc::LoadingBarExtend> bar(cc::LoadingBarExtend::create("ui/bar.png", 30));
    struct Case {
        float set, stored, width;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a clamp made of
    // plain comparisons would let it through. It has to end as 0.
    for (const Case& c : {Case{-5, 0, 0}, Case{150, 100, 100}, Case{std::nanf(""), 0, 0}, Case{42, 42, 42}}) {
        bar->setPercent(c.set);
        EXPECT_FLOAT_EQ(bar->percent(), c.stored) << c.set;
        EXPECT_NEAR(plainRenderer(bar.get())->textureRect().size.width, c.width, 1e-3) << c.set;
    }
    bar->ignoreContentAdaptWithSize(false);
    // The picture is scaled to the given size, whatever the percent: 200 / 100 gives 2 across and
    // 10 / 20 gives 0.5 down.
    bar->setContentSize({200, 10});
    EXPECT_FLOAT_EQ(bar->getTotalLength(), 200);
    EXPECT_FLOAT_EQ(plainRenderer(bar.get())->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(plainRenderer(bar.get())->scaleY(), 0.5f);
    bar->setOpacity(77);
    EXPECT_EQ(bar->getOpacity(), 77);
    EXPECT_EQ(cc::LoadingBarExtend::create()->getOpacity(), 255);  // no picture
}

class LocalProgressBarTest : public uitest::ControlTest {
protected:
    // Pictures, layout and the game's creators must all be in place before popUp, because the
    // controls are built there by whichever creator is registered at that moment.
    void SetUp() override {
        ControlTest::SetUp();
        roots().writeResource("ui/bar.png", media_writer::solidPng(100, 20, 0xFFFFFFFF));
        roots().writeResource("ui/track.png", media_writer::solidPng(100, 20, 0xFFFFFFFF));
        roots().writeResource("ui/ring.png", media_writer::solidPng(64, 64, 0xFFFFFFFF));
        loadLayout(kBars);
        orv::RuntimeConfigManager::getInstance()->registerCustomizeUI();
        form = popUp("p");
    }

    orv::LocalProgressBar* bar(const char* name) {
        auto* found = child<orv::LocalProgressBar>(form, name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A bar draws its base either with a radial timer or with a loading bar, so the mode decides
    // which object can be asked for the percent.
    static float basePercent(orv::LocalProgressBar* bar) {
        if (bar->isTimerMode()) return bar->getBaseTimer()->percentage();
        return bar->getBaseLoadingBar()->percent();
    }

    cc::UIBase* form = nullptr;
};

TEST_F(LocalProgressBarTest, CreationTakesTheEditorValues) {
    orv::LocalProgressBar* hp = bar("hp");
    EXPECT_FLOAT_EQ(hp->getPercent(), 80);
    EXPECT_FLOAT_EQ(basePercent(hp), 80);
    EXPECT_FLOAT_EQ(hp->getTrackPercent(), 80);  // the first percent is immediate
    // The layout colour 0xFFFF0000 has alpha in its top byte, then red, green and blue. In the
    // same way the track's 0x80FFFFFF gives the opacity 0x80 checked next.
    EXPECT_EQ(hp->getBaseLoadingBar()->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(hp->getTrackLoadingBar()->getOpacity(), 0x80);
    // A negative z draws the track behind the base, so it shows just where it reaches beyond it.
    // The ring's animation, at -2, lies deeper still.
    EXPECT_EQ(hp->getTrackLoadingBar()->z(), -1);
    EXPECT_EQ(hp->getTrailingSteps(), 20);
    // A bar starting at 0 shows 0, not the widget's full default.
    orv::LocalProgressBar* plain = bar("plain");
    EXPECT_FLOAT_EQ(basePercent(plain), 0);
    EXPECT_EQ(plain->getTrackBar(), nullptr);
    // Radial timers, the animation behind them.
    orv::LocalProgressBar* ring = bar("ring");
    ASSERT_TRUE(ring->isTimerMode());
    EXPECT_FLOAT_EQ(basePercent(ring), 50);
    EXPECT_TRUE(ring->getBaseTimer()->isReverseDirection());  // direction 1
    ASSERT_NE(ring->getAniPlayer(), nullptr);
    EXPECT_EQ(ring->getAniPlayer()->z(), -2);
}

// The way from 80 to 40 over 20 steps is 2 a frame: 78 after the first, 42 after the 19th and 40
// after the 20th. One extra frame is recorded to see that the track stops there.
TEST_F(LocalProgressBarTest, TheTrailingBarFollowsOverItsSteps) {
    orv::LocalProgressBar* hp = bar("hp");
    hp->setPercent(40, false);
    EXPECT_FLOAT_EQ(basePercent(hp), 40);  // the base jumps
    std::vector<float> trail;
    for (int i = 0; i < 21; ++i) {
        frames().step();
        trail.push_back(hp->getTrackPercent());
    }
    EXPECT_FLOAT_EQ(trail[0], 78);
    EXPECT_FLOAT_EQ(trail[1], 76);
    EXPECT_FLOAT_EQ(trail[18], 42);
    EXPECT_FLOAT_EQ(trail[19], 40);  // the 20th frame lands on the percent
    EXPECT_FLOAT_EQ(trail[20], 40);

    // Above 100: stored as given, drawn full.
    hp->setPercent(150, false);
    // The stored percent and the drawn one differ here: getPercent still gives 150, while the base
    // and the track's target are limited to 100.
    EXPECT_FLOAT_EQ(hp->getPercent(), 150);
    EXPECT_FLOAT_EQ(basePercent(hp), 100);
    frames().steps(20);
    EXPECT_FLOAT_EQ(hp->getTrackPercent(), 100);
    // The same percent again starts nothing.
    hp->setPercent(150, false);
    // No new run of 20 frames may begin, since the percent has not changed and the track has
    // arrived.
    EXPECT_EQ(hp->getFramesLeft(), 0);
    // Immediate: both at once.
    hp->setPercent(10, true);
    EXPECT_FLOAT_EQ(hp->getTrackPercent(), 10);
}

// The overload with a maximum shows value / maximum as a percent: 3 of 4 is 75, and 8 of 4 would
// be 200 but is drawn as 100. A maximum of zero or below, or NaN on either side, shows 0. The last
// case, 1 of 4, shows that the bar still works after the NaN ones.
TEST_F(LocalProgressBarTest, ValueOfMaximumAndItsBrokenCases) {
    orv::LocalProgressBar* plain = bar("plain");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value, maximum, shown;
    };
    const Case cases[] = {
        {3, 4, 75}, {8, 4, 100}, {5, 0, 0}, {5, -2, 0}, {nan, 10, 0}, {5, nan, 0}, {1, 4, 25},
    };
    for (const Case& c : cases) {
        plain->setPercent(c.value, c.maximum, true);
        EXPECT_FLOAT_EQ(basePercent(plain), c.shown) << c.value << " of " << c.maximum;
        // The stored percent is checked apart from the drawn one, because it is not limited to 100
        // and a NaN or infinity could stay in it unseen.
        EXPECT_TRUE(std::isfinite(plain->getPercent()));
    }
}

// The ring goes from 50 to 100 in 10 steps of 5, so it stands at 95 after nine frames and reaches
// 100 on the tenth.
TEST_F(LocalProgressBarTest, TimersReachTheTargetOnTheLastStepAndZeroStepsMoveAtOnce) {
    orv::LocalProgressBar* ring = bar("ring");
    ring->setPercent(100, false);
    frames().steps(9);
    EXPECT_FLOAT_EQ(ring->getTrackPercent(), 95);
    frames().step();
    EXPECT_FLOAT_EQ(ring->getTrackPercent(), 100);

    orv::LocalProgressBar* now = bar("now");
    now->setPercent(60, false);
    // No frame has been stepped since setPercent: with 0 steps the track has to arrive within the
    // call itself.
    EXPECT_FLOAT_EQ(now->getTrackPercent(), 60);
}

// The refresh function and the trailing movement share one per-frame update. The first five calls
// come while the track is at rest, so the update does not depend on a movement.
TEST_F(LocalProgressBarTest, RefreshFunctionRunsEveryFrameUntilCleared) {
    orv::LocalProgressBar* hp = bar("hp");
    int calls = 0;
    hp->setRefreshFunc([&](orv::LocalProgressBar* self) {
        EXPECT_EQ(self, hp);
        ++calls;
    });
    frames().steps(5);
    EXPECT_EQ(calls, 5);
    // From 80 to 0 in 20 steps is 4 a frame, so the track is at 72 after two frames, when the
    // function is cleared. It stays there until a new function, even an empty one, starts the
    // update again; the 18 steps left then fit into the 20 frames.
    hp->setPercent(0, false);
    frames().steps(2);
    hp->setRefreshFunc(nullptr);  // also stops the trailing movement
    const float stalled = hp->getTrackPercent();
    frames().steps(10);
    EXPECT_EQ(calls, 7);
    EXPECT_FLOAT_EQ(hp->getTrackPercent(), stalled);
    hp->setRefreshFunc([](orv::LocalProgressBar*) {});
    frames().steps(20);
    EXPECT_FLOAT_EQ(hp->getTrackPercent(), 0);
}

// The direction comes from the third value after the picture name in plain's layout line, which is
// 1. A percent of 25 leaves 25 of the picture's 100 pixels.
TEST_F(LocalProgressBarTest, DirectionOneFillsFromTheRightMirrored) {
    orv::LocalProgressBar* plain = bar("plain");
    plain->setPercent(25, true);
    engine::Sprite* sprite = plainRenderer(plain->getBaseLoadingBar());
    EXPECT_EQ(plain->getDirection(), 1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->anchor(), engine::Vec2(1, 0.5f));
    EXPECT_NEAR(sprite->textureRect().size.width, 25, 1e-3);
    // The bars take the control's opacity.
    plain->setOpacity(128);
    EXPECT_EQ(sprite->displayedOpacity(), 128);
}

TEST_F(LocalProgressBarTest, TheFrameworkBarIsBuiltWithoutTheGamesRegistration) {
    EXPECT_NE(child<orv::LocalProgressBar>(form, "hp"), nullptr);
    // Type 4 gets the framework's creator back, but form p is already open and keeps the bars it
    // was built with. The new creator takes effect for the form popped up next.
    ui()->registerUIControlCreateFunc(4, cc::defaultControlCreator(4));
    cc::UIBase* fwForm = popUp("fw");
    auto* fw = child<cc::UIProgressBar>(fwForm, "track");
    ASSERT_NE(fw, nullptr);
    // A 10-frame track falling from 80 to 50: 77 on the first frame, 50 on the tenth.
    fw->setPercent(80, true);
    // The immediate call before this one puts the track at 80 as well; without it the track would
    // start from the layout's 0 and rise. The fall of 30 over 10 frames is 3 a frame.
    fw->setPercent(50, false);
    EXPECT_FLOAT_EQ(fw->getPercent(), 50);
    frames().step();
    EXPECT_FLOAT_EQ(fw->getTrackPercent(), 77);
    frames().steps(9);
    EXPECT_FLOAT_EQ(fw->getTrackPercent(), 50);
    int callbacks = 0;
    fw->setUpdateCallback([&](cc::UIProgressBar*) { ++callbacks; });
    frames().steps(3);
    // The track has already arrived, so the callback runs on frames without movement too.
    EXPECT_EQ(callbacks, 3);
}

}  // namespace

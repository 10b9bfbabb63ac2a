/*
 * Checks a progress bar that shows its percentage either by cropping a sprite's texture rectangle
 * or by resizing a nine-slice. The fixture writes one picture of 200 x 20, and the expected widths
 * and scales follow from that size. The tests change the percentage, direction, size or picture,
 * then read the current renderer through a cast, since the bar swaps its renderer type when
 * nine-slice drawing is turned on. The last test derives from the bar to show that its update step
 * can be replaced.
 */
#include "engine/widgets/fill_bar.h"

#include <gtest/gtest.h>

#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::FillBar;
using ui::FillDirection;

class FillBars : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the resource is written through the harness it
        // provides.
        EngineTest::SetUp();
        roots().writeResource("ui/bar.png", media_writer::solidPng(200, 20, 0x00ff00ff));
    }
};

struct PercentCase {
    float set;
    float stored;
    float shownWidth;
};

class FillBarPercents : public FillBars, public ::testing::WithParamInterface<PercentCase> {};

// The shown width is the stored percentage of the 200-wide picture: 30 gives 60. Values outside 0
// to 100 are stored clamped, and NaN is stored as 0, which std::clamp alone would not do.
TEST_P(FillBarPercents, PlainBarCropsItsPicture) {
    FillBar* bar = FillBar::create("ui/bar.png");
    ASSERT_NE(bar, nullptr);
    bar->setPercent(GetParam().set);
    EXPECT_FLOAT_EQ(bar->percent(), GetParam().stored);
    auto* sprite = dynamic_cast<Sprite*>(bar->barRenderer());
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->textureRect().size.width, GetParam().shownWidth);
    EXPECT_FLOAT_EQ(sprite->textureRect().origin.x, 0);
    EXPECT_FLOAT_EQ(sprite->textureRect().size.height, 20);
}

INSTANTIATE_TEST_SUITE_P(Table, FillBarPercents,
                         ::testing::Values(PercentCase{30, 30, 60}, PercentCase{100, 100, 200},
                                           PercentCase{-5, 0, 0}, PercentCase{150, 100, 200},
                                           PercentCase{NAN, 0, 0}));

TEST_F(FillBars, FollowsItsPictureAndFillsFromEitherEnd) {
    FillBar* bar = FillBar::create("ui/bar.png", 30);
    EXPECT_EQ(bar->contentSize(), Size(200, 20));
    auto* sprite = dynamic_cast<Sprite*>(bar->barRenderer());
    EXPECT_EQ(sprite->anchor(), Vec2(0, 0.5f));
    EXPECT_EQ(sprite->position(), Vec2(0, 10));
    EXPECT_FALSE(sprite->isFlippedX());
    // Filling from the right moves the anchor and position to the right end and flips the sprite.
    // The crop still starts at texture x 0, so the flip puts that edge of the picture at the
    // right.
    bar->setDirection(FillDirection::Right);
    EXPECT_EQ(sprite->anchor(), Vec2(1, 0.5f));
    EXPECT_EQ(sprite->position(), Vec2(200, 10));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FLOAT_EQ(sprite->textureRect().size.width, 60);  // still 30 %, from the other end
}

TEST_F(FillBars, SizedBarScalesItsSpriteOrStretchesItsNineSlice) {
    FillBar* bar = FillBar::create("ui/bar.png", 50);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize({400, 30});
    stage()->add(bar);
    frames().step();
    auto* sprite = dynamic_cast<Sprite*>(bar->barRenderer());
    // The scale compares the bar with the whole picture, not the cropped part: 400 / 200 = 2 and
    // 30 / 20 = 1.5, even at 50 %.
    EXPECT_FLOAT_EQ(sprite->scaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 1.5f);
    bar->setScale9Enabled(true);
    bar->setCapInsets({5, 5, 190, 10});
    frames().step();
    // Fetched again because the renderer is now a nine-slice, so the sprite pointer above no
    // longer stands for what the bar draws.
    auto* nine = dynamic_cast<NineSlice*>(bar->barRenderer());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->preferredSize(), Size(200, 30));  // 50 % of 400
    bar->setPercent(75);
    EXPECT_EQ(nine->preferredSize(), Size(300, 30));
    EXPECT_EQ(draws().commandsOf("nine-slice").size(), 1u);
    EXPECT_TRUE(draws().commandsOf("sprite").empty());
}

TEST_F(FillBars, MissingPictureKeepsTheOldOneAndClones) {
    FillBar* bar = FillBar::create("ui/bar.png", 40);
    EXPECT_FALSE(bar->loadTexture("ui/none.png"));
    EXPECT_EQ(bar->textureFile(), "ui/bar.png");
    EXPECT_TRUE(logs().contains("widget: no picture ui/none.png"));
    auto* copy = dynamic_cast<FillBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->percent(), 40);
    EXPECT_EQ(copy->textureFile(), "ui/bar.png");
    EXPECT_FLOAT_EQ(dynamic_cast<Sprite*>(copy->barRenderer())->textureRect().size.width, 80);
}

// A bar built on this one reaches the internals and its own update runs on every change.
TEST_F(FillBars, SubclassesSeeTheInternals) {
    // The texture check matters because an update can be called for before a picture is loaded.
    // This version uses the percentage itself as the height of the crop, so 12 shows 12 rows of
    // the picture.
    struct Vertical : FillBar {
        int updates = 0;
        void updateProgressBar() override {
            ++updates;
            if (hasTexture_)
                sprite_->setTextureRect(Rect(textureRect_.origin, Size(textureSize_.width, percent_)));
        }
    };
    auto* bar = engine::create<Vertical>();
    bar->loadTexture("ui/bar.png");
    // Loading the picture may already have run updates, so only the difference from here on is
    // compared.
    const int before = bar->updates;
    bar->setPercent(12);
    EXPECT_EQ(bar->updates, before + 1);
    EXPECT_FLOAT_EQ(dynamic_cast<Sprite*>(bar->barRenderer())->textureRect().size.height, 12);
    // Setting the value it already has must not run the update again.
    bar->setPercent(12);
    EXPECT_EQ(bar->updates, before + 1);
}

}  // namespace
}  // namespace engine::test

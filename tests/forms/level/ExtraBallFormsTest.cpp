// The extra-ball offers: the ten-shot offer's price and live coin count, the video offer's one look
// at the video's readiness, and the three-ball confirmation's buttons.
#include <gtest/gtest.h>

#include "LevelFormsFixture.h"
#include "forms/level/UIFormAdd10Balls.h"
#include "forms/level/UIFormAdd3Balls.h"
#include "forms/level/UIFormAddBalls.h"

namespace {

// Opens three offer forms by name, reads their labels and visible elements, and clicks their
// buttons to see that the caller's callbacks run. Coins and the ad's readiness are set on the
// player and the stub SDK, and the order matters: the video offer takes its look at the ad while
// it is being opened.
class ExtraBallFormsTest : public leveltest::LevelFormsFixture {
protected:
    void SetUp() override {
        LevelFormsFixture::SetUp();
        prepare();
    }
};

TEST_F(ExtraBallFormsTest, TheTenShotOfferShowsThePriceAndFollowsTheCoins) {
    player().setGolds(120);
    auto* offer = open<orv::UIFormAdd10Balls>("+10balls");
    ASSERT_NE(offer, nullptr);
    offer->initPrice(60);
    EXPECT_EQ(text(offer, "tb2"), "60");
    EXPECT_EQ(text(offer, "tb5"), "120");

    player().setGolds(45);
    // The open form gets the new count through the named refresh; the label is read after one more
    // frame.
    ui()->callUIRefreshFunctionsWithName("RefreshGolds", true);
    frames().step();
    EXPECT_EQ(text(offer, "tb5"), "45");

    int bought = 0;
    offer->setYesButtonEndCallback([&](cc::UIBase*) { ++bought; });
    EXPECT_TRUE(click(child(offer, "bt3")));
    EXPECT_EQ(bought, 1);
}

TEST_F(ExtraBallFormsTest, TheVideoOfferLooksOnceWhetherAVideoIsReady) {
    auto* offer = open<orv::UIFormAdd3Balls>("+3balls");
    ASSERT_NE(offer, nullptr);
    // or7 stands in for the button bt3 when no video is ready, and no show is tracked.
    EXPECT_EQ(looks(offer, {"bt3", "or7"}), "or7");
    EXPECT_EQ(sdk->eventCount("revival_levelin_video_show"), 0);

    // A video that becomes ready later changes nothing.
    sdk->rewardAdReady = true;
    frames().steps(120);
    EXPECT_EQ(looks(offer, {"bt3", "or7"}), "or7");
}

TEST_F(ExtraBallFormsTest, WithAReadyVideoTheOfferShowsItsButtonAndTracksTheShow) {
    // This has to come before open, since readiness that arrives later leaves bt3 hidden.
    sdk->rewardAdReady = true;
    auto* offer = open<orv::UIFormAdd3Balls>("+3balls");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(looks(offer, {"bt3", "or7"}), "bt3");
    EXPECT_EQ(sdk->eventCount("revival_levelin_video_show"), 1);
    int pressed = 0;
    offer->setYesButtonEndCallback([&](cc::UIBase*) { ++pressed; });
    EXPECT_TRUE(click(child(offer, "bt3")));
    EXPECT_EQ(pressed, 1);
}

TEST_F(ExtraBallFormsTest, TheThreeBallConfirmationHandsBothButtonsToTheCaller) {
    auto* confirm = open<orv::UIFormAddBalls>("addballs");
    ASSERT_NE(confirm, nullptr);
    std::string pressed;
    confirm->setConfirmButtonEndCallback([&](cc::UIBase*) { pressed += "yes "; });
    confirm->setCancelButtonEndCallback([&](cc::UIBase*) { pressed += "no"; });
    EXPECT_TRUE(click(child(confirm, "bt1")));
    EXPECT_TRUE(click(child(confirm, "bt2")));
    // The joined text proves that each button reached its own callback once, in click order.
    EXPECT_EQ(pressed, "yes no");
}

}  // namespace

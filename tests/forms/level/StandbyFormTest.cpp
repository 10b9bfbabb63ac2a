// The pre-level form: what it shows for a level, its prop boxes with the on-the-spot shop, its video
// reward and the challenge flag it leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "LevelFlowFixture.h"
#include "forms/level/UIFormItemshop.h"
#include "forms/level/UIFormStandby.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/SettingsKeys.h"

namespace {

using levelflowtest::LevelFlowFixture;

class StandbyFormTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        setUpScene();
    }
    orv::UIFormStandby* open(int level, const std::string& date = "") {
        auto* standby = dynamic_cast<orv::UIFormStandby*>(ui()->popUpFormByName("standby", false));
        if (standby) standby->initWithLevelId(level, date);
        frames().steps(2);
        return standby;
    }
    // A tap through the view, so that a check box flips after its callback as it does for a finger.
    void tap(cc::UIBase* form, const std::string& element) {
        cc::UIBase* e = child(form, element);
        ASSERT_NE(e, nullptr) << element;
        const engine::Rect rect = e->getTouchRectInWorldTransform();
        input().tap({rect.midX(), rect.midY()});
        frames().steps(12);
    }
    static bool checked(cc::UIBase* form, const std::string& element) {
        auto* box = dynamic_cast<orv::LocalCheckBox*>(child(form, element));
        return box && box->isChecked();
    }
    bool gameStarted() { return hud() != nullptr; }
    // Level 1's form with prop 6 sold out and the coins (item 0) for its shop.
    orv::UIFormStandby* openWithoutExtraShots(int coins) {
        player().setItem(6, 0);
        player().setItem(0, coins);
        return open(1);
    }
    // Both prop boxes tapped: prop 6's "bt3", then prop 4's "bt4".
    void tapBothBoxes(cc::UIBase* form) {
        tap(form, "bt3");
        tap(form, "bt4");
    }
};

TEST_F(StandbyFormTest, ANormalLevelShowsItsBestStarsAndTitle) {
    player().setUserStar(4, 2);
    orv::UIFormStandby* form = open(4);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form, "tb2"), "Level 4");
    EXPECT_TRUE(shown(form, "or4"));
    EXPECT_TRUE(shown(form, "or5"));
    EXPECT_FALSE(shown(form, "or6"));
    EXPECT_TRUE(shown(form, "or45"));
    EXPECT_FALSE(shown(form, "or46"));
    // No video pair is offered: the single layout with the start button of difficulty 0.
    EXPECT_TRUE(shown(form, "or15"));
    EXPECT_FALSE(shown(form, "or24"));
    EXPECT_EQ(form->getStartButton(), child(form, "bt5"));
}

TEST_F(StandbyFormTest, AnEmptyPropBoxStaysUncheckedAndSellsThreeThatTickIt) {
    orv::UIFormStandby* form = openWithoutExtraShots(1000);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(shown(form, "or11"));
    tap(form, "bt3");
    EXPECT_FALSE(checked(form, "bt3"));
    auto* shop = topPopUp<orv::UIFormItemshop>("itemshop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, "tb5"), "300");
    ASSERT_TRUE(click(child(shop, "bt1")));
    EXPECT_EQ(player().getGolds(), 700);
    EXPECT_EQ(player().getUserPropNumber(6), 3);
    EXPECT_EQ(form->getStock6(), 3);
    EXPECT_TRUE(checked(form, "bt3"));
    EXPECT_EQ(text(form, "tb4"), "3");
    EXPECT_FALSE(shown(form, "or11"));
}

TEST_F(StandbyFormTest, ASecondTapOnTheShopsBuyButtonChargesOnce) {
    orv::UIFormStandby* form = openWithoutExtraShots(1000);
    ASSERT_NE(form, nullptr);
    tap(form, "bt3");
    auto* shop = topPopUp<orv::UIFormItemshop>("itemshop");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(click(child(shop, "bt1")));
    ASSERT_TRUE(click(child(shop, "bt1")));
    EXPECT_EQ(player().getGolds(), 700);
    EXPECT_EQ(player().getUserPropNumber(6), 3);
    EXPECT_EQ(form->getStock6(), 3);
}

// The start takes the ticked props once: a second touch-end, or the video reward after it, takes
// nothing more.
TEST_F(StandbyFormTest, ASecondStartTakesNoFurtherProps) {
    player().setItem(6, 2);
    player().setItem(4, 2);
    orv::UIFormStandby* form = open(2);
    ASSERT_NE(form, nullptr);
    tapBothBoxes(form);
    ASSERT_TRUE(click(form->getStartButton()));
    EXPECT_FALSE(form->isTouchEnable());
    ASSERT_TRUE(click(form->getStartButton()));
    ui()->callUIRefreshFunctionsWithName("PrevPropVideoReward", false);
    EXPECT_EQ(player().getUserPropNumber(6), 1);
    EXPECT_EQ(player().getUserPropNumber(4), 1);
}

TEST_F(StandbyFormTest, StartingWithBothBoxesTakesOneOfEachAndEntersTheLevel) {
    player().setItem(6, 2);
    player().setItem(4, 1);
    orv::UIFormStandby* form = open(2);
    ASSERT_NE(form, nullptr);
    tapBothBoxes(form);
    EXPECT_TRUE(checked(form, "bt3"));
    EXPECT_TRUE(checked(form, "bt4"));
    ASSERT_TRUE(click(form->getStartButton()));
    EXPECT_TRUE(form->isStarted());
    EXPECT_EQ(player().getUserPropNumber(6), 1);
    EXPECT_EQ(player().getUserPropNumber(4), 0);
    // The form's own counts stay as shown.
    EXPECT_EQ(form->getStock6(), 2);
    frames().step();
    ASSERT_TRUE(gameStarted());
    EXPECT_EQ(game().currentLevel, 2);
    // The play layer took both flags at its start.
    EXPECT_FALSE(game().preLevelExtraShots);
    EXPECT_FALSE(game().preLevelLightning);
    EXPECT_EQ(hud()->preLevelPropsUsed, 2);
}

// A video reward that finds neither video button counts the video, but enters nothing and leaves
// the form not started.
TEST_F(StandbyFormTest, AVideoRewardWithoutItsButtonCountsTheVideoButStartsNothing) {
    orv::UIFormStandby* form = open(1);
    ASSERT_NE(form, nullptr);
    ui()->callUIRefreshFunctionsWithName("PrevPropVideoReward", false);
    frames().step();
    EXPECT_EQ(player().awardVideoADTimes, 1);
    EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_AwardVideoADTimes), 1);
    EXPECT_FALSE(form->isStarted());
    EXPECT_FALSE(gameStarted());
    EXPECT_TRUE(game().videoProps.empty());
}

TEST_F(StandbyFormTest, AChallengeClosedWithoutStartingIsNoLongerPlayed) {
    ChallengeSystem::getInstance()->isChallengeLevel = true;
    ChallengeSystem::getInstance()->selectedLevel = 3;
    orv::UIFormStandby* form = open(3, "2026-12-03");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form, "tb2"), "2026-12-03");
    EXPECT_TRUE(shown(form, "or46"));
    EXPECT_FALSE(shown(form, "or45"));
    form->runOutAction();
    frames().advance(1.0);
    EXPECT_FALSE(ChallengeSystem::getInstance()->isChallengeLevel);
}

TEST_F(StandbyFormTest, AStartedChallengeKeepsItsFlag) {
    ChallengeSystem::getInstance()->isChallengeLevel = true;
    ChallengeSystem::getInstance()->selectedLevel = 2;
    orv::UIFormStandby* form = open(2, "2026-12-02");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(click(form->getStartButton()));
    frames().step();
    EXPECT_TRUE(gameStarted());
    EXPECT_TRUE(ChallengeSystem::getInstance()->isChallengeLevel);
    // A challenge level is known to the challenge system; the game data's level is not touched.
    EXPECT_EQ(game().currentLevel, 1);
}

// Without a boost row for the lightning prop its empty box opens no shop.
TEST_F(StandbyFormTest, APropWithoutABoostRowOpensNoShop) {
    loadTables(
        {{4,
          R"(  fields name:text icon:pair caption:text f3:int f4:int item:int f6:int price:int f8:pair shopIcon:pair
  row "n6" -1,-1 "Five shots" 0 0 6 0 300 -1,-1 4,6)"}});
    player().setItem(4, 0);
    orv::UIFormStandby* form = open(1);
    ASSERT_NE(form, nullptr);
    tap(form, "bt4");
    EXPECT_EQ(topPopUp("itemshop"), nullptr);
    EXPECT_FALSE(checked(form, "bt4"));
}

}  // namespace

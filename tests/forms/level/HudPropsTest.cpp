// The HUD's props as the player meets them: stock loaded and given back, the item shop, the level-start
// rewards, and the pop-ups that cannot be built.
#include <gtest/gtest.h>

#include <string>

#include "LevelFlowFixture.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/files.h"
#include "forms/level/UIFormItemshop.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "player/SettingsKeys.h"

namespace {

using levelflowtest::LevelFlowFixture;
using Hud = orv::UIFormGame;

class HudPropsTest : public LevelFlowFixture {
protected:
    Hud* startGame() {
        Hud* form = openGame();
        if (form) finishEnterAnimation();
        return form;
    }
    bool tap(Hud* form, const char* element) { return click(child(form, element)); }
    // The level started with no bomb in stock (item 1) and the coins (item 0) for its shop.
    Hud* startWithoutBombs(int coins) {
        player().setItem(1, 0);
        player().setItem(0, coins);
        return startGame();
    }
};

// A loaded stock bomb or fire ball that is never shot is not spent: the restart's reset and the
// stock's write-back both give it back.
TEST_F(HudPropsTest, AnUnfiredStockPropGoesBackToTheStock) {
    player().setItem(1, 2);
    player().setItem(2, 1);
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tap(form, "or11"));
    EXPECT_EQ(form->getSelectedProps(), unsigned(Hud::PROP_BOMB));
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 1);
    // Selecting the fire ball gives the bomb back first.
    ASSERT_TRUE(tap(form, "or14"));
    EXPECT_EQ(form->getSelectedProps(), unsigned(Hud::PROP_FIRE_BALL));
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 2);
    EXPECT_EQ(form->getStock(Hud::SlotFireBall), 0);

    form->saveData();
    EXPECT_EQ(player().getUserPropNumber(2), 1);
    EXPECT_EQ(player().getUserPropNumber(1), 2);
    form->resetFuncButton();
    EXPECT_EQ(form->getSelectedProps(), 0u);
    EXPECT_EQ(form->getStock(Hud::SlotFireBall), 1);
    form->saveData();
    EXPECT_EQ(player().getUserPropNumber(2), 1);
    // A later broadcast finds nothing new to add.
    ui()->callUIRefreshFunctionsWithName("RefreshProp", false);
    EXPECT_EQ(form->getStock(Hud::SlotFireBall), 1);
}

// The shop's three props are the player's at once, and the broadcast of the purchase does not add
// them a second time.
TEST_F(HudPropsTest, APropBoughtInTheLevelIsStoredAtOnce) {
    Hud* form = startWithoutBombs(500);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tap(form, "or11"));
    auto* shop = topPopUp<orv::UIFormItemshop>("itemshop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, "tb5"), "200");
    ASSERT_TRUE(click(child(shop, "bt1")));
    EXPECT_EQ(player().getGolds(), 300);
    EXPECT_EQ(player().getUserPropNumber(1), 3);
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 3);
    EXPECT_EQ(form->getStockBaseline(Hud::SlotBomb), 3);
    EXPECT_EQ(text(form, "tb2"), "3");
    ui()->callUIRefreshFunctionsWithName("RefreshProp", false);
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 3);
    EXPECT_EQ(form->getAchievementReports().back(), std::make_pair(12, 200));
}

// The shop's touch goes off at the first buy: a second touch-end before it has closed buys nothing.
TEST_F(HudPropsTest, ASecondTapOnTheShopsBuyButtonChargesOnce) {
    Hud* form = startWithoutBombs(500);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tap(form, "or11"));
    auto* shop = topPopUp<orv::UIFormItemshop>("itemshop");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(click(child(shop, "bt1")));
    ASSERT_TRUE(click(child(shop, "bt1")));
    EXPECT_EQ(player().getGolds(), 300);
    EXPECT_EQ(player().getUserPropNumber(1), 3);
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 3);
}

// The in-level prop table has no row for the fire ball: its empty button opens nothing.
TEST_F(HudPropsTest, APropWithoutAShopRowOpensNoShop) {
    player().setItem(2, 0);
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tap(form, "or14"));
    EXPECT_EQ(topPopUp("itemshop"), nullptr);
    EXPECT_EQ(form->getSelectedProps(), 0u);
}

TEST_F(HudPropsTest, PropTapsAreDroppedWhileTheBlockerShows) {
    player().setItem(1, 2);
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    form->setPropTouchEnable(false);
    EXPECT_TRUE(shown(form, "or48"));
    ASSERT_TRUE(tap(form, "or11"));
    EXPECT_EQ(form->getSelectedProps(), 0u);
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 2);
}

// A pre-level video's fire ball comes when the level is ready, after its pop-up has closed.
TEST_F(HudPropsTest, AVideoPropArrivesAfterItsPopUp) {
    game().videoProps[1] = true;
    Hud* form = openGame();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isTouchEnable());
    finishEnterAnimation();
    cc::UIBase* popUp = topPopUp("ad_show");
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(form->isFreeFireBall());
    popUp->runOutAction();
    frames().advance(1.0);
    EXPECT_TRUE(form->isFreeFireBall());
    EXPECT_TRUE(shown(form, "or41"));
    EXPECT_TRUE(game().videoProps.empty());
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(HudPropsTest, AVideoPropKeyOtherThanBombOrFireBallGrantsNothingButIsUsedUp) {
    game().videoProps[5] = true;
    Hud* form = openGame();
    ASSERT_NE(form, nullptr);
    finishEnterAnimation();
    cc::UIBase* popUp = topPopUp("ad_show");
    ASSERT_NE(popUp, nullptr);
    popUp->runOutAction();
    frames().advance(1.0);
    EXPECT_FALSE(form->isFreeFireBall());
    EXPECT_FALSE(form->isFreeBomb());
    EXPECT_TRUE(game().videoProps.empty());
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(HudPropsTest, NothingIsAttachedWithoutAVideoPropOrStreak) {
    Hud* form = openGame();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isTouchEnable());
    finishEnterAnimation();
    EXPECT_EQ(topPopUp("ad_show"), nullptr);
    EXPECT_EQ(topPopUp("streakshow"), nullptr);
}

TEST_F(HudPropsTest, TipsStackUnderTheirHolderByTheCountStillShown) {
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    for (const char* name : {"add_3_balls", "add_5_balls", "add_10_balls"})
        form->runTipsEffect(name);
    std::vector<fakefx::FakeSkeleton*> made = tips();
    ASSERT_EQ(made.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        // The skeleton sits in its wrapper, which the HUD places.
        engine::Node* wrapper = made[k]->parent();
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->parent(), child(form, "or1")) << k;
        EXPECT_FLOAT_EQ(wrapper->position().y, -50.0f * static_cast<float>(k)) << k;
    }
    EXPECT_EQ(form->getTipsShown(), 3);
    frames().advance(1.2);
    EXPECT_EQ(form->getTipsShown(), 0);
    form->runTipsEffect("bomb_ready");
    EXPECT_FLOAT_EQ(tips().back()->parent()->position().y, 0.0f);
}

TEST_F(HudPropsTest, RewardShotsArriveOneByOneAndTheContinuationWaits) {
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    const int before = layer()->remainingbubble;
    bool done = false;
    form->addPropToGame({6, 7}, [&done] { done = true; });
    frames().step();
    EXPECT_EQ(text(form, "tb7"), "+8");
    frames().advance(0.35);
    EXPECT_LE(layer()->remainingbubble, before + 1);
    frames().advance(0.8);
    EXPECT_EQ(layer()->remainingbubble, before + 8);
    EXPECT_FALSE(done);
    frames().advance(0.15);
    EXPECT_TRUE(done);
}

TEST_F(HudPropsTest, AChallengeFlagOtherThanTheFormsOwnFeedsNoAchievement) {
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    const size_t reports = form->getAchievementReports().size();
    form->checkChievement(9, 100, true);
    EXPECT_EQ(form->getAchievementReports().size(), reports);
    form->checkChievement(9, 100, false);
    EXPECT_EQ(form->getAchievementReports().size(), reports + 1);
}

// Combo 3 of 6 fills the bar one percent a frame to 50; a full combo makes the free fire ball ready
// at once and plays its tip once, when the bar arrives; while it waits, the bar stays.
TEST_F(HudPropsTest, TheFireBarFillsByFramesAndAFullOneReadiesTheFireBall) {
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    const size_t tipsBefore = tipsMade();
    form->setFireEnergyBar(3, 6);
    frames().steps(20);
    EXPECT_GT(form->getFireBarShown(), 10.0f);
    EXPECT_LT(form->getFireBarShown(), 25.0f);
    frames().steps(60);
    EXPECT_FLOAT_EQ(form->getFireBarShown(), 50.0f);
    EXPECT_FALSE(form->isFreeFireBall());

    form->setFireEnergyBar(7, 6);
    EXPECT_TRUE(form->isFreeFireBall());
    EXPECT_FALSE(shown(form, "or39"));
    EXPECT_TRUE(shown(form, "or41"));
    EXPECT_EQ(tipsMade(), tipsBefore);
    frames().steps(80);
    EXPECT_FLOAT_EQ(form->getFireBarShown(), 100.0f);
    EXPECT_EQ(tipsMade(), tipsBefore + 1);
    EXPECT_EQ(actionRuns("or41", 84), 1);
    form->setFireEnergyBar(2, 6);
    frames().steps(10);
    EXPECT_FLOAT_EQ(form->getFireBarShown(), 100.0f);
    EXPECT_EQ(tipsMade(), tipsBefore + 1);
}

// Played shots straight up from the chamber, which meet (0,5) first. Level 1: a blue shot bursts
// the blue (0,4) to (0,6) and scores; the purple around them stays up, so the level goes on.
// Level 2: (0,5) carries fire; a fire ball shot straight up burns it and its fire energy flies to
// the fire-ball button.
class HudFireBarPlayTest : public HudPropsTest {
protected:
    static constexpr engine::Vec2 kChamber{360, 400};

    void SetUp() override {
        HudPropsTest::SetUp();
        const std::string head = "level\nformat 4\nstars 100 500 2000\npreset 1 1 1 1 1\nshots 20\ngrid\n";
        orv_test::loadLevels(
            roots(), 1, 0,
            head + "2 2 2 2 1 1 1 2 2 2 2\nend\n" + head + "2 2 2 2 2 2+fire 2 2 2 2 2\nend\n");
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR, true);
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/bubbles.plist"));
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/imgs.plist"));
        setUpScene();
    }
    bool readyToShoot() {
        GameLayer* l = layer();
        return l && l->stateMachine->getCurrentState() == l->stateMachine->getWaitingState() &&
               l->isTouchOn() && l->gameState == GameLayer::kPlaying;
    }
    // Straight up, then until the turn is over.
    bool shootUp() {
        if (!frames().runUntil([this] { return readyToShoot(); }, 600)) return false;
        const engine::Vec2 up = kChamber + engine::Vec2(0, 300);
        input().press(up);
        input().release(up);
        frames().step();
        return frames().runUntil([this] { return readyToShoot(); }, 1200);
    }
};

// The combo that brings the bar to exactly its maximum readies the free fire ball, and the bar
// arrives at 100 with the ready action and tip.
TEST_F(HudFireBarPlayTest, AComboReachingExactlySixReadiesTheFreeFireBall) {
    game().currentLevel = 1;
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    layer()->setCombo(5);
    EXPECT_FALSE(form->isFreeFireBall());
    const size_t tipsBefore = tipsMade();
    ASSERT_TRUE(shootUp());
    EXPECT_EQ(layer()->combo, 6);
    EXPECT_TRUE(form->isFreeFireBall());
    EXPECT_TRUE(shown(form, "or41"));
    EXPECT_FALSE(shown(form, "or39"));
    frames().steps(120);
    EXPECT_FLOAT_EQ(form->getFireBarShown(), 100.0f);
    EXPECT_EQ(actionRuns("or41", 84), 1);
    EXPECT_EQ(tipsMade(), tipsBefore + 1);
}

// With the combo at 0, a fire ball (which takes no combo of its own) burns the fire cover; the
// energy's 6 are exactly the bar's remainder and ready the free fire ball.
TEST_F(HudFireBarPlayTest, FireEnergyAddingExactlyTheRemainderReadiesTheFreeFireBall) {
    player().setItem(2, 1);
    game().currentLevel = 2;
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(tap(form, "or14"));
    ASSERT_EQ(form->getSelectedProps(), unsigned(Hud::PROP_FIRE_BALL));
    ASSERT_EQ(layer()->combo, 0);
    ASSERT_TRUE(shootUp());
    ASSERT_TRUE(frames().runUntil([this] { return layer()->combo != 0; }, 600));
    EXPECT_EQ(layer()->combo, 6);
    EXPECT_TRUE(form->isFreeFireBall());
    frames().steps(120);
    EXPECT_FLOAT_EQ(form->getFireBarShown(), 100.0f);
    EXPECT_EQ(actionRuns("or41", 84), 1);
}

// A free bomb's reminder plays at the fourth lower count after it became ready, again at an update
// that does not lower the count, and never after the countdown has wrapped.
TEST_F(HudPropsTest, AFreeBombIsRecalledAfterFourShots) {
    Hud* form = startGame();
    ASSERT_NE(form, nullptr);
    form->setBombEnergyBar(true, true);
    EXPECT_TRUE(form->isFreeBomb());
    EXPECT_EQ(actionRuns("or40", 84), 1);
    form->setBombEnergyBar(false, true);  // kept
    EXPECT_TRUE(form->isFreeBomb());
    EXPECT_EQ(actionRuns("or40", 84), 1);
    const int shots = layer()->remainingbubble;
    for (int k = 1; k <= 3; ++k)
        form->setRemainingbubbleText(shots - k, false);
    EXPECT_EQ(actionRuns("or51", 137), 0);
    form->setRemainingbubbleText(shots - 4, false);
    EXPECT_EQ(actionRuns("or51", 137), 1);
    EXPECT_TRUE(shown(form, "or49"));
    EXPECT_EQ(child(form, "or49")->children().size(), 1u);
    form->setRemainingbubbleText(shots - 4, false);
    EXPECT_EQ(actionRuns("or51", 137), 2);
    EXPECT_EQ(child(form, "or49")->children().size(), 1u);
    form->setRemainingbubbleText(shots - 5, false);
    form->setRemainingbubbleText(shots - 6, false);
    EXPECT_EQ(actionRuns("or51", 137), 2);
    EXPECT_EQ(form->getBombReminder(), -2);
}

// A HUD whose layout has no "ad_show": the video prop's pop-up counts as closed at once.
class HudWithoutPopUpsTest : public HudPropsTest {
protected:
    std::string layoutForms() const override {
        std::string forms = levelflowtest::kLevelForms;
        const size_t at = forms.find("form ad_show");
        forms.erase(at, forms.find("form streakshow") - at);
        return forms;
    }
};

TEST_F(HudWithoutPopUpsTest, AnUnbuildablePopUpLetsTheRewardAndTheTouchGoOn) {
    game().videoProps[0] = true;
    Hud* form = openGame();
    ASSERT_NE(form, nullptr);
    finishEnterAnimation();
    frames().advance(0.2);
    EXPECT_TRUE(form->isFreeBomb());
    EXPECT_TRUE(form->isTouchEnable());
}

// The item shop's buy button right below the restart confirmation's confirm button, as the sample
// layouts have them.
class HudUnderPopUpsTest : public HudPropsTest {
protected:
    std::string layoutForms() const override {
        std::string forms = levelflowtest::kLevelForms;
        const std::string buy = "  bt1  UIButton   rect 370 770 180 90 z 2";
        forms.replace(forms.find(buy), buy.size(), "  bt1  UIButton   rect 50 900 180 90 z 2");
        return forms;
    }
    // A finger on the middle of the element.
    void tapOn(cc::UIBase* form, const char* element) {
        cc::UIBase* control = child(form, element);
        ASSERT_NE(control, nullptr) << element;
        const engine::Rect rect = control->getTouchRectInWorldTransform();
        input().tap({rect.midX(), rect.midY()});
        frames().step();
    }
    int shopsOpen() {
        int n = 0;
        for (cc::UIBase* popUp : ui()->getPopUpForms())
            n += popUp->getFormName() == "itemshop" ? 1 : 0;
        return n;
    }
};

// The shop stays open under a later pop-up; a tap on that pop-up's button must not buy in the
// shop below it.
TEST_F(HudUnderPopUpsTest, ATapOnAPopUpOverTheItemShopBuysNothing) {
    Hud* form = startWithoutBombs(600);
    ASSERT_NE(form, nullptr);
    tapOn(form, "or11");  // the empty bomb slot offers the shop
    ASSERT_EQ(shopsOpen(), 1);
    form->showPause();                // over the shop
    tapOn(topPopUp("pause"), "bt2");  // restart: the confirmation
    cc::UIBase* confirm = topPopUp("restart");
    ASSERT_NE(confirm, nullptr);
    tapOn(confirm, "bt2");  // confirm the restart, right over the shop's buy button
    EXPECT_EQ(player().getGolds(), 600);
    EXPECT_EQ(player().getUserPropNumber(1), 0);
    EXPECT_EQ(form->getStock(Hud::SlotBomb), 0);
}

TEST_F(HudUnderPopUpsTest, TheHudTakesNoTapWhileAPopUpIsOpenAndGetsThemBackAsItCloses) {
    Hud* form = startWithoutBombs(600);
    ASSERT_NE(form, nullptr);
    tapOn(form, "or11");
    ASSERT_EQ(shopsOpen(), 1);
    // The HUD's own buttons under the open shop: no second shop, no pause menu.
    tapOn(form, "or11");
    tapOn(form, "bt1");
    EXPECT_EQ(shopsOpen(), 1);
    EXPECT_EQ(topPopUp("pause"), nullptr);

    // The shop leaves through its out action (0.2 s): the HUD takes taps while it plays.
    auto* shop = topPopUp<orv::UIFormItemshop>("itemshop");
    shop->setOutActionId(7);
    tapOn(shop, "bt2");
    ASSERT_TRUE(shop->isLeaving());
    tapOn(form, "bt1");
    EXPECT_NE(topPopUp("pause"), nullptr);
    EXPECT_EQ(player().getGolds(), 600);
}

}  // namespace

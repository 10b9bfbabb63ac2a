// The HUD's offers of more shots and its ways out of a level, on a real played level: out of shots
// and the continue offer with its prices, videos and the giving up; the ten-shot and video-shot offers
// during the level; the retry form, the pause menu's restart and quit, and the video restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LevelFlowFixture.h"
#include "engine/core/counted.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/files.h"
#include "forms/level/UIFormExit.h"
#include "forms/level/UIFormMore5.h"
#include "forms/level/UIFormRestart.h"
#include "forms/level/UIFormRetry.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/ui/UICheckBoxBase.h"
#include "player/SettingsKeys.h"
#include "player/WinStreakSystem.h"

namespace {

using levelflowtest::LevelFlowFixture;
using Hud = orv::UIFormGame;

// Two shots that match nothing run the level out of shots (the first one straight up, the second
// to the left of it); eleven shots give the ten-shot offer after the first.
const char* kTwoShotLevel =
    "level\nformat 4\nstars 100 500 2000\npreset 6 6 6\nshots 2\ngrid\n1 2 3 4 5 1 2 3 4 5 1\nend\n";
const char* kElevenShotLevel =
    "level\nformat 4\nstars 100 500 2000\npreset 6 6 6\nshots 11\ngrid\n1 2 3 4 5 1 2 3 4 5 1\nend\n";

class HudOffersTest : public LevelFlowFixture {
protected:
    static constexpr engine::Vec2 kChamber{360, 400};

    void SetUp() override {
        LevelFlowFixture::SetUp();
        orv_test::loadLevels(roots(), 12, 0, levelText);
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR, true);
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/bubbles.plist"));
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/imgs.plist"));
        setUpScene();
        player().setTopLevelId(12);
        player().setItem(0, 100);
        player().isFirstRevival = true;
        player().isFirstLackCoin = true;
    }

    void TearDown() override {
        started = nullptr;
        LevelFlowFixture::TearDown();
    }

    Hud* start(int level) {
        game().currentLevel = level;
        Hud* form = openGame();
        started = form;
        if (form) finishEnterAnimation();
        return form;
    }
    static engine::Vec2 aimPoint(float degrees) {
        const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        return kChamber + engine::Vec2(static_cast<float>(300.0 * std::cos(a)),
                                       static_cast<float>(-300.0 * std::sin(a)));
    }
    bool readyToShoot() {
        GameLayer* l = layer();
        return l && l->stateMachine->getCurrentState() == l->stateMachine->getWaitingState() &&
               l->isTouchOn() && l->gameState == GameLayer::kPlaying;
    }
    bool shoot(float degrees) {
        if (!frames().runUntil([this] { return readyToShoot(); }, 600)) return false;
        input().press(aimPoint(degrees));
        input().release(aimPoint(degrees));
        frames().step();
        return true;
    }
    // Both shots of the two-shot level; then the continue offer is up.
    orv::UIFormMore5* runOutOfShots() {
        if (!shoot(270) || !shoot(250)) return nullptr;
        frames().runUntil([this] { return topPopUp("more5") != nullptr; }, 1200);
        return topPopUp<orv::UIFormMore5>("more5");
    }
    // Until the retry form is up (after the fail effect).
    orv::UIFormRetry* waitForRetry() {
        frames().runUntil([this] { return topPopUp("retry") != nullptr; }, 1200);
        return topPopUp<orv::UIFormRetry>("retry");
    }
    // A win streak of stage 2 (three levels) in its open window, about to be lost.
    WinStreakSystem* runningStreak() {
        remote("show_streak", R"({"show":true,"level":1,"start_time":23,"end_time":24})");
        WinStreakSystem* streak = WinStreakSystem::getInstance();
        streak->stage = 2;
        streak->levels = 3;
        streak->stageRewards = {6, 7};
        return streak;
    }
    // The sum of the values the started HUD fed the achievement, also once it has left the stage.
    int reported(int id) {
        int sum = 0;
        for (const auto& [reportedId, value] : started->getAchievementReports())
            sum += reportedId == id ? value : 0;
        return sum;
    }

    const char* levelText = kTwoShotLevel;
    engine::Ptr<Hud> started;
};

// With the rising price on, coin revivals cost 20, 30, 50 and 50 again; a restart starts over.
TEST_F(HudOffersTest, CoinRevivalsRiseAlongTheirPricesUntilTheRestart) {
    remote("stage_revival", R"({"show":true})");
    player().setItem(0, 200);
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    orv::UIFormMore5* offer = runOutOfShots();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(text(offer, "tb4"), "20");
    ASSERT_TRUE(click(child(offer, "bt1")));
    EXPECT_EQ(player().getGolds(), 180);
    EXPECT_EQ(layer()->remainingbubble, 5);
    EXPECT_EQ(form->getCoinRevivals(), 1);
    EXPECT_FALSE(offer->isTouchEnable());  // closing
    EXPECT_EQ(reported(11), 1);
    EXPECT_EQ(reported(12), 20);
    EXPECT_EQ(player().useBuypopLevelin, 1);
    EXPECT_EQ(readSetting(SettingsKeys::UserDefault_UseBuypopLevelin), 1);
    EXPECT_EQ(sdk->eventData("use_buypop_levelin"), "1");
    // The first revival is reported once, for good.
    EXPECT_EQ(sdk->eventData("firstrevival_passlevels"), "level,level_12");
    EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_IsFirstRevival));
    EXPECT_EQ(DcUtil::levelInfo.revivalCoin, 1);

    for (int cost : {30, 50, 50}) {
        EXPECT_EQ(form->revivalCost(), cost);
        form->showMore5();
        orv::UIFormMore5* again = topPopUp<orv::UIFormMore5>("more5");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(text(again, "tb4"), std::to_string(cost));
        ASSERT_TRUE(click(child(again, "bt1")));
        frames().advance(1.0);
    }
    EXPECT_EQ(player().getGolds(), 50);
    EXPECT_EQ(sdk->eventCount("firstrevival_passlevels"), 1);
    form->retry();
    EXPECT_EQ(form->revivalCost(), 20);
    EXPECT_EQ(form->getCoinRevivals(), 0);
}

// The offer's touch goes off at the first coin continue: a second touch-end before it has closed
// charges and revives nothing more.
TEST_F(HudOffersTest, ASecondTapOnTheCoinContinueChargesOnce) {
    player().setItem(0, 100);
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    orv::UIFormMore5* offer = runOutOfShots();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(click(child(offer, "bt1")));
    ASSERT_TRUE(click(child(offer, "bt1")));
    EXPECT_EQ(player().getGolds(), 80);
    EXPECT_EQ(layer()->remainingbubble, 5);
    EXPECT_EQ(form->getCoinRevivals(), 1);
}

TEST_F(HudOffersTest, WithoutTheRisingPriceEveryCoinRevivalCostsTwenty) {
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(runOutOfShots(), nullptr);
    ASSERT_TRUE(click(child(topPopUp("more5"), "bt1")));
    EXPECT_EQ(form->revivalCost(), 20);
    EXPECT_EQ(player().getGolds(), 80);
}

// Too few coins spend nothing: the coin shop opens over the offer, which stays.
TEST_F(HudOffersTest, TooFewCoinsOpenTheShopAndKeepTheOffer) {
    player().setItem(0, 10);
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    orv::UIFormMore5* offer = runOutOfShots();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(click(child(offer, "bt1")));
    EXPECT_NE(topPopUp("shop"), nullptr);
    EXPECT_EQ(player().getGolds(), 10);
    EXPECT_TRUE(offer->isTouchEnable());
    EXPECT_EQ(form->getCoinRevivals(), 0);
    EXPECT_EQ(sdk->eventCount("firstlackcoin_passlevels"), 1);
    EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_IsFirstLackCoin));
    ASSERT_TRUE(click(child(offer, "bt1")));
    EXPECT_EQ(sdk->eventCount("firstlackcoin_passlevels"), 1);
}

// The video continue: asked for with its kinds, granted by its broadcast, limited by the remote
// count; a switched-off limit offers no video.
TEST_F(HudOffersTest, AVideoContinueGivesThreeShotsWithinTheLimit) {
    remote("show_revival_video_times", R"({"show":true,"times":1})");
    sdk->rewardAdReady = true;
    sdk->networkConnected = true;
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    orv::UIFormMore5* offer = runOutOfShots();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(shown(offer, "or12"));
    frames().advance(0.2);
    ASSERT_TRUE(click(child(offer, "bt6")));
    EXPECT_EQ(VelmSDK::takePendingRewardKind(), 1);
    ui()->callUIRefreshFunctionsWithName("FailedBackVideoReward", false);
    EXPECT_FALSE(offer->isTouchEnable());
    EXPECT_EQ(layer()->remainingbubble, 3);
    EXPECT_EQ(form->getVideoRevivals(), 1);
    EXPECT_EQ(reported(11), 1);
    EXPECT_EQ(DcUtil::levelInfo.revivalVideo, 1);
    frames().advance(1.0);
    // The one allowed video is used: the next offer is the plain one.
    form->showMore5();
    EXPECT_FALSE(shown(topPopUp("more5"), "or12"));
}

TEST_F(HudOffersTest, GivingUpCountsTheFailAndReportsTheLossOnceAtTheRetryForm) {
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    orv::UIFormMore5* offer = runOutOfShots();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(click(child(offer, "bt2")));
    EXPECT_EQ(reported(14), 1);
    EXPECT_EQ(reported(10), -1);
    EXPECT_FALSE(form->isTouchEnable());
    orv::UIFormRetry* retry = waitForRetry();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(DcUtil::levelInfo.result, 0);
    EXPECT_EQ(DcUtil::levelInfo.failTimes, 1);

    // Retrying builds a new play layer for a new attempt and gives the touch back.
    engine::Ptr<GameLayer> old(layer());  // kept alive: the new layer cannot take its address
    ASSERT_TRUE(click(child(retry, "bt4")));
    frames().step();
    ASSERT_NE(layer(), nullptr);
    EXPECT_NE(layer(), old.get());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(layer()->parent(), form);
    EXPECT_TRUE(form->isTouchEnable());
    EXPECT_EQ(reported(10), -2);
    finishEnterAnimation();
    EXPECT_EQ(layer()->remainingbubble, 2);
}

TEST_F(HudOffersTest, LeavingFromTheRetryFormGoesToTheMainMenu) {
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(runOutOfShots(), nullptr);
    ASSERT_TRUE(click(child(topPopUp("more5"), "bt2")));
    orv::UIFormRetry* retry = waitForRetry();
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(click(child(retry, "bt2")));
    frames().steps(3);
    EXPECT_EQ(sceneRequests, std::vector<int>({3}));
}

// A retry video only counts while the retry form is on top; then it restarts with a free prop by
// the form's layout choice.
TEST_F(HudOffersTest, ARetryVideoRestartsWithAFreePropOnlyFromTheRetryForm) {
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    engine::Ptr<GameLayer> first(layer());
    ui()->callUIRefreshFunctionsWithName("FailRetryVideoReward", false);
    EXPECT_EQ(layer(), first.get());

    ASSERT_NE(runOutOfShots(), nullptr);
    ASSERT_TRUE(click(child(topPopUp("more5"), "bt2")));
    orv::UIFormRetry* retry = waitForRetry();
    ASSERT_NE(retry, nullptr);
    const bool bomb = retry->getLayoutChoice() == 1;
    ui()->callUIRefreshFunctionsWithName("FailRetryVideoReward", false);
    EXPECT_NE(layer(), first.get());
    EXPECT_FALSE(retry->isTouchEnable());
    EXPECT_EQ(form->getSelectedProps(), bomb ? unsigned(Hud::PROP_BOMB) : unsigned(Hud::PROP_FIRE_BALL));
}

// The pre-level props ticked on the retry form go into the new attempt, whether it is started by
// the retry button or by the retry video's reward; they are taken from the player once.
class RetryWithTickedProps : public HudOffersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RetryWithTickedProps, TakesThemIntoTheNewAttempt) {
    const bool byVideo = GetParam();
    player().setUserPropNumber(6, 2);
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(runOutOfShots(), nullptr);
    ASSERT_TRUE(click(child(topPopUp("more5"), "bt2")));
    orv::UIFormRetry* retry = waitForRetry();
    ASSERT_NE(retry, nullptr);
    auto* box = dynamic_cast<cc::UICheckBoxBase*>(child(retry, "bt5"));
    ASSERT_NE(box, nullptr);
    box->setChecked(true);

    engine::Ptr<GameLayer> old(layer());
    if (byVideo) {
        ui()->callUIRefreshFunctionsWithName("FailRetryVideoReward", false);
    } else {
        ASSERT_TRUE(click(child(retry, "bt4")));
    }
    // The retry form closes: it takes no more taps and leaves once its out action has run.
    EXPECT_FALSE(retry->isTouchEnable());
    frames().step();
    ASSERT_NE(layer(), old.get());
    finishEnterAnimation();
    EXPECT_EQ(player().getUserPropNumber(6), 1);
    EXPECT_EQ(layer()->remainingbubble, 2 + 5);
    EXPECT_TRUE(form->isTouchEnable());
}

INSTANTIATE_TEST_SUITE_P(ButtonAndVideo, RetryWithTickedProps, ::testing::Bool());

// The ten-shot offer comes when exactly ten shots are left; buying it with the exact price leaves
// no coin and hides it.
class TenShotOfferTest : public HudOffersTest {
protected:
    TenShotOfferTest() { levelText = kElevenShotLevel; }
};

TEST_F(TenShotOfferTest, TenShotsForTheirExactPrice) {
    remote("buypop_levelin", R"({"show":true,"price":60})");
    player().setItem(0, 60);
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(shown(form, "bt7"));
    ASSERT_TRUE(shoot(270));
    ASSERT_TRUE(frames().runUntil([this] { return readyToShoot(); }, 600));
    EXPECT_EQ(layer()->remainingbubble, 10);
    EXPECT_TRUE(shown(form, "bt7"));
    EXPECT_FALSE(shown(form, "bt8"));  // level 1: no video-shot offer
    ASSERT_TRUE(click(child(form, "bt7")));
    cc::UIBase* offer = topPopUp("+10balls");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(click(child(offer, "bt3")));
    EXPECT_EQ(player().getGolds(), 0);
    EXPECT_EQ(layer()->remainingbubble, 20);
    EXPECT_FALSE(shown(form, "bt7"));
    EXPECT_EQ(reported(12), 60);
}

TEST_F(TenShotOfferTest, ASecondTapOnTheBuyButtonChargesOnce) {
    remote("buypop_levelin", R"({"show":true,"price":60})");
    player().setItem(0, 200);
    Hud* form = start(1);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(shoot(270));
    ASSERT_TRUE(frames().runUntil([this] { return readyToShoot(); }, 600));
    ASSERT_TRUE(click(child(form, "bt7")));
    cc::UIBase* offer = topPopUp("+10balls");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(click(child(offer, "bt3")));
    ASSERT_TRUE(click(child(offer, "bt3")));
    EXPECT_EQ(player().getGolds(), 140);
    EXPECT_EQ(layer()->remainingbubble, 20);
}

TEST_F(TenShotOfferTest, FromLevelElevenAReadyVideoOffersThreeShots) {
    sdk->rewardAdReady = true;
    Hud* form = start(11);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(shoot(270));
    ASSERT_TRUE(frames().runUntil([this] { return readyToShoot(); }, 600));
    EXPECT_TRUE(shown(form, "bt8"));
    ASSERT_TRUE(click(child(form, "bt8")));
    cc::UIBase* offer = topPopUp("+3balls");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(click(child(offer, "bt3")));
    EXPECT_EQ(VelmSDK::takePendingRewardKind(), 0);
    EXPECT_TRUE(shown(offer, "or7"));
    ui()->callUIRefreshFunctionsWithName("LevelBackVideoReward", false);
    EXPECT_FALSE(offer->isTouchEnable());
    EXPECT_EQ(layer()->remainingbubble, 13);
    EXPECT_FALSE(shown(form, "bt8"));
}

// ---- Pause, restart and quit ----

TEST_F(HudOffersTest, RestartingTheTopLevelFromThePauseMenuEndsItsFirstTry) {
    remote("show_retry_setting_ads", R"({"show":true,"times":1})");
    game().currentLevel = 12;
    player().isFirstTry = true;
    Hud* form = start(12);
    ASSERT_NE(form, nullptr);
    engine::Ptr<GameLayer> old(layer());  // kept alive: the new layer cannot take its address
    ASSERT_TRUE(click(child(form, "bt1")));
    cc::UIBase* pause = topPopUp("pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(click(child(pause, "bt2")));
    auto* confirm = topPopUp<orv::UIFormRestart>("restart");
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(pause->isTouchEnable());
    EXPECT_EQ(form->getRetryCounter(), 0);  // counted, and wrapped by its interval of 1
    EXPECT_EQ(form->isVideoRestartBomb(), confirm->getLayoutChoice() == 1);
    ASSERT_TRUE(click(child(confirm, "bt2")));
    EXPECT_NE(layer(), old.get());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_FALSE(player().isFirstTry);
    EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_IsFirstTry));
    EXPECT_FALSE(confirm->isTouchEnable());
}

TEST_F(HudOffersTest, QuittingFromThePauseMenuReportsTheLevelAsLeft) {
    Hud* form = start(12);
    ASSERT_NE(form, nullptr);
    form->showPause();
    ASSERT_TRUE(click(child(topPopUp("pause"), "bt6")));
    auto* dialog = topPopUp<orv::UIFormExit>("exit");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(child(dialog, "bt2")));
    frames().steps(3);
    EXPECT_EQ(reported(10), -1);
    EXPECT_EQ(DcUtil::levelInfo.result, 2);
    EXPECT_EQ(DcUtil::levelInfo.exitTimes, 1);
    EXPECT_TRUE(game().leftLevelFromPause);
    EXPECT_EQ(sceneRequests, std::vector<int>({3}));
}

// A restart video from the quit dialog restarts with the free prop of the dialog's layout choice.
TEST_F(HudOffersTest, AQuitDialogVideoRestartsWithTheFreePropOfItsLayout) {
    Hud* form = start(3);
    ASSERT_NE(form, nullptr);
    form->showPause();
    ASSERT_TRUE(click(child(topPopUp("pause"), "bt6")));
    auto* dialog = topPopUp<orv::UIFormExit>("exit");
    ASSERT_NE(dialog, nullptr);
    const bool bomb = dialog->getLayoutChoice() == 1;
    ASSERT_TRUE(click(child(dialog, "bt4")));
    EXPECT_EQ(VelmSDK::takePendingRewardKind(), 3);
    engine::Ptr<GameLayer> old(layer());  // kept alive: the new layer cannot take its address
    ui()->callUIRefreshFunctionsWithName("LevelExitRestartVideoReward", false);
    EXPECT_NE(layer(), old.get());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(form->getSelectedProps(), bomb ? unsigned(Hud::PROP_BOMB) : unsigned(Hud::PROP_FIRE_BALL));
    EXPECT_TRUE(shown(form, "or58"));
}

// With a running streak the restart warns first; only the warning's exit button restarts, after the
// streak's drop to zero.
TEST_F(HudOffersTest, ARunningStreakIsWarnedAboutBeforeTheRestart) {
    Hud* form = start(12);
    ASSERT_NE(form, nullptr);
    WinStreakSystem* streak = runningStreak();
    ASSERT_TRUE(streak->isWSOpen());
    engine::Ptr<GameLayer> old(layer());
    form->showPause();
    ASSERT_TRUE(click(child(topPopUp("pause"), "bt2")));
    cc::UIBase* confirm = topPopUp("restart");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(click(child(confirm, "bt2")));
    cc::UIBase* tips = topPopUp("streaktips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(layer(), old.get());
    EXPECT_TRUE(confirm->isTouchEnable());

    ASSERT_TRUE(click(child(tips, "bt2")));
    EXPECT_FALSE(confirm->isTouchEnable());
    EXPECT_EQ(streak->levels, 0);
    ASSERT_NE(topPopUp("streak"), nullptr);
    EXPECT_EQ(layer(), old.get());  // not before the drop has run
    frames().advance(3.0);
    EXPECT_NE(layer(), old.get());
    EXPECT_EQ(old->parent(), nullptr);
}

// With a running streak the quit dialog's "Yes" only warns: the achievement, the first try and the
// abandoned upload wait for the warning's exit button, so backing out charges nothing.
TEST_F(HudOffersTest, QuittingWithARunningStreakChargesNothingUntilTheWarningIsConfirmed) {
    player().isFirstTry = true;
    Hud* form = start(12);
    ASSERT_NE(form, nullptr);
    WinStreakSystem* streak = runningStreak();
    ASSERT_TRUE(streak->isWSOpen());
    const int exits = DcUtil::levelInfo.exitTimes;
    form->showPause();
    ASSERT_TRUE(click(child(topPopUp("pause"), "bt6")));
    auto* dialog = topPopUp<orv::UIFormExit>("exit");
    ASSERT_NE(dialog, nullptr);

    for (int tap = 0; tap < 2; ++tap) {  // "Yes", then back out of the warning
        ASSERT_TRUE(click(child(dialog, "bt2"))) << tap;
        cc::UIBase* tips = topPopUp("streaktips");
        ASSERT_NE(tips, nullptr) << tap;
        ASSERT_TRUE(click(child(tips, "bt3"))) << tap;
        frames().steps(3);
        EXPECT_EQ(topPopUp("exit"), dialog) << tap;
        EXPECT_EQ(reported(10), 0) << tap;
        EXPECT_TRUE(player().isFirstTry) << tap;
        EXPECT_EQ(DcUtil::levelInfo.exitTimes, exits) << tap;
        EXPECT_FALSE(game().leftLevelFromPause) << tap;
        EXPECT_TRUE(sceneRequests.empty()) << tap;
    }

    ASSERT_TRUE(click(child(dialog, "bt2")));
    ASSERT_TRUE(click(child(topPopUp("streaktips"), "bt2")));
    EXPECT_EQ(streak->levels, 0);
    EXPECT_EQ(DcUtil::levelInfo.exitTimes, exits);  // not before the drop has run
    frames().advance(3.0);
    EXPECT_EQ(reported(10), -1);
    EXPECT_FALSE(player().isFirstTry);
    EXPECT_EQ(DcUtil::levelInfo.result, 2);
    EXPECT_EQ(DcUtil::levelInfo.exitTimes, exits + 1);
    EXPECT_TRUE(game().leftLevelFromPause);
    EXPECT_EQ(sceneRequests, std::vector<int>({3}));
}

}  // namespace

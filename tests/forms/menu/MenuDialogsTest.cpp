// The small menu dialogs: the options form's switches and pages, the consent, update and rating
// dialogs, the quit dialog's interstitial within its daily limit, the one-time gift's purchase, and
// the update gift's reward pop-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogFixture.h"
#include "app/ads/ADsLogic.h"
#include "app/sdk/BuildSettings.h"
#include "app/sdk/SDKConfig.h"
#include "engine/services/settings.h"
#include "forms/menu/MenuLinks.h"
#include "forms/menu/UIFormExitGame.h"
#include "forms/menu/UIFormOneTimeGift.h"
#include "forms/menu/UIFormOption.h"
#include "forms/menu/UIFormRateus.h"
#include "forms/menu/UIFormUserTips.h"
#include "forms/menu/UIFormVersionUpdateGift.h"
#include "forms/menu/UIFormVersionUpdateTips.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "player/LeaderboardSystem.h"
#include "player/SettingsKeys.h"

namespace {

// Each form lists the controls its tests click or read, not a full dialog. Names such as bt2 and
// bt3 repeat from form to form, so a control is looked up through the form that holds it. A new
// click or check needs its control added here first.
const char* kDialogs =
    "form option\n"
    "  bt3  UICheckBox rect 100 300 80 80 values 0 -1 -1 0 -1 -1 1 0 0\n"
    "  tb3  UILabelTTF rect 100 400 300 50 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  or5  UIAniBox   rect 400 300 20 20 values 0 -1 -1\n"
    "  bt9  UIButton   rect 100 500 200 80 values 0 -1 -1\n"
    "  bt10 UIButton   rect 400 500 200 80 values 0 -1 -1\n"
    "form user_tips\n"
    "  bt1  UIButton rect 100 800 200 80 values 0 -1 -1\n"
    "  bt2  UIButton rect 100 600 200 80 values 0 -1 -1\n"
    "  bt3  UIButton rect 400 600 200 80 values 0 -1 -1\n"
    "form update\n"
    "  bt3  UIButton rect 260 800 200 80 values 0 -1 -1\n"
    "form rateus\n"
    "  bt1  UIButton rect 260 800 200 80 values 0 -1 -1\n"
    "form exitgame\n"
    "  bt2  UIButton rect 390 700 180 90 values 0 -1 -1\n"
    "form gift_1\n"
    "  bt2  UIButton rect 260 800 200 80 values 0 -1 -1\n"
    "form updateget\n"
    "  bt2  UIButton rect 260 800 200 80 values 0 -1 -1\n";

// Some state these dialogs use outlives a single test: the leaderboard singleton, the static ad
// time and the static version text. The fixture resets it around each test, so that tests can run
// in any order.
class MenuDialogs : public menutest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        LeaderboardSystem::destroyInstance();
        // The ad time is static, so an ad shown in an earlier test would otherwise still count
        // against the interval here.
        ADsLogic::_showAdTime = 0;
        tables({{1, featuretest::kItems}});
        loadDialogs(std::string(featuretest::kItemGetForm) + kDialogs);
    }
    // The derived clean-up runs first, while the base fixture's services are still up, and the
    // base TearDown comes last.
    void TearDown() override {
        LeaderboardSystem::destroyInstance();
        SDKConfig::version.clear();
        DialogFixture::TearDown();
    }
    // Counts exact matches of the recorded text, arguments included, so "pay(12)" does not count a
    // call for another product. The record grows through a test unless the test clears it.
    int adCalls(const std::string& call) {
        int n = 0;
        for (const std::string& c : sdk->adCalls)
            n += c == call ? 1 : 0;
        return n;
    }
};

TEST_F(MenuDialogs, OptionsSwitchSoundShowTheVersionAndOpenThePages) {
    SDKConfig::version = "1.4.2";
    auto* form = open<orv::UIFormOption>("option");
    ASSERT_NE(form, nullptr);
    auto* sound = dynamic_cast<orv::LocalCheckBox*>(child(form, "bt3"));
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isChecked());  // sound is on
    // The box works in reverse: checked means muted. Each change must reach both the running sound
    // manager and the stored setting.
    sound->setChecked(true);
    EXPECT_FALSE(cc::SoundManager::getInstance()->isSoundCanPlay());
    EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_Sound));
    sound->setChecked(false);
    EXPECT_TRUE(readSetting(SettingsKeys::UserDefault_Sound));

    EXPECT_EQ(dynamic_cast<cc::UILabelBase*>(child(form, "tb3"))->getString(), "1.4.2");

    ASSERT_TRUE(click(child(form, "bt9")));
    ASSERT_TRUE(click(child(form, "bt10")));
    // The whole list is compared, so the order of the two clicks counts and an extra page opened
    // by either button would fail as well.
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{
                                    std::string(BuildSettings::websiteUrl) + "/index.php/privacy-policy/",
                                    std::string(BuildSettings::websiteUrl) + "/index.php/terms-of-use/"}));
    EXPECT_TRUE(isOpen("option"));
}

// Sound is switched off before the form opens, because the test is about the state the box takes
// on opening. Setting up the box must not run its switch action, which would write the setting
// again.
TEST_F(MenuDialogs, OptionsOpenCheckedWhileSoundIsOffAndTheNickNameDotFollowsTheFlag) {
    player().setSoundCanPlay(false);
    auto* form = open<orv::UIFormOption>("option");
    EXPECT_TRUE(dynamic_cast<orv::LocalCheckBox*>(child(form, "bt3"))->isChecked());
    EXPECT_FALSE(readSetting(SettingsKeys::UserDefault_Sound));  // opening changed nothing
    EXPECT_TRUE(shown(form, "or5"));
    ui()->callUIRefreshFunctionsWithName("HideNickNameRed", false);
    EXPECT_FALSE(shown(form, "or5"));

    // Here the flag is set before the form is opened and no refresh call follows, so the dot has
    // to be hidden by the opening alone.
    LeaderboardSystem::getInstance()->setFirstPopNickName();
    EXPECT_FALSE(shown(open<orv::UIFormOption>("option"), "or5"));
}

// isFirstPopForm turns true once consent has been given, so false here means the dialog is still
// unanswered. The two link buttons must leave it that way.
TEST_F(MenuDialogs, ConsentIsGivenOnlyByItsFirstButton) {
    auto* form = open<orv::UIFormUserTips>("user_tips");
    ASSERT_TRUE(click(child(form, "bt2")));
    ASSERT_TRUE(click(child(form, "bt3")));
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{menu::privacyPolicyUrl(), menu::termsOfUseUrl()}));
    // Half a second gives a closing dialog time to go, so finding it open afterwards shows that
    // the links did not close it.
    frames().advance(0.5);
    EXPECT_TRUE(isOpen("user_tips"));
    EXPECT_FALSE(player().isFirstPopForm(FormTypeConsent));

    ASSERT_TRUE(click(child(form, "bt1")));
    EXPECT_TRUE(player().isFirstPopForm(FormTypeConsent));
    // Consent must reach the settings store too, not just the player object in memory; otherwise
    // it would be lost with that object.
    EXPECT_NE(readSetting(SettingsKeys::UserDefault_FirstPopForm), std::string());
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("user_tips"));
}

TEST_F(MenuDialogs, TheUpdateNoticeAsksForTheStoreAndStaysAndRateUsOpensTheAppsPage) {
    ASSERT_TRUE(click(child(open<orv::UIFormVersionUpdateTips>("update"), "bt3")));
    EXPECT_EQ(adCalls("rateUs()"), 1);
    frames().advance(0.5);
    EXPECT_TRUE(isOpen("update"));

    ASSERT_TRUE(click(child(open<orv::UIFormRateus>("rateus"), "bt1")));
    EXPECT_EQ(adCalls(std::string("getApp(") + BuildSettings::appPackage + ")"), 1);
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("rateus"));
}

TEST_F(MenuDialogs, TheQuitDialogAsksForAnInterstitialWithinTheDailyLimit) {
    // The limits come as remote JSON text: top level 10 or more, and two ads a day. In the cases
    // below, level 12 passes and level 9 does not.
    sdk->remoteTexts["show_quit_ads"] = R"({"show":true,"level":10,"times":2})";
    sdk->fullAdReady = true;
    struct Case {
        const char* name;
        int launches;
        int topLevel;
        bool adReady;
        std::vector<bool> asked;  // per dialog of the day
    };
    // The first case meets every condition, and its third dialog is refused because two ads have
    // been used up. Each other case changes one value from it, so a refusal there has a single
    // cause.
    const std::vector<Case> cases = {
        {"second launch", 2, 12, true, {true, true, false}},
        {"first launch", 1, 12, true, {false, false}},
        {"level too low", 2, 9, true, {false}},
        {"no interstitial ready", 2, 12, false, {false}},
    };
    // Holds the store that was installed before the first case. install hands back the store it
    // replaces, and just the first one is kept; those of later rounds are dropped at the end of
    // their round.
    std::unique_ptr<engine::Settings> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store: a first install of the app.
        std::unique_ptr<engine::Settings> previous = engine::Settings::install(engine::Settings::open(""));
        if (!kept) kept = std::move(previous);
        // A launch is played by dropping the player object and loading a new one from the same
        // store, so the launch count has to survive in the settings. Two passes make the second
        // launch.
        for (int i = 0; i < c.launches; ++i) {
            UserManager::destroyInstance();
            player().load();
        }
        // Set after the last load, since each pass above throws away the player object before it.
        player().setTopLevelId(c.topLevel);
        sdk->fullAdReady = c.adReady;
        int counter = 0;
        for (bool asked : c.asked) {
            sdk->adCalls.clear();
            // Without this wait, a refusal could come from the interval between ads, and the third
            // dialog would prove nothing about the daily limit.
            time().advance(11.0);  // past the ad logic's own interval
            ASSERT_NE(open<orv::UIFormExitGame>("exitgame"), nullptr);
            counter += asked ? 1 : 0;
            EXPECT_EQ(adCalls("showFullAd(passlevel)"), asked ? 1 : 0);
            // A refused dialog must not use up the limit. In the first case the count runs 1, 2,
            // 2, in memory and in the store alike; in the others it stays 0.
            EXPECT_EQ(player().exitADTimes, counter);
            EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_ExitADTimes), counter);
        }
        ui()->removeAllPopUpForm();
        frames().step();
    }
    // Gives the original store back before the fixture's clean-up and later tests use it.
    engine::Settings::install(std::move(kept));
}

TEST_F(MenuDialogs, TheQuitButtonEndsTheApp) {
    ASSERT_TRUE(click(child(open<orv::UIFormExitGame>("exitgame"), "bt2")));
    EXPECT_TRUE(app.exitRequested());
}

TEST_F(MenuDialogs, TheOneTimeGiftBuysProductTwelveAndClosesWhenBought) {
    auto* form = open<orv::UIFormOneTimeGift>("gift_1");
    ASSERT_TRUE(click(child(form, "bt2")));
    ASSERT_TRUE(click(child(form, "bt2")));  // a cancelled purchase leaves the button usable
    EXPECT_EQ(adCalls("pay(12)"), 2);
    frames().advance(0.5);
    EXPECT_TRUE(isOpen("gift_1"));
    // The outcome of a purchase reaches the dialog through this named refresh call. Clicking only
    // asks for payment, so the dialog stays open until the call arrives with true.
    ui()->callUIRefreshFunctionsWithName("oneTimeGiftBuy", true);
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("gift_1"));
}

TEST_F(MenuDialogs, TheUpdateGiftClosesThenShowsTheGiftWhoseConfirmOnlyCloses) {
    const int before = coins();
    auto* form = open<orv::UIFormVersionUpdateGift>("updateget");
    ASSERT_TRUE(click(child(form, "bt2")));
    // Touch is locked at once by the click, so a second tap during the closing cannot ask for the
    // gift again.
    EXPECT_FALSE(form->isTouchEnable());
    EXPECT_EQ(itemGet(), nullptr);  // the pop-up comes on a later turn
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("updateget"));
    ASSERT_NE(itemGet(), nullptr);
    EXPECT_EQ(itemGet()->getCells(),
              (std::vector<std::pair<cc::AnimationID, int>>{
                  {cc::AnimationID(3, 10), 50}, {cc::AnimationID(3, 11), 1}, {cc::AnimationID(3, 12), 1}}));
    ASSERT_TRUE(confirmItemGet());
    frames().advance(0.5);
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_EQ(coins(), before);  // the map's queue added it when it stored the version

    const int bombs = props(1);
    // Granting is a static step apart from the dialog and its pop-up, so it is called without
    // either. The confirm added no coins, which is why the old count plus 50 still holds.
    orv::UIFormVersionUpdateGift::grantGift();
    EXPECT_EQ(coins(), before + 50);
    EXPECT_EQ(props(1), bombs + 1);
}

}  // namespace

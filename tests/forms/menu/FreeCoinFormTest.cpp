// The free-coin gift: when the double-coin video is offered (and counted the moment it is), the
// plain and video rewards through "item_get", and a watched video under another pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "forms/menu/UIFormFreeCoin.h"
#include "player/SettingsKeys.h"

namespace {

// Opens the free-coin form over a recording SDK and checks which buttons it offers and how many
// coins end up with the player. The fixture makes every condition for the video true, and a test
// then switches off what it needs. A click or a video result posts a reward pop-up, which opens
// only as frames advance, and the coins arrive when that pop-up is confirmed. That is why the
// tests read the coins first, act, advance, look at the offer and confirm last. The second form,
// "shop", serves only to cover the first.
const char* kFreeCoin =
    "form freecoin\n"
    "  or3 UIAniBox rect 100 300 500 300 values 0 -1 -1\n"
    "  or8 UIAniBox rect 100 300 500 300 values 0 -1 -1\n"
    "  or7 UIAniBox rect 100 300 500 300 hidden values 0 -1 -1\n"
    "  bt3 UIButton rect 260 700 200 80 values 0 -1 -1\n"
    "  bt4 UIButton rect 100 700 200 80 values 0 -1 -1\n"
    "  bt5 UIButton rect 400 700 200 80 values 0 -1 -1\n"
    "  bt1 UIButton rect 600 200 80 80 values 0 -1 -1\n"
    "form shop\n"
    "  bt1 UIButton rect 0 0 100 100 values 0 -1 -1\n";

class FreeCoinForm : public menutest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A static that a started video overwrites; from zero, the later comparison with the
        // current time proves that the click set it.
        ADsLogic::_showAdTime = 0;
        tables({{1, featuretest::kItems}});
        loadDialogs(std::string(featuretest::kItemGetForm) + kFreeCoin);
        // Level 25 lies between the two limits used below: a record with level 20 offers the
        // video, one with 26 does not.
        player().setTopLevelId(25);
        offerVideo(R"({"show":true,"level":20,"times":3})");
    }
    // Also switches network and video readiness on, so a test that wants either one off must set
    // it after this call.
    void offerVideo(const std::string& record) {
        sdk->remoteTexts["show_doublecoin_video"] = record;
        sdk->networkConnected = true;
        sdk->rewardAdReady = true;
    }
    orv::UIFormFreeCoin* openForm() { return open<orv::UIFormFreeCoin>("freecoin"); }
    // The coins the newest reward pop-up shows, or -1 without one.
    int offeredCoins() {
        orv::UIFormItemget* popUp = itemGet();
        if (!popUp || popUp->getCells().size() != 1) return -1;
        return popUp->getCells()[0].second;
    }
};

TEST_F(FreeCoinForm, TheVideoIsOfferedWithinItsDailyLimitAndCountedWhenOffered) {
    struct Case {
        const char* name;
        std::string record;
        bool network;
        bool ready;
        int counter;
        bool offered;
    };
    // From the third row on, one condition fails at a time. The first two rows fix the daily
    // limit: with 3 times allowed, a counter of 2 still gets an offer and a counter of 3 does not.
    const std::vector<Case> cases = {
        {"all conditions met", R"({"show":true,"level":20,"times":3})", true, true, 2, true},
        {"the day's last offer was made", R"({"show":true,"level":20,"times":3})", true, true, 3, false},
        {"level too low", R"({"show":true,"level":26,"times":3})", true, true, 0, false},
        {"switched off", R"({"show":false,"level":20,"times":3})", true, true, 0, false},
        {"no network", R"({"show":true,"level":20,"times":3})", false, true, 0, false},
        {"no video ready", R"({"show":true,"level":20,"times":3})", true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offerVideo(c.record);
        sdk->networkConnected = c.network;
        sdk->rewardAdReady = c.ready;
        // The recorded calls pile up across the cases, so both logs are emptied before the form
        // opens and asks its questions.
        sdk->events.clear();
        sdk->adCalls.clear();
        player().doublecoinVideoADTimes = c.counter;
        auto* form = openForm();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->isVideoOffered(), c.offered);
        // Two layouts exclude each other: these three elements appear with the video, the next two
        // without it, while "bt1" stays in both.
        for (const char* name : {"or8", "bt4", "bt5"})
            EXPECT_EQ(shown(form, name), c.offered) << name;
        for (const char* name : {"or3", "bt3"})
            EXPECT_EQ(shown(form, name), !c.offered) << name;
        EXPECT_TRUE(shown(form, "bt1"));
        // Opening the form is what counts, not watching: a counter of 2 becomes 3 here although no
        // button was clicked.
        const int counter = c.counter + (c.offered ? 1 : 0);
        EXPECT_EQ(player().doublecoinVideoADTimes, counter);
        // The setting is written only together with an offer. In the row that starts at 3 the
        // player's counter keeps its 3, yet the saved value stays 0.
        EXPECT_EQ(readSetting(SettingsKeys::RemoteConfig_DoublecoinVideoADTimes), c.offered ? counter : 0);
        EXPECT_EQ(sdk->eventCount("doublecoin_video_show"), c.offered ? 1 : 0);
        // The video's readiness is asked only while connected.
        bool askedReady = false;
        for (const std::string& call : sdk->adCalls)
            askedReady = askedReady || call == "hasRewardAd(passlevel)";
        EXPECT_EQ(askedReady, c.network);
        // Puts back the zero that the next case without an offer expects to read.
        writeSetting(SettingsKeys::RemoteConfig_DoublecoinVideoADTimes, 0);
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

TEST_F(FreeCoinForm, EveryCollectButtonGrantsFiveCoinsOnConfirm) {
    // Both buttons are visible while the video is offered, so they share one set-up; "bt3" needs
    // the other layout and follows after the loop.
    for (const char* button : {"bt1", "bt5"}) {
        SCOPED_TRACE(button);
        // Read anew on each pass, because the previous button has already added five coins.
        const int before = coins();
        auto* form = openForm();
        ASSERT_TRUE(click(child(form, button)));
        EXPECT_EQ(itemGet(), nullptr);  // posted: the pop-up opens on a later turn
        frames().advance(0.5);
        EXPECT_FALSE(isOpen("freecoin"));
        EXPECT_EQ(offeredCoins(), 5);
        EXPECT_EQ(coins(), before);  // nothing before the confirm
        ASSERT_TRUE(confirmItemGet());
        EXPECT_EQ(coins(), before + 5);
        frames().advance(0.5);
        EXPECT_EQ(itemGet(), nullptr);
    }
    // Without a ready video the form falls back to the plain layout, the only one that shows
    // "bt3".
    sdk->rewardAdReady = false;
    const int before = coins();
    ASSERT_TRUE(click(child(openForm(), "bt3")));
    frames().advance(0.5);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), before + 5);
}

TEST_F(FreeCoinForm, AWatchedVideoClosesTheFormAndGrantsTen) {
    const int before = coins();
    auto* form = openForm();
    ASSERT_TRUE(click(child(form, "bt4")));
    EXPECT_EQ(sdk->eventCount("doublecoin_video_click"), 1);
    EXPECT_TRUE(shown(form, "or7"));
    EXPECT_FALSE(shown(form, "bt4"));
    EXPECT_FLOAT_EQ(UserDimension::_udd[UserDimension::VideosStarted], 1.0f);
    EXPECT_EQ(sdk->adCalls.back(), "showRewardAd(passlevel,4)");
    // Holds exactly because no frame has passed between the click and this check.
    EXPECT_DOUBLE_EQ(ADsLogic::_showAdTime, ADsLogic::now());
    frames().advance(0.5);
    EXPECT_TRUE(isOpen("freecoin"));  // waiting for the video

    // The recording SDK gives no result by itself, so the test plays its part and reports the
    // video as watched.
    ADsLogic::onRewardAdResult(true, orv::UIFormFreeCoin::kVideoRewardKind);
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("freecoin"));
    EXPECT_EQ(offeredCoins(), 10);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), before + 10);
}

TEST_F(FreeCoinForm, AVideoWatchedUnderAnotherPopUpGrantsTenOnceAndClosesTheForm) {
    const int before = coins();
    auto* form = openForm();
    ASSERT_TRUE(click(child(form, "bt4")));
    // The shop now lies on top, so closing whatever pop-up is uppermost would remove the wrong
    // form.
    ASSERT_NE(ui()->popUpFormByName("shop", false), nullptr);
    ADsLogic::onRewardAdResult(true, orv::UIFormFreeCoin::kVideoRewardKind);
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("freecoin"));  // closed by reference, not as the top pop-up
    EXPECT_TRUE(isOpen("shop"));
    EXPECT_EQ(offeredCoins(), 10);
    ASSERT_TRUE(confirmItemGet());
    EXPECT_EQ(coins(), before + 10);
    // Leaves time for a second reward to open, had one been posted behind the first.
    frames().advance(0.5);
    EXPECT_EQ(itemGet(), nullptr);
}

// The first grant is the only one: a video that pays after a collect button, or a second video
// result, grants nothing more.
TEST_F(FreeCoinForm, OneFormGrantsOnce) {
    // Three claims compete in one turn: the collect button, the reported video and a direct
    // refresh broadcast. The button came first, so the offer is 5 and not the video's 10.
    const int before = coins();
    auto* form = openForm();
    ASSERT_TRUE(click(child(form, "bt4")));
    ASSERT_TRUE(click(child(form, "bt5")));
    ADsLogic::onRewardAdResult(true, orv::UIFormFreeCoin::kVideoRewardKind);
    ui()->callUIRefreshFunctionsWithName("DoubleCoinVideoReward", false);
    frames().advance(0.5);
    EXPECT_FALSE(isOpen("freecoin"));
    EXPECT_EQ(offeredCoins(), 5);
    ASSERT_TRUE(confirmItemGet());
    frames().advance(0.5);
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_EQ(coins(), before + 5);
}

TEST_F(FreeCoinForm, AFailedVideoGrantsNothing) {
    const int before = coins();
    auto* form = openForm();
    ASSERT_TRUE(click(child(form, "bt4")));
    ADsLogic::onRewardAdResult(false, orv::UIFormFreeCoin::kVideoRewardKind);
    frames().advance(0.5);
    // The form stays open after a failure, unlike after a paid video, and no reward pop-up
    // appears.
    EXPECT_TRUE(isOpen("freecoin"));
    EXPECT_EQ(itemGet(), nullptr);
    EXPECT_EQ(coins(), before);
}

}  // namespace

// The ad rules and purchases against a real VM with the recording stand-in com.android.client.Velm:
// what reaches the platform SDK, and what the platform's reports (made on Java threads) grant.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../../support/GameTables.h"
#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "app/purchases/PaymentLogic.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/node.h"
#include "engine/core/queue.h"
#include "engine/jni/jni.h"
#include "engine/services/settings.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "testing/jvm.h"

namespace {

// Runs during static initialisation, before main and therefore before a fixture can need the VM.
// The constant gives the call a place to run; its value is not what matters.
const bool kJvmConfigured = engine::test::Jvm::configure(TEST_CLASSPATH, {TEST_LIBRARY});

constexpr const char* kVelm = "com/android/client/Velm";
constexpr const char* kReports = "orv/sdktest/Reports";

// Widens byte by byte without decoding UTF-8, so the text has to be ASCII, as the scripts, method
// names and JSON in these tests are.
std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Splits the recorder's text at newlines and keeps a last line that has no newline. An empty text
// gives an empty vector, which is what the checks for "no calls" rely on. "a\nb\n" gives two
// lines, not three.
std::vector<std::string> lines(const std::u16string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char16_t c : text) {
        if (c == u'\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// Six coin bags, then two gift bags (products 7 and 8).
const char* kShop = R"(  fields icon:pair f1:int list:int caption:text price:int caption2:text
  row 1,1 0 0 "c1" 1  "" link 1 0 100
  row 1,1 0 0 "c2" 2  "" link 1 0 200
  row 1,1 0 0 "c3" 3  "" link 1 0 300
  row 1,1 0 0 "c4" 4  "" link 1 0 400
  row 1,1 0 0 "c5" 5  "" link 1 0 500
  row 1,1 0 0 "c6" 6  "" link 1 0 600
  row 1,1 0 1 "g1" 10 "" link 1 0 1000 link 1 1 2 link 1 6 3
  row 1,1 0 1 "g2" 20 "" link 1 4 1)";

const char* kItems = R"(  fields id:int icon:pair
  row 0 -1,-1
  row 1 -1,-1
  row 2 -1,-1
  row 3 -1,-1
  row 4 -1,-1
  row 5 -1,-1
  row 6 -1,-1)";

class AdsAndPurchases : public engine::test::JvmEngineTest {
protected:
    // Statics such as the callback slots, the counters and the ad state survive from test to test,
    // so they are put back here. The player is launched before the ad and payment logic are
    // initialised, and the Java record is emptied last.
    void SetUp() override {
        JvmEngineTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so nothing calls into a missing
        // VM.
        ASSERT_NE(engine::jni::vm(), nullptr) << "JNI_OnLoad of the library did not run";
        time().link(false);
        engine::MainQueue::shared().clear();
        resetSlots();
        orv_test::loadGameTables({{1, kItems}, {10, kShop}});
        UserDimension::_udd.fill(0.0f);
        launch();
        ADsLogic::init();
        PaymentLogic::init();
        // Zero puts the last shown ad far in the past, so the first interstitial of a test is not
        // held back by the ten-second gap.
        ADsLogic::_showAdTime = 0;
        ADsLogic::_currentShowAD = FULL_AD_NONE;
        // -1 means that no rewarded video is being waited for.
        VelmSDK::_pendingRewardKind = -1;
        GameData::destroyInstance();
        cc::UIManager::destroyInstance();
        // Throws away the calls made while setting up, so that a test sees just its own.
        javaCalls();
    }
    void TearDown() override {
        // Queued work goes first, because it could still refer to the managers destroyed below.
        engine::MainQueue::shared().clear();
        resetSlots();
        UserManager::destroyInstance();
        GameData::destroyInstance();
        cc::UIManager::destroyInstance();
        orv::RunDataManager::destroyInstance();
        cc::EditorDataManager::destroyInstance();
        JvmEngineTest::TearDown();
    }

    static void resetSlots() {
        VelmSDK::onPaymentResultCallback = nullptr;
        // The payment slot is the one cleared in two steps: the callback, then what the slot has
        // kept. Anything left there could carry a report over into the next test.
        VelmSDK::onPaymentResultCallback.clearKept();
        VelmSDK::onRewardAdResultCallback = nullptr;
        VelmSDK::onAdshowdCallback = nullptr;
    }

    // Acts as a restart of the app. Settings drop what they hold in memory before the new manager
    // loads, so the player's values must come from storage. A test can therefore use it to prove
    // that something was really saved.
    UserManager& launch() {
        engine::Settings::reset();
        UserManager::destroyInstance();
        UserManager::getInstance()->load();
        return user();
    }
    UserManager& user() { return *UserManager::getInstance(); }

    // What the Java side recorded since the last call (its scripted answers are cleared too).
    std::vector<std::string> javaCalls() { return lines(jvm().callText(kVelm, "takeCalls")); }
    // Empties the whole record but returns just the tracking calls, so other calls made since the
    // last look are lost. Use javaCalls() when those matter too. The rfind with position 0 is a
    // test for the prefix.
    std::vector<std::string> trackedEvents() {
        std::vector<std::string> events;
        for (const std::string& call : javaCalls()) {
            if (call.rfind("trackEvent(", 0) == 0) events.push_back(call);
        }
        return events;
    }
    // A plain method name scripts its answer whatever the arguments; "method#argument" scripts it
    // for one argument, as in "getRemoteConfigString#gift_content". The next javaCalls() or
    // trackedEvents() clears the answer, so loops have to give it again on each pass.
    void answer(const std::string& method, const std::string& value) {
        jvm().callVoid(kVelm, "answer", {wide(method), wide(value)});
    }
    // Counts the deliveries of refresh broadcasts, as a form registered for them would.
    void listen(std::initializer_list<const char*> names) {
        cc::UIBase* owner = cc::UIBase::create();
        stage()->add(owner);
        for (const char* name : names) {
            // The lambda keeps its own copy of the name and a pointer to the fixture. TearDown
            // destroys the UIManager while the fixture still exists.
            cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(
                name, owner, [this, key = std::string(name)] { ++heard[key]; });
        }
    }
    // Looking up a name that was never heard creates a zero, so a check for 0 needs no special
    // case.
    std::map<std::string, int> heard;

    // Platform reports, each from its own Java thread, then one frame of the main loop.
    void report(const std::string& script) {
        // The script holds one report per line with parts split by "|": "pr" has product and code,
        // "rr" has success and kind, "aws" has kind and a text. Here the product precedes the
        // code, the reverse of PaymentLogic::onPaymentResult.
        jvm().callVoid(kReports, "eachOnItsThread", {wide(script)});
        // The frame lets the main loop handle what the Java threads reported. Without it the
        // checks would run too early.
        frames().step();
    }
};

// ---- purchases ----

TEST_F(AdsAndPurchases, TheFirstPurchaseEndsTheAdsAndGrantsAtOnce) {
    const int coins = user().getGolds();
    // Product 3 is the third coin bag: 300 coins at a price of 3, hence the payment count of 1 and
    // total of 3 below.
    report("pr|3|0");
    const std::vector<std::string> calls = javaCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "trackEvent(firstpurchase_passlevels|level,level_1)"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "closeBanner()"), calls.end());
    EXPECT_FALSE(user().isFirstPurchase);
    EXPECT_EQ(user().getGolds(), coins + 300);
    EXPECT_EQ(UserDimension::_udd[UserDimension::PaymentCount], 1.0f);
    EXPECT_EQ(UserDimension::_udd[UserDimension::PaymentTotal], 3.0f);

    // Nothing waits for a confirm button: a relaunch finds the coins and the flag.
    launch();
    EXPECT_EQ(user().getGolds(), coins + 300);
    EXPECT_FALSE(user().isFirstPurchase);
    // Drops the calls made by the relaunch, so the loop below looks at the second purchase alone.
    javaCalls();

    report("pr|1|0");
    for (const std::string& call : javaCalls()) {
        EXPECT_EQ(call.find("firstpurchase"), std::string::npos) << call;
        EXPECT_NE(call, "closeBanner()");
    }
    // 300 coins from the first purchase and 100 from product 1, both counted from the balance
    // before either.
    EXPECT_EQ(user().getGolds(), coins + 400);
}

TEST_F(AdsAndPurchases, AFailedPurchaseChangesNothing) {
    const int coins = user().getGolds();
    // A positive and a negative code, for a shop product and for the one-time gift: whatever is
    // not 0 is a failure.
    report("pr|3|1\npr|12|-1");
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_TRUE(user().isFirstPurchase);
    // Reads the stored flag as well, since a wrong write would otherwise show up only after a
    // relaunch.
    EXPECT_TRUE(readSetting(SettingsKeys::UserDefault_IsFirstPurchase));
    EXPECT_EQ(user().getGolds(), coins);
}

TEST_F(AdsAndPurchases, ProductsMapToCoinBagsThenGiftBags) {
    struct Case {
        int product;
        int coins, bombs, fiveMoves, lightning;  // gained
        float total;                             // analytics payment total gained
    };
    // Products count from 1 through the coin bags and then the gift bags. With six coin bags, 7 is
    // the first gift bag: 1000 coins, 2 of item 1 (bombs) and 3 of item 6 (five moves), price 10.
    // Product 8 links one of item 4, the lightning. 9 is just past the last row, and 13 lies past
    // the one-time gift's number 12.
    const Case cases[] = {
        {1, 100, 0, 0, 0, 1},
        {6, 600, 0, 0, 0, 6},
        {7, 1000, 2, 3, 0, 10},
        {8, 0, 0, 0, 1, 20},
        // Products the shop does not hold grant nothing and count nothing.
        {9, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
        {-4, 0, 0, 0, 0, 0},
        {13, 0, 0, 0, 0, 0},
    };
    // One player goes through the whole table and keeps what was granted, so every check compares
    // against values read just before the report.
    for (const Case& c : cases) {
        const int coins = user().getGolds();
        const int bombs = user().getItemCount(ItemBomb);
        const int moves = user().getItemCount(ItemFiveMoves);
        const int lightning = user().getItemCount(ItemLightning);
        const float total = UserDimension::_udd[UserDimension::PaymentTotal];
        report("pr|" + std::to_string(c.product) + "|0");
        EXPECT_EQ(user().getGolds() - coins, c.coins) << c.product;
        EXPECT_EQ(user().getItemCount(ItemBomb) - bombs, c.bombs) << c.product;
        EXPECT_EQ(user().getItemCount(ItemFiveMoves) - moves, c.fiveMoves) << c.product;
        EXPECT_EQ(user().getItemCount(ItemLightning) - lightning, c.lightning) << c.product;
        EXPECT_EQ(UserDimension::_udd[UserDimension::PaymentTotal] - total, c.total) << c.product;
    }
    // Holds from the first row on; the unknown products further down do not bring the flag back.
    EXPECT_FALSE(user().isFirstPurchase);
}

TEST_F(AdsAndPurchases, TheOneTimeGiftIsAnnouncedToItsForm) {
    listen({"oneTimeGiftBuy"});
    report("pr|12|0");
    frames().step();  // the broadcast runs on the queue turn after the report
    EXPECT_EQ(heard["oneTimeGiftBuy"], 1);
    // A failed gift and a paid coin bag in one frame. Neither may announce the gift, so the count
    // stays at 1.
    report("pr|12|3\npr|2|0");
    frames().step();
    EXPECT_EQ(heard["oneTimeGiftBuy"], 1);
}

TEST_F(AdsAndPurchases, TheOneTimeGiftFollowsItsRemoteText) {
    struct Case {
        const char* text;
        int coins, bombs, fireBalls, fiveMoves, lightning;
    };
    // Pieces stand for coins, bombs, fire balls, five moves and lightning, in that order. A text
    // with too few pieces falls back as a whole to 50,5,5,5,5, while a bad piece in a long enough
    // text becomes 0 on its own. In the fifth row "4abc" still gives 4 and " 12" gives 12. The
    // last row shows the limit: 1000000 is granted, 1000001 gives 0.
    const Case cases[] = {
        {"100,2,3,4,5", 100, 2, 3, 4, 5},
        {"100,2", 50, 5, 5, 5, 5},  // fewer than five pieces: the default
        {"", 50, 5, 5, 5, 5},
        {"7,,8,9,1,2,3", 7, 8, 9, 1, 2},  // empty pieces dropped, only five count
        // Not a number, above the limit, negative, a number with a tail.
        {"x,99999999999,-3,4abc, 12", 0, 0, 0, 4, 12},
        {"1000000,1000001,0,1,1", 1000000, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Scripted again on every pass, because javaCalls() at the end of the loop clears the
        // answers.
        answer("getRemoteConfigString#gift_content", c.text);
        // The order must match the indexes 0 to 4 used in the checks below.
        const int before[] = {user().getGolds(), user().getItemCount(ItemBomb),
                              user().getItemCount(ItemFireBall), user().getItemCount(ItemFiveMoves),
                              user().getItemCount(ItemLightning)};
        const float count = UserDimension::_udd[UserDimension::PaymentCount];
        report("pr|12|0");
        EXPECT_EQ(user().getGolds() - before[0], c.coins) << c.text;
        EXPECT_EQ(user().getItemCount(ItemBomb) - before[1], c.bombs) << c.text;
        EXPECT_EQ(user().getItemCount(ItemFireBall) - before[2], c.fireBalls) << c.text;
        EXPECT_EQ(user().getItemCount(ItemFiveMoves) - before[3], c.fiveMoves) << c.text;
        EXPECT_EQ(user().getItemCount(ItemLightning) - before[4], c.lightning) << c.text;
        // The payment counts once whatever the text says, even when the rewards come from the
        // default.
        EXPECT_EQ(UserDimension::_udd[UserDimension::PaymentCount] - count, 1.0f) << c.text;
        const std::vector<std::string> calls = javaCalls();
        // Proves that the text was really asked for; otherwise the default rows would pass without
        // a question to the platform.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "getRemoteConfigString(gift_content)"), calls.end());
    }
}

// ---- interstitials ----

TEST_F(AdsAndPurchases, InterstitialsKeepTenSecondsApart) {
    time().set(1800000000, 0);
    ADsLogic::showFullAd(FULL_AD_PASS_LEVEL, VelmSDK::AD_GAME_PASSLEVEL);
    // The event is tracked before the ad is requested, and the comparison fixes that order.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"trackEvent(inter_passlevel_show|default,default)",
                                                     "showFullAd(passlevel)"}));
    EXPECT_EQ(UserDimension::_udd[UserDimension::InterstitialsShown], 1.0f);

    // Just under ten seconds after the first ad, so nothing may happen, not even tracking. At
    // exactly ten seconds the next call goes through. The gap is shared between kinds: a passed
    // level holds back a lost one.
    time().set(1800000009, 900000);
    ADsLogic::showFullAd(FULL_AD_LOSE, VelmSDK::AD_GAME_PASSLEVEL);
    EXPECT_TRUE(javaCalls().empty());
    time().set(1800000010, 0);
    ADsLogic::showFullAd(FULL_AD_LOSE, VelmSDK::AD_GAME_PASSLEVEL);
    // Two calls again: the event and the ad itself.
    EXPECT_EQ(javaCalls().size(), 2u);

    // A rewarded video started just now holds the next interstitial back too.
    time().set(1800000100, 0);
    // Sets the shared time stamp by hand, as a started video would, without going through the
    // video code.
    ADsLogic::_showAdTime = ADsLogic::now();
    time().advance(9.9);
    ADsLogic::showFullAd(FULL_AD_HOME_CUSTOM, VelmSDK::AD_GAME_HOMECUSTOM);
    EXPECT_TRUE(javaCalls().empty());
    time().advance(0.1);
    ADsLogic::showFullAd(FULL_AD_HOME_CUSTOM, VelmSDK::AD_GAME_HOMECUSTOM);
    EXPECT_EQ(javaCalls().back(), "showFullAd(homecustom)");
}

TEST_F(AdsAndPurchases, AfterAPurchaseNoInterstitialShows) {
    report("pr|1|0");
    javaCalls();
    // Moves the clock far ahead, and by a minute after each kind, so the ten-second gap cannot be
    // the reason that no ad shows. What remains is the purchase.
    time().set(1900000000, 0);
    for (FullAD kind : {FULL_AD_START, FULL_AD_HOME_CUSTOM, FULL_AD_EXIT, FULL_AD_PASS_LEVEL}) {
        ADsLogic::showFullAd(kind, VelmSDK::AD_GAME_PASSLEVEL);
        time().advance(60);
    }
    EXPECT_TRUE(javaCalls().empty());
}

TEST_F(AdsAndPurchases, ShownAdsTrackTheirSuccess) {
    time().set(1800000000, 0);
    // Showing the ad also remembers its kind in _currentShowAD, from which the success event gets
    // its name.
    ADsLogic::showFullAd(FULL_AD_CHALLENGE_LOSE, VelmSDK::AD_GAME_PASSLEVEL);
    javaCalls();
    // Kind 1 is the interstitial, kind 3 the banner, and kind 2 tracks nothing, so three reports
    // leave two events.
    report("aws|1|shown\naws|3|banner\naws|2|other");
    EXPECT_EQ(trackedEvents(),
              (std::vector<std::string>{"trackEvent(inter_challenge_lose_success|default,default)",
                                        "trackEvent(bannersuccess_bubble|default,default)"}));
    // The report used up the remembered kind, so a second one has nothing to name.
    EXPECT_EQ(ADsLogic::_currentShowAD, FULL_AD_NONE);
    report("aws|1|again");  // no interstitial showing: nothing to track
    EXPECT_TRUE(trackedEvents().empty());
}

// ---- rewarded videos ----

TEST_F(AdsAndPurchases, OnlyTheVideoAskedForPaysAndOnlyOnce) {
    listen({"PrevPropVideoReward", "ChallengeFailedBackVideoReward", "DoubleCoinVideoReward"});
    // Asking records kind 7 as the one awaited. A report pays only when it succeeded and its kind
    // matches, and paying ends the wait.
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, 7);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"showRewardAd(passlevel|7)"});
    report("rr|true|7");
    EXPECT_EQ(trackedEvents(),
              std::vector<std::string>{"trackEvent(pre_level_video_success|default,default)"});
    report("rr|true|7");  // reported twice: the second pays nothing
    EXPECT_TRUE(trackedEvents().empty());

    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, 8);
    javaCalls();
    report("rr|true|3");  // a kind nobody asked for
    EXPECT_TRUE(trackedEvents().empty());
    // The stray report for kind 3 did not end the wait for 8, so the right one still pays.
    report("rr|true|8");
    EXPECT_EQ(trackedEvents(),
              std::vector<std::string>{"trackEvent(challenge_prelevel_video_success|default,default)"});

    // A failure ends the wait; a new request replaces an older one.
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, 4);
    // Both reports arrive in one frame. The failure is handled first and ends the wait, so the
    // success behind it pays nothing.
    report("rr|false|4\nrr|true|4");
    EXPECT_TRUE(trackedEvents().empty());
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, 4);
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, 9);
    javaCalls();
    // Kind 4 was replaced by 9 before its report came. It is ignored, and 9 is still awaited
    // afterwards.
    report("rr|true|4");
    EXPECT_TRUE(trackedEvents().empty());
    report("rr|true|9");
    EXPECT_EQ(trackedEvents(),
              std::vector<std::string>{"trackEvent(challenge_revival_video_success|default,default)"});
    EXPECT_EQ(VelmSDK::pendingRewardKind(), -1);
    // Broadcasts run a queue turn after the report, so the last one needs this extra frame before
    // the counts are read.
    frames().step();
    // Kinds 7 and 8 share their broadcast: the form that asked grants once per video.
    EXPECT_EQ(heard["PrevPropVideoReward"], 2);
    // Kind 9 paid once. Kind 4, whose broadcast is the double-coin one, was asked for twice but
    // never paid, hence the 0 below.
    EXPECT_EQ(heard["ChallengeFailedBackVideoReward"], 1);
    EXPECT_EQ(heard["DoubleCoinVideoReward"], 0);
}

TEST_F(AdsAndPurchases, RewardKindsTrackUnderTheirPlacements) {
    // The position in the array is the reward kind, so the entries cannot be reordered.
    const char* expected[] = {"revival_levelin_video_success",
                              "revival_video_success",
                              "retry_levelin_video_success",
                              "retry_pause_video_success",
                              "doublecoin_video_success",
                              "sign_video_success",
                              "retry_video_success",
                              "pre_level_video_success",
                              "challenge_prelevel_video_success",
                              "challenge_revival_video_success"};
    for (int kind = 0; kind < 10; ++kind) {
        VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, kind);
        // Removes the request and its calls from the record, leaving what the report itself
        // causes.
        javaCalls();
        report("rr|true|" + std::to_string(kind));
        EXPECT_EQ(trackedEvents(), std::vector<std::string>{std::string("trackEvent(") + expected[kind] +
                                                            "|default,default)"});
    }
    EXPECT_STREQ(ADsLogic::rewardBroadcast(7), "PrevPropVideoReward");
    EXPECT_STREQ(ADsLogic::rewardBroadcast(8), "PrevPropVideoReward");
    // 10 is one past the last known kind. It has no broadcast, and even a video that was asked for
    // and watched tracks nothing.
    EXPECT_EQ(ADsLogic::rewardBroadcast(10), nullptr);
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, 10);
    report("rr|true|10");
    EXPECT_TRUE(trackedEvents().empty());
}

TEST_F(AdsAndPurchases, VideoButtonsShowAboveLevelTenWhenAVideoIsReady) {
    // The first four fields are the input, the last four the expected visibility of the buttons.
    struct Case {
        int level;
        bool ready, allowed, withNoVideo;
        bool plain, video, noVideo, extra;
    };
    // Level 11 is the first one above the limit. There the video button replaces the plain one if
    // a video is ready; otherwise the no-video button does, if the caller has one. The extra node
    // depends on level and permission alone, so it also shows without a video. At level 10, or
    // when not allowed, just the plain button is left.
    const Case cases[] = {
        {10, true, true, true, true, false, false, false},
        {11, true, true, true, false, true, false, true},
        {11, false, true, true, false, false, true, true},
        {11, false, true, false, true, false, false, true},  // no no-video button: the plain one stays
        {11, true, false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        GameData::getInstance()->currentLevel = c.level;
        engine::Node* plain = engine::Node::create();
        engine::Node* video = engine::Node::create();
        engine::Node* noVideo = engine::Node::create();
        engine::Node* extra = engine::Node::create();
        for (engine::Node* n : {plain, video, noVideo, extra})
            stage()->add(n);
        // Needed on every pass, since trackedEvents() below clears the answer.
        answer("hasRewardAd", c.ready ? "true" : "false");
        // A null no-video button is a valid argument, and its check below is skipped in that case.
        ADsLogic::adBtnVisibleLogic(ADsLogic::Revival, plain, video, c.withNoVideo ? noVideo : nullptr, extra,
                                    c.allowed);
        EXPECT_EQ(plain->isVisible(), c.plain) << c.level << c.ready << c.allowed;
        EXPECT_EQ(video->isVisible(), c.video) << c.level << c.ready << c.allowed;
        if (c.withNoVideo) EXPECT_EQ(noVideo->isVisible(), c.noVideo) << c.level << c.ready;
        EXPECT_EQ(extra->isVisible(), c.extra) << c.level << c.ready << c.allowed;
        const std::vector<std::string> events = trackedEvents();
        // The show event belongs to a visible video button; the other outcomes track nothing.
        EXPECT_EQ(events.size(), c.video ? 1u : 0u);
        if (c.video) EXPECT_EQ(events[0], "trackEvent(revival_video_show|default,default)");
    }
}

TEST_F(AdsAndPurchases, RemoteLimitsFollowTheirRecords) {
    // The checks further down compare the records' "level" with this top level of 12.
    user().setTopLevelId(12);
    answer("getRemoteConfigString#show_victory_ads",
           R"({"show":true,"level":[{"start_level":1,"end_level":20,"times":3,"moves":0},)"
           R"({"start_level":10,"end_level":50,"times":5,"moves":0}]})");
    // Level 15 lies in both ranges, and the first one in the text wins, so the answer is 3 and not
    // 5.
    EXPECT_EQ(ADsLogic::getPassLevelInterval(15, "show_victory_ads"), 3);
    answer("getRemoteConfigString#show_victory_ads",
           R"({"show":true,"level":[{"start_level":10,"end_level":50,"times":5,"moves":0}]})");
    // Range ends are inclusive: 50 still gives 5, while 51 matches nothing and gives -1.
    EXPECT_EQ(ADsLogic::getPassLevelInterval(51, "show_victory_ads"), -1);
    EXPECT_EQ(ADsLogic::getPassLevelInterval(50, "show_victory_ads"), 5);

    // Above the top level: only the challenge revival still answers.
    answer("getRemoteConfigString#challenge_revival_video", R"({"show":true,"level":30,"times":2})");
    answer("getRemoteConfigString#show_revival_video_times", R"({"show":true,"level":30,"times":2})");
    // Both records ask for level 30 and the player has reached 12. The challenge revival ignores
    // that and returns its 2 times; the normal revival returns -1.
    EXPECT_EQ(ADsLogic::getCFBVideoShowTimes(), 2);
    EXPECT_EQ(ADsLogic::getFBVideoShowTimes(), -1);

    answer("getRemoteConfigString#show_play_ads", R"({"show":true,"level":1,"times":2,"time":3.5})");
    // The pair is the number of times and the seconds, taken from "times" and "time".
    EXPECT_EQ(ADsLogic::getStartGameInterval(), std::make_pair(2, 3.5f));
    // Level 12 equals the top level, which is enough to count as reached.
    answer("getRemoteConfigString#show_homecustom_ads", R"({"show":true,"level":12,"time":30})");
    EXPECT_EQ(ADsLogic::getLockLastTimes(), 30);
    answer("getRemoteConfigString#show_quit_ads", R"({"show":false,"level":1,"times":4})");
    EXPECT_EQ(ADsLogic::getExitGameOpenLevel(), -1);
}

}  // namespace

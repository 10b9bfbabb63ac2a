// VelmSDK against a real VM with the recording stand-in com.android.client.Velm: what the Java side
// sees of each call, what comes back, and how the platform's reports reach the handlers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "VelmFallbackCases.h"
#include "app/sdk/SDKConfig.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/queue.h"
#include "engine/jni/jni.h"
#include "testing/jvm.h"

namespace {

const bool kJvmConfigured = engine::test::Jvm::configure(TEST_CLASSPATH, {TEST_LIBRARY});

// Class names use the slash form that JNI lookups expect, not the dotted Java form.
constexpr const char* kVelm = "com/android/client/Velm";
constexpr const char* kActivity = "org/velmgl/cpp/AppActivity";
constexpr const char* kReports = "orv/sdktest/Reports";

using velm_test::none;
using velm_test::result;
using velm_test::text;

// Empties the static callback slots. The recording handlers capture the fixture, so a slot left
// filled would point at a destroyed object in the next test.
void resetSlots() {
    VelmSDK::onPaymentResultCallback = nullptr;
    // The payment slot also stores reports that came while it had no handler. They are dropped
    // separately, or the next handler installed would receive them.
    VelmSDK::onPaymentResultCallback.clearKept();
    VelmSDK::onRewardAdResultCallback = nullptr;
    VelmSDK::onAdClosedCallback = nullptr;
    VelmSDK::onAdshowdCallback = nullptr;
    VelmSDK::onRestoreSuccessCallback = nullptr;
    VelmSDK::onSNSCallback = nullptr;
    VelmSDK::onLoginCallback = nullptr;
}

// Fixture that starts each test with empty Java logs, an empty main queue and empty slots, and
// offers short helpers for scripting answers, sending reports and recording what handlers get.
class VelmSdk : public engine::test::JvmEngineTest {
protected:
    // The base class goes first because the helpers used below need its VM. A failed assertion
    // here makes the test body be skipped, while TearDown still runs.
    void SetUp() override {
        JvmEngineTest::SetUp();
        ASSERT_NE(engine::jni::vm(), nullptr) << "JNI_OnLoad of the library did not run";
        // Taking a log also empties it, so both results are thrown away just to start clean.
        calls();
        activityCalls();
        // Reports still queued from earlier would otherwise run in this test's first frame and
        // reach its handlers.
        engine::MainQueue::shared().clear();
        resetSlots();
    }
    // Queue and slots are emptied while the fixture is still alive, because the handlers write
    // into its seen list. The base class is torn down last.
    void TearDown() override {
        engine::MainQueue::shared().clear();
        resetSlots();
        JvmEngineTest::TearDown();
    }

    // Returns the recorded calls and empties the log. Each call reads as name(arg|arg), several
    // are joined by newlines without one at the end, and no calls give an empty string.
    std::u16string calls() { return jvm().callText(kVelm, "takeCalls"); }
    // The activity keeps its own log, so a test can tell which of the two classes was called.
    std::u16string activityCalls() { return jvm().callText(kActivity, "takeCalls"); }
    void answer(const char16_t* method, const char16_t* value) {
        jvm().callVoid(kVelm, "answer", {method, value});
    }
    // Each script line is one native call: the export's short name, then its arguments separated
    // by bars. "rr|true|3" calls rr(true, 3). The posts are already in the queue when this
    // returns, so tests can read posted() straight away.
    void report(const char16_t* script) { jvm().callVoid(kReports, "eachOnItsThread", {script}); }

    // Counts what is queued and has not run yet.
    size_t posted() const { return engine::MainQueue::shared().pending(); }
    // One frame of the main loop: what the exports posted runs in its queue phase.
    void runMainLoop() { frames().step(); }

    // Handlers that log what they got, noting a call off the main thread or outside the queue phase.
    std::vector<std::string> seen;
    // Fills six slots with handlers that turn their arguments into one line of seen, so a whole
    // sequence of reports can be compared as a list.
    void installRecordingHandlers() {
        // The test's own thread counts as the main thread, since it is the one that steps the
        // frames.
        const auto main = std::this_thread::get_id();
        // Each handler keeps its own copy of this lambda, so it stays usable after this method
        // returns. A misplaced call is not reported here: its suffix makes the line differ from
        // the expected one, and the comparison in the test fails.
        auto mark = [this, main](std::string line) {
            if (std::this_thread::get_id() != main) line += " (off the main thread)";
            // Being on the right thread is not enough. A handler called straight from an
            // assignment or an export would also be on the main thread but not in this phase.
            if (context().loop().phase() != engine::Phase::Queue) line += " (outside the queue phase)";
            seen.push_back(line);
        };
        VelmSDK::onPaymentResultCallback = [mark](int status, int product) {
            mark("pay " + std::to_string(status) + " " + std::to_string(product));
        };
        VelmSDK::onRewardAdResultCallback = [mark](bool ok, int kind) {
            mark("reward " + text(ok) + " " + std::to_string(kind));
        };
        // The text is copied into the line during the call, so the pointer is not used afterwards.
        // It must not be null here, which holds because a null Java string arrives as "".
        VelmSDK::onAdshowdCallback = [mark](int kind, const char* info) {
            mark("shown " + std::to_string(kind) + " [" + info + "]");
        };
        VelmSDK::onAdClosedCallback = [mark](int kind, const char* info) {
            mark("closed " + std::to_string(kind) + " [" + info + "]");
        };
        VelmSDK::onSNSCallback = [mark](int type, bool ok, int extra) {
            mark("sns " + std::to_string(type) + " " + text(ok) + " " + std::to_string(extra));
        };
        VelmSDK::onLoginCallback = [mark](bool ok) { mark("login " + text(ok)); };
    }
};

// One row of a downward call: the scripted answer, the C++ result expected from it and the record
// Java must have made.
struct CallCase {
    const char* name;
    std::function<std::string()> call;
    const char16_t* answerKey;  // scripted answer of the stand-in (null: none)
    // Read only when answerKey is set.
    const char16_t* answerValue;
    std::string expected;     // the result as text ("-" for none)
    std::u16string recorded;  // the call as the Java side recorded it
};

// The Java name can differ from the C++ one: hasFullAd calls hasFull, rateUs calls rate,
// cancelLocalNotification calls cancelLocalMessage and isTambloAdAvailable calls hasTambloIconAd.
// The remote config rows show when the default applies: an answer of 0 with default 7 gives 7, and
// an empty or null text gives "dflt". A false cannot be told from a missing value, so the boolean
// default is ignored. The raw callIntMethod passes the 0 through.
TEST_F(VelmSdk, EachOperationCallsItsMethodWithItsArgumentsAndConvertsTheAnswer) {
    const char* tag = VelmSDK::AD_GAME_PASSLEVEL;
    const std::vector<CallCase> cases = {
        {"pay", none([] { VelmSDK::pay(12); }), nullptr, nullptr, "-", u"pay(12)"},
        {"hasRewardAd", result([=] { return VelmSDK::hasRewardAd(tag); }), u"hasRewardAd", u"true", "true",
         u"hasRewardAd(passlevel)"},
        {"showRewardAd", none([=] { VelmSDK::showRewardAd(tag, 4); }), nullptr, nullptr, "-",
         u"showRewardAd(passlevel|4)"},
        {"hasFullAd", result([=] { return VelmSDK::hasFullAd(tag); }), u"hasFull", u"true", "true",
         u"hasFull(passlevel)"},
        {"showFullAd", none([] { VelmSDK::showFullAd(VelmSDK::AD_GAME_HOMECUSTOM); }), nullptr, nullptr, "-",
         u"showFullAd(homecustom)"},
        {"rateUs", none([] { VelmSDK::rateUs(); }), nullptr, nullptr, "-", u"rate()"},
        {"getApp", none([] { VelmSDK::getApp("com.orbvolley.bubble"); }), nullptr, nullptr, "-",
         u"getApp(com.orbvolley.bubble)"},
        {"getConfig", result([] { return VelmSDK::getConfig(9); }), u"getConfig", u"1.0.3", "\"1.0.3\"",
         u"getConfig(9)"},
        {"getRemoteConfigString",
         result([] { return VelmSDK::getRemoteConfigString("gift_content", "50,5,5,5,5"); }),
         u"getRemoteConfigString", u"80,1,2,3,4", "\"80,1,2,3,4\"", u"getRemoteConfigString(gift_content)"},
        {"getRemoteConfigString, empty text",
         result([] { return VelmSDK::getRemoteConfigString("k", "dflt"); }), u"getRemoteConfigString", u"",
         "\"dflt\"", u"getRemoteConfigString(k)"},
        {"getRemoteConfigString, null text",
         result([] { return VelmSDK::getRemoteConfigString("k", "dflt"); }), u"getRemoteConfigString",
         u"<null>", "\"dflt\"", u"getRemoteConfigString(k)"},
        {"trackEvent/1", none([] { VelmSDK::trackEvent("launch"); }), nullptr, nullptr, "-",
         u"trackEvent(launch|default,default)"},
        {"trackEvent/2", none([] { VelmSDK::trackEvent("firstpurchase_passlevels", "level,level_12"); }),
         nullptr, nullptr, "-", u"trackEvent(firstpurchase_passlevels|level,level_12)"},
        {"showBanner", none([] { VelmSDK::showBanner(4); }), nullptr, nullptr, "-", u"showBanner(4)"},
        {"closeBanner", none([] { VelmSDK::closeBanner(); }), nullptr, nullptr, "-", u"closeBanner()"},
        {"isNetworkConnected", result([] { return VelmSDK::isNetworkConnected(); }), u"isNetworkConnected",
         u"true", "true", u"isNetworkConnected()"},
        {"setUserProperty", none([] { VelmSDK::setUserProperty("pay_times", "3"); }), nullptr, nullptr, "-",
         u"setUserProperty(pay_times|3)"},
        {"onQuit", none([] { VelmSDK::onQuit(); }), nullptr, nullptr, "-", u"onQuit()"},
        {"toast", none([] { VelmSDK::toast("hi"); }), nullptr, nullptr, "-", u"toast(hi)"},
        {"logout", none([] { VelmSDK::logout(); }), nullptr, nullptr, "-", u"logout()"},
        {"like", none([] { VelmSDK::like(); }), nullptr, nullptr, "-", u"like()"},
        {"invite", none([] { VelmSDK::invite(); }), nullptr, nullptr, "-", u"invite()"},
        {"share", none([] { VelmSDK::share(); }), nullptr, nullptr, "-", u"share()"},
        {"checkUpdate", none([] { VelmSDK::checkUpdate(); }), nullptr, nullptr, "-", u"checkUpdate()"},
        {"cancelLocalNotification", none([] { VelmSDK::cancelLocalNotification("daily"); }), nullptr, nullptr,
         "-", u"cancelLocalMessage(daily)"},
        {"pushLocalMessage",
         none([] { VelmSDK::pushLocalMessage("daily", "t", "c", 60, 5, true, "s", "e"); }), nullptr, nullptr,
         "-", u"pushLocalMessage(daily|t|c|60|5|true|s|e)"},
        {"hasTambloBannerAd", result([] { return VelmSDK::hasTambloBannerAd(); }), u"hasTambloBannerAd",
         u"true", "true", u"hasTambloBannerAd()"},
        {"showTambloBannerAd", none([] { VelmSDK::showTambloBannerAd(1, 2, 3, 4, "x"); }), nullptr, nullptr,
         "-", u"showTambloBannerAd(1|2|3|4|x)"},
        {"closeTambloBannerAd", none([] { VelmSDK::closeTambloBannerAd(); }), nullptr, nullptr, "-",
         u"closeTambloBannerAd()"},
        {"isTambloAdAvailable", result([] { return VelmSDK::isTambloAdAvailable(); }), u"hasTambloIconAd",
         u"true", "true", u"hasTambloIconAd()"},
        {"showTambloIconAd", none([] { VelmSDK::showTambloIconAd(5, 6, 7, 8, "y"); }), nullptr, nullptr, "-",
         u"showTambloIconAd(5|6|7|8|y)"},
        {"closeTambloIconAd", none([] { VelmSDK::closeTambloIconAd(); }), nullptr, nullptr, "-",
         u"closeTambloIconAd()"},
        {"hasBanner", result([=] { return VelmSDK::hasBanner(tag); }), u"hasBanner", u"true", "true",
         u"hasBanner(passlevel)"},
        {"getPaymentDatas", result([] { return VelmSDK::getPaymentDatas(); }), u"getPaymentDatas", u"[1,2]",
         "\"[1,2]\"", u"getPaymentDatas()"},
        {"me", result([] { return VelmSDK::me(); }), u"me", u"{\"id\":1}", "\"{\"id\":1}\"", u"me()"},
        {"friends", result([] { return VelmSDK::friends(); }), u"friends", u"[]", "\"[]\"", u"friends()"},
        {"getExtraData", result([] { return VelmSDK::getExtraData(); }), u"getExtraData", u"{\"a\":1}",
         "\"{\"a\":1}\"", u"getExtraData({})"},
        {"getRemoteConfigInt", result([] { return VelmSDK::getRemoteConfigInt("k", 7); }),
         u"getRemoteConfigInt", u"3", "3", u"getRemoteConfigInt(k)"},
        {"getRemoteConfigInt, 0", result([] { return VelmSDK::getRemoteConfigInt("k", 7); }),
         u"getRemoteConfigInt", u"0", "7", u"getRemoteConfigInt(k)"},
        {"getRemoteConfigLong", result([] { return VelmSDK::getRemoteConfigLong("k", 8); }),
         u"getRemoteConfigLong", u"5000000000", "5000000000L", u"getRemoteConfigLong(k)"},
        {"getRemoteConfigLong, 0", result([] { return VelmSDK::getRemoteConfigLong("k", 8); }),
         u"getRemoteConfigLong", u"0", "8L", u"getRemoteConfigLong(k)"},
        {"getRemoteConfigDouble", result([] { return VelmSDK::getRemoteConfigDouble("k", 2.5); }),
         u"getRemoteConfigDouble", u"0.25", text(0.25), u"getRemoteConfigDouble(k)"},
        {"getRemoteConfigDouble, 0", result([] { return VelmSDK::getRemoteConfigDouble("k", 2.5); }),
         u"getRemoteConfigDouble", u"0", text(2.5), u"getRemoteConfigDouble(k)"},
        {"getRemoteConfigBoolean", result([] { return VelmSDK::getRemoteConfigBoolean("k", false); }),
         u"getRemoteConfigBoolean", u"true", "true", u"getRemoteConfigBoolean(k)"},
        {"getRemoteConfigBoolean ignores the default",
         result([] { return VelmSDK::getRemoteConfigBoolean("k", true); }), u"getRemoteConfigBoolean",
         u"false", "false", u"getRemoteConfigBoolean(k)"},
        {"isLogin", result([] { return VelmSDK::isLogin(); }), u"isLogin", u"true", "true", u"isLogin()"},
        {"login", none([] { VelmSDK::login([](bool) {}); }), nullptr, nullptr, "-", u"login()"},
        {"callVoidMethod/0", none([] { VelmSDK::callVoidMethod("share"); }), nullptr, nullptr, "-",
         u"share()"},
        {"callVoidMethod/I", none([] { VelmSDK::callVoidMethod("pay", 5); }), nullptr, nullptr, "-",
         u"pay(5)"},
        {"callVoidMethod/SS", none([] { VelmSDK::callVoidMethod("trackEvent", "a", "b"); }), nullptr, nullptr,
         "-", u"trackEvent(a|b)"},
        {"callVoidUTFMethod", none([] { VelmSDK::callVoidUTFMethod("toast", "t"); }), nullptr, nullptr, "-",
         u"toast(t)"},
        {"callBoolMethod/0", result([] { return VelmSDK::callBoolMethod("isLogin"); }), u"isLogin", u"true",
         "true", u"isLogin()"},
        {"callBoolMethod/S", result([] { return VelmSDK::callBoolMethod("hasBanner", "x"); }), u"hasBanner",
         u"true", "true", u"hasBanner(x)"},
        {"callUTFMethod/0", result([] { return VelmSDK::callUTFMethod("me"); }), u"me", u"m", "\"m\"",
         u"me()"},
        {"callUTFMethod/S", result([] { return VelmSDK::callUTFMethod("getExtraData", "q"); }),
         u"getExtraData", u"e", "\"e\"", u"getExtraData(q)"},
        {"callUTFMethod/I", result([] { return VelmSDK::callUTFMethod("getConfig", 3); }), u"getConfig",
         u"api", "\"api\"", u"getConfig(3)"},
        {"callIntMethod/S", result([] { return VelmSDK::callIntMethod("getRemoteConfigInt", "k"); }),
         u"getRemoteConfigInt", u"0", "0", u"getRemoteConfigInt(k)"},
        {"callLongMethod/S", result([] { return VelmSDK::callLongMethod("getRemoteConfigLong", "k"); }),
         u"getRemoteConfigLong", u"-1", "-1L", u"getRemoteConfigLong(k)"},
        {"callDoubleMethod/S", result([] { return VelmSDK::callDoubleMethod("getRemoteConfigDouble", "k"); }),
         u"getRemoteConfigDouble", u"0.5", text(0.5), u"getRemoteConfigDouble(k)"},
    };
    for (const auto& c : cases) {
        // The answer has to be in place before the call. Rows without a result leave the script
        // alone.
        if (c.answerKey) answer(c.answerKey, c.answerValue);
        EXPECT_EQ(c.call(), c.expected) << c.name;
        // The log is taken once per row, so it must hold exactly this call. A second call from the
        // same operation would show up as an extra line.
        EXPECT_EQ(calls(), c.recorded) << c.name;
        EXPECT_FALSE(env()->ExceptionCheck()) << c.name;
    }
}

// isIPad and postEmail use the activity class, unlike the operations in the table above.
TEST_F(VelmSdk, TheTabletCheckAndTheMailGoToTheActivity) {
    jvm().callVoid(kActivity, "setPad", {u"true"});
    EXPECT_TRUE(VelmSDK::isIPad());
    jvm().callVoid(kActivity, "setPad", {u"false"});
    EXPECT_FALSE(VelmSDK::isIPad());
    VelmSDK::postEmail("help@orbvolley.example", "text");
    EXPECT_EQ(activityCalls(), u"isPad()\nisPad()\nPostEmail(help@orbvolley.example|text)");
    // An empty log here proves that nothing went to the SDK class as well.
    EXPECT_EQ(calls(), u"");
}

// C++ texts are UTF-8 and Java texts are UTF-16, so both directions need a real conversion. The
// four-byte emoji is the hard case: JNI's own UTF functions use a modified UTF-8 that has no
// four-byte form.
TEST_F(VelmSdk, TextsCrossWithEveryCharacterIntact) {
    VelmSDK::trackEvent("ev", "name,Zo\xC3\xAB \xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(calls(), u"trackEvent(ev|name,Zo\u00EB \U0001F600 \u4E2D\u6587)");
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // b would become part of \xFF.
    VelmSDK::setUserProperty("n",
                             "a\xFF"
                             "b\xE2\x82");  // bad bytes reach Java as U+FFFD
    // The lone FF byte becomes one U+FFFD. The sequence E2 82, cut off before its third byte, also
    // becomes one and not two.
    EXPECT_EQ(calls(), u"setUserProperty(n|a\uFFFDb\uFFFD)");
    VelmSDK::toast(nullptr);  // a null C string passes as ""
    EXPECT_EQ(calls(), u"toast()");

    // The way back: U+73A9 must come out as the bytes E7 8E A9, and the emoji, a surrogate pair in
    // Java, as a single four-byte sequence.
    answer(u"getConfig", u"\u73A9\u5BB6\U0001F600");
    EXPECT_EQ(VelmSDK::getConfig(11), "\xE7\x8E\xA9\xE5\xAE\xB6\xF0\x9F\x98\x80");
    answer(u"getConfig", u"<null>");
    EXPECT_EQ(VelmSDK::getConfig(11), "");  // a null Java string reads as ""
    calls();
}

// A throw is treated like a missing method, not like an empty answer. getRemoteConfigString gives
// "{}" here although an empty text gives the default, while getRemoteConfigInt gives its default
// of 9 in both situations.
TEST_F(VelmSdk, AThrowingMethodAnswersTheFallbackAndLeavesNothingPending) {
    const std::vector<CallCase> cases = {
        {"hasRewardAd", result([] { return VelmSDK::hasRewardAd("passlevel"); }), u"hasRewardAd", u"<throw>",
         "false", u"hasRewardAd(passlevel)"},
        {"getConfig", result([] { return VelmSDK::getConfig(1); }), u"getConfig", u"<throw>", "\"\"",
         u"getConfig(1)"},
        {"getRemoteConfigString", result([] { return VelmSDK::getRemoteConfigString("k", "dflt"); }),
         u"getRemoteConfigString", u"<throw>", "\"{}\"", u"getRemoteConfigString(k)"},
        {"getExtraData", result([] { return VelmSDK::getExtraData(); }), u"getExtraData", u"<throw>",
         "\"{}\"", u"getExtraData({})"},
        {"getRemoteConfigInt", result([] { return VelmSDK::getRemoteConfigInt("k", 9); }),
         u"getRemoteConfigInt", u"<throw>", "9", u"getRemoteConfigInt(k)"},
        {"pay", none([] { VelmSDK::pay(1); }), u"pay", u"<throw>", "-", u"pay(1)"},
    };
    for (const auto& c : cases) {
        answer(c.answerKey, c.answerValue);
        EXPECT_EQ(c.call(), c.expected) << c.name;
        // Checked before calls(), which enters Java itself: JNI allows very few functions while an
        // exception is pending.
        EXPECT_FALSE(env()->ExceptionCheck()) << c.name;
        EXPECT_EQ(calls(), c.recorded) << c.name;
    }
    // The bridge still works afterwards.
    EXPECT_EQ(VelmSDK::getConfig(2), "");
    // The empty result alone could be a fallback. The record shows that the call really reached
    // Java.
    EXPECT_EQ(calls(), u"getConfig(2)");
}

// Each number gets a different answer, so two fields reading each other's number would be noticed:
// 1 is appid, 11 uuid, 3 api, 7 land, 6 language and 9 version.
TEST_F(VelmSdk, SdkConfigReadsItsValuesInOrder) {
    answer(u"getConfig#1", u"69613150");
    answer(u"getConfig#11", u"player-7");
    answer(u"getConfig#3", u"api-v2");
    answer(u"getConfig#7", u"land-x");
    answer(u"getConfig#6", u"en");
    answer(u"getConfig#9", u"1.2.0");
    SDKConfig::initSDKConfig();
    // Compares the sequence as well as the set of calls, so reordering the reads in
    // initSDKConfig() fails here.
    EXPECT_EQ(calls(),
              u"getConfig(1)\ngetConfig(11)\ngetConfig(3)\ngetConfig(7)\ngetConfig(6)\ngetConfig(9)");
    EXPECT_EQ(SDKConfig::appid, "69613150");
    EXPECT_EQ(SDKConfig::uuid, "player-7");
    EXPECT_EQ(SDKConfig::api, "api-v2");
    EXPECT_EQ(SDKConfig::land, "land-x");
    EXPECT_EQ(SDKConfig::language, "en");
    EXPECT_EQ(SDKConfig::version, "1.2.0");
    EXPECT_TRUE(SDKConfig::hasIdentity());
}

// Sends all the kinds of report that post, then checks that nothing runs early and that one frame
// delivers everything in the order sent.
TEST_F(VelmSdk, ReportsReachTheirHandlersOnTheMainThreadInOrder) {
    installRecordingHandlers();
    report(
        u"pr|12|0\n"
        u"rr|true|3\n"
        u"rr|true|3\n"
        u"rr|false|4\n"
        u"aws|1|shown \u2713\U0001F600\n"
        u"awd|2|closed\n"
        u"sns|1|true|5\n"
        u"sns|2|false|0\n"
        u"aws|3|<null>\n"
        u"pr|4|1\n");
    EXPECT_TRUE(seen.empty()) << "handlers run only from the main queue";
    // Ten script lines give ten posts but eleven handler calls, because the single post for SNS
    // type 1 serves both the login and the SNS slot.
    EXPECT_EQ(posted(), 10u);
    runMainLoop();
    const std::vector<std::string> expected = {
        "pay 0 12",  // (product, status) reversed into (status, product)
        "reward true 3",
        "reward true 3",  // a repeated report reaches the handler twice
        "reward false 4",    "shown 1 [shown \xE2\x9C\x93\xF0\x9F\x98\x80]",
        "closed 2 [closed]",
        "login true",  // type 1: the login slot first, then the SNS slot
        "sns 1 true 5",      "sns 2 false 0",
        "shown 3 []",  // a null String argument reads as ""
        "pay 1 4",
    };
    EXPECT_EQ(seen, expected);
}

// The script leaves out pr on purpose of the rule it checks: payment reports are kept when no
// handler is set, these kinds are not.
TEST_F(VelmSdk, AReportForAnEmptySlotIsDropped) {
    report(u"rr|true|1\nawd|1|x\naws|1|y\nsns|1|true|0\nsns|2|true|0\n");
    // An export posts without regard to whether a handler exists. The slot is examined when the
    // post runs.
    EXPECT_EQ(posted(), 5u);
    runMainLoop();
    // Installing handlers afterwards brings nothing back.
    installRecordingHandlers();
    // Assigning a handler must not post anything again for these slots.
    EXPECT_EQ(posted(), 0u);
    runMainLoop();
    EXPECT_TRUE(seen.empty());
}

// A handler installed between the post and the frame still gets the report, so an export must not
// read the slot at the time it posts.
TEST_F(VelmSdk, TheSlotIsLookedAtWhenTheReportRuns) {
    report(u"rr|true|2\n");
    installRecordingHandlers();  // after the post, before the main loop runs it
    runMainLoop();
    EXPECT_EQ(seen, std::vector<std::string>{"reward true 2"});
}

// A purchase reported before the game has a handler must not be lost, so this slot stores what it
// cannot deliver.
TEST_F(VelmSdk, PaymentReportsBeforeTheHandlerAreKeptAndDeliveredInOrder) {
    report(u"pr|3|0\npr|5|1\n");
    // Running the two posts without a handler moves them from the queue into the slot's store.
    runMainLoop();
    EXPECT_EQ(VelmSDK::onPaymentResultCallback.keptCount(), 2u);

    report(u"pr|7|0\n");  // posted, not yet run, when the handler arrives
    installRecordingHandlers();
    EXPECT_TRUE(seen.empty()) << "kept reports are not delivered inside the assignment";
    runMainLoop();
    // Product 7 was queued before the handler arrived but must still come after 3 and 5, so it
    // cannot overtake the older kept reports.
    EXPECT_EQ(seen, (std::vector<std::string>{"pay 0 3", "pay 1 5", "pay 0 7"}));
    // Delivered reports leave the store, otherwise a later handler would receive the same payments
    // again.
    EXPECT_EQ(VelmSDK::onPaymentResultCallback.keptCount(), 0u);

    report(u"pr|8|0\n");
    runMainLoop();
    EXPECT_EQ(seen.back(), "pay 0 8");
    // Three earlier lines plus this one: the new report arrived once and none of the kept ones was
    // repeated.
    EXPECT_EQ(seen.size(), 4u);
}

// The script mixes rr and pr, so the order must hold across kinds of report and not just within
// one. A separate queue for payments would break it.
TEST_F(VelmSdk, ReportsFromOneThreadKeepTheirOrder) {
    installRecordingHandlers();
    jvm().callVoid(kReports, "allOnOneThread", {u"rr|true|0\nrr|true|1\nrr|true|2\npr|9|0\nrr|false|3\n"});
    runMainLoop();
    EXPECT_EQ(seen, (std::vector<std::string>{"reward true 0", "reward true 1", "reward true 2", "pay 0 9",
                                              "reward false 3"}));
}

// These eleven exports must accept their arguments, null strings and an emoji among them, without
// queueing work or calling a handler.
TEST_F(VelmSdk, ReadOnlyReportsPostNothing) {
    installRecordingHandlers();
    report(
        u"nd|x\nlar|<null>\npe|p\nps|\U0001F600\nsr|1|2|s\nurl|1|2|<null>\nawc|1|2|a\nlb|1|2|f|<null>\n"
        u"hal\npv\ngr\n");
    EXPECT_EQ(posted(), 0u);
    EXPECT_TRUE(seen.empty());
}

// The VM finds native methods by names built from package, class and method, as in
// Java_com_android_client_Velm_pr. An export with a C++ mangled or hidden name would not be found
// by dlsym.
TEST_F(VelmSdk, TheLibraryExportsTheEntryPointsByTheirPlainNames) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the test
    // inspects the copy the VM uses and does not load another.
    void* library = dlopen(TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name :
         {"JNI_OnLoad", "Java_com_android_client_Velm_pr", "Java_com_android_client_Velm_rr",
          "Java_com_android_client_Velm_aws", "Java_com_android_client_Velm_awd",
          "Java_com_android_client_Velm_sns", "Java_com_android_client_Velm_nd",
          "Java_com_android_client_Velm_lar", "Java_com_android_client_Velm_pe",
          "Java_com_android_client_Velm_ps", "Java_com_android_client_Velm_sr",
          "Java_com_android_client_Velm_url", "Java_com_android_client_Velm_awc",
          "Java_com_android_client_Velm_lb", "Java_com_android_client_Velm_hal",
          "Java_com_android_client_Velm_pv", "Java_com_android_client_Velm_gr"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, which is given back here.
    dlclose(library);
}

}  // namespace

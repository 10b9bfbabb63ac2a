// Every VelmSDK operation with the answer it gives when the platform cannot answer (no VM, no class,
// no method). Results are written as text so one table covers every return type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/sdk/VelmSDK.h"

namespace velm_test {

// Builds the shared table that the fallback tests walk, one row for each platform operation or
// call variant. Each row holds a deferred call and the text it must produce. none() and result()
// wrap lambdas with different return types into one signature, and result() passes the answer
// through the text() overloads so that bool, int, long long, double and string can be compared as
// strings. Building the table calls no operation: that happens when a test invokes a row's call,
// and the test then compares the returned text with the expected one.
struct FallbackCase {
    // Printed when a row fails, so it has to tell overloads apart: "callVoidMethod/I" passes one
    // int, "callVoidMethod/SS" two strings.
    const char* name;
    // Runs the operation afresh each time it is invoked and returns its answer as text.
    std::function<std::string()> call;
    std::string expected;  // "-" for operations without a result
};

// Needed beside the int overload, since a bool would otherwise promote to int and print as 1. A
// const char* would also land here, because pointer to bool is a built-in conversion and beats the
// one to std::string.
inline std::string text(bool b) {
    return b ? "true" : "false";
}
inline std::string text(int v) {
    return std::to_string(v);
}
// The suffix keeps the types apart: 8LL gives "8L" where an int 8 gives "8", so an operation that
// changes its return type fails its row.
inline std::string text(long long v) {
    return std::to_string(v) + "L";
}
// std::to_string writes six decimals, so 2.5 becomes "2.500000". Rows therefore write their
// expectation as text(2.5) and not as a literal.
inline std::string text(double v) {
    return std::to_string(v);
}
// The quotes make an empty answer visible as "" and keep it distinct from the "-" of an operation
// without a result. Quotes inside the text are not escaped.
inline std::string text(const std::string& s) {
    return "\"" + s + "\"";
}

// Adapts an operation without a result. The dash is returned after f() comes back, so such a row
// proves only that the call returned.
template <class F>
std::function<std::string()> none(F f) {
    // f is captured by value because the parameter is gone once none() returns, long before a test
    // runs the closure.
    return [f] {
        f();
        return std::string("-");
    };
}

// The return type of f picks the text() overload at compile time, so a type without a fitting
// overload does not build.
template <class F>
std::function<std::string()> result(F f) {
    return [f] { return text(f()); };
}

// The fallback is not always the default the caller passed: getRemoteConfigInt("k", 7) answers 7,
// but getRemoteConfigBoolean("k", true) answers false and getRemoteConfigString answers "{}". The
// raw call...Method rows show the plain zero, false or empty value. login() has no row because it
// also fills a callback slot.
inline std::vector<FallbackCase> fallbackCases() {
    // The lambdas copy this pointer, not the text, and run after this function has returned.
    const char* tag = VelmSDK::AD_GAME_PASSLEVEL;
    return {
        {"pay", none([] { VelmSDK::pay(3); }), "-"},
        {"hasRewardAd", result([=] { return VelmSDK::hasRewardAd(tag); }), "false"},
        {"showRewardAd", none([=] { VelmSDK::showRewardAd(tag, 4); }), "-"},
        {"hasFullAd", result([=] { return VelmSDK::hasFullAd(tag); }), "false"},
        {"showFullAd", none([=] { VelmSDK::showFullAd(tag); }), "-"},
        {"rateUs", none([] { VelmSDK::rateUs(); }), "-"},
        {"getApp", none([] { VelmSDK::getApp("com.example.app"); }), "-"},
        {"getConfig", result([] { return VelmSDK::getConfig(1); }), "\"\""},
        {"getRemoteConfigString",
         result([] { return VelmSDK::getRemoteConfigString("gift_content", "50,5,5,5,5"); }), "\"{}\""},
        {"trackEvent/1", none([] { VelmSDK::trackEvent("launch"); }), "-"},
        {"trackEvent/2", none([] { VelmSDK::trackEvent("win", "level,level_3"); }), "-"},
        {"showBanner", none([] { VelmSDK::showBanner(4); }), "-"},
        {"closeBanner", none([] { VelmSDK::closeBanner(); }), "-"},
        {"isIPad", result([] { return VelmSDK::isIPad(); }), "false"},
        {"isNetworkConnected", result([] { return VelmSDK::isNetworkConnected(); }), "false"},
        {"setUserProperty", none([] { VelmSDK::setUserProperty("pay_times", "2"); }), "-"},
        {"onQuit", none([] { VelmSDK::onQuit(); }), "-"},
        {"toast", none([] { VelmSDK::toast("hi"); }), "-"},
        {"logout", none([] { VelmSDK::logout(); }), "-"},
        {"like", none([] { VelmSDK::like(); }), "-"},
        {"invite", none([] { VelmSDK::invite(); }), "-"},
        {"share", none([] { VelmSDK::share(); }), "-"},
        {"checkUpdate", none([] { VelmSDK::checkUpdate(); }), "-"},
        {"cancelLocalNotification", none([] { VelmSDK::cancelLocalNotification("daily"); }), "-"},
        {"pushLocalMessage",
         none([] { VelmSDK::pushLocalMessage("daily", "t", "c", 60, 0, false, "s", "e"); }), "-"},
        {"hasTambloBannerAd", result([] { return VelmSDK::hasTambloBannerAd(); }), "false"},
        {"showTambloBannerAd", none([] { VelmSDK::showTambloBannerAd(1, 2, 3, 4, "x"); }), "-"},
        {"closeTambloBannerAd", none([] { VelmSDK::closeTambloBannerAd(); }), "-"},
        {"isTambloAdAvailable", result([] { return VelmSDK::isTambloAdAvailable(); }), "false"},
        {"showTambloIconAd", none([] { VelmSDK::showTambloIconAd(1, 2, 3, 4, "x"); }), "-"},
        {"closeTambloIconAd", none([] { VelmSDK::closeTambloIconAd(); }), "-"},
        {"hasBanner", result([=] { return VelmSDK::hasBanner(tag); }), "false"},
        {"getPaymentDatas", result([] { return VelmSDK::getPaymentDatas(); }), "\"\""},
        {"me", result([] { return VelmSDK::me(); }), "\"\""},
        {"friends", result([] { return VelmSDK::friends(); }), "\"\""},
        {"getExtraData", result([] { return VelmSDK::getExtraData(); }), "\"{}\""},
        {"getRemoteConfigInt", result([] { return VelmSDK::getRemoteConfigInt("k", 7); }), "7"},
        {"getRemoteConfigLong", result([] { return VelmSDK::getRemoteConfigLong("k", 8LL); }), "8L"},
        {"getRemoteConfigDouble", result([] { return VelmSDK::getRemoteConfigDouble("k", 2.5); }), text(2.5)},
        {"getRemoteConfigBoolean", result([] { return VelmSDK::getRemoteConfigBoolean("k", true); }),
         "false"},
        {"isLogin", result([] { return VelmSDK::isLogin(); }), "false"},
        {"postEmail", none([] { VelmSDK::postEmail("a@b.c", "text"); }), "-"},
        {"callVoidMethod/0", none([] { VelmSDK::callVoidMethod("onQuit"); }), "-"},
        {"callVoidMethod/I", none([] { VelmSDK::callVoidMethod("pay", 1); }), "-"},
        {"callVoidMethod/SS", none([] { VelmSDK::callVoidMethod("trackEvent", "a", "b"); }), "-"},
        {"callVoidUTFMethod", none([] { VelmSDK::callVoidUTFMethod("toast", "a"); }), "-"},
        {"callBoolMethod/0", result([] { return VelmSDK::callBoolMethod("isLogin"); }), "false"},
        {"callBoolMethod/S", result([] { return VelmSDK::callBoolMethod("hasBanner", "a"); }), "false"},
        {"callUTFMethod/0", result([] { return VelmSDK::callUTFMethod("me"); }), "\"\""},
        {"callUTFMethod/S", result([] { return VelmSDK::callUTFMethod("getExtraData", "{}"); }), "\"\""},
        {"callUTFMethod/I", result([] { return VelmSDK::callUTFMethod("getConfig", 1); }), "\"\""},
        {"callIntMethod/0", result([] { return VelmSDK::callIntMethod("count"); }), "0"},
        {"callIntMethod/S", result([] { return VelmSDK::callIntMethod("getRemoteConfigInt", "k"); }), "0"},
        {"callLongMethod/0", result([] { return VelmSDK::callLongMethod("count"); }), "0L"},
        {"callLongMethod/S", result([] { return VelmSDK::callLongMethod("getRemoteConfigLong", "k"); }),
         "0L"},
        {"callDoubleMethod/0", result([] { return VelmSDK::callDoubleMethod("count"); }), text(0.0)},
        {"callDoubleMethod/S", result([] { return VelmSDK::callDoubleMethod("getRemoteConfigDouble", "k"); }),
         text(0.0)},
        {"onCreate", none([] { VelmSDK::onCreate(); }), "-"},
        {"rateInApp", none([] { VelmSDK::rateInApp(); }), "-"},
        {"cancelAllLocalNotifications", none([] { VelmSDK::cancelAllLocalNotifications(); }), "-"},
        {"getScreenWidth", result([] { return VelmSDK::getScreenWidth(); }), "0"},
        {"getScreenHeight", result([] { return VelmSDK::getScreenHeight(); }), "0"},
        {"getScreenDesignWidth", result([] { return VelmSDK::getScreenDesignWidth(); }), "0"},
        {"getScreenDesignHeight", result([] { return VelmSDK::getScreenDesignHeight(); }), "0"},
        {"justShowFullAd", result([] { return VelmSDK::justShowFullAd(); }), "false"},
        {"isIPhoneX", result([] { return VelmSDK::isIPhoneX(); }), "false"},
    };
}

}  // namespace velm_test

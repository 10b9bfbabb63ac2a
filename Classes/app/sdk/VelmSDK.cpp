/*
 * Carries the game's platform calls over JNI to static Java methods, nearly all of them on the
 * class in SDK_CLASS_NAME_ and a few on the app activity. The wrappers go through callStatic,
 * directly or by way of the call...Method helpers, pairing a method name with a JNI signature.
 * Those that return a value pass a neutral fallback first, which is the answer when the Java
 * method is missing. Answers that come later have static callback slots, and the kind of the last
 * requested reward ad is kept until it is taken.
 */
#include "app/sdk/VelmSDK.h"

#include "engine/jni/jni.h"

using engine::jni::callStatic;

namespace {

constexpr const char* kSdk = VelmSDK::SDK_CLASS_NAME_;
constexpr const char* kActivity = VelmSDK::APP_ACTIVITY_CLASS_NAME_;

// Building a std::string from a null pointer is undefined, so null becomes "" first.
const char* orEmpty(const char* s) {
    return s ? s : "";
}

}  // namespace

// The slots start empty, so whoever calls one must check that it is set.
VelmSDK::PaymentResultSlot VelmSDK::onPaymentResultCallback;
std::function<void(bool ok, int kind)> VelmSDK::onRewardAdResultCallback;
std::function<void(int kind, const char* info)> VelmSDK::onAdClosedCallback;
std::function<void(int kind, const char* info)> VelmSDK::onAdshowdCallback;
std::function<void(int)> VelmSDK::onRestoreSuccessCallback;
std::function<void(int type, bool ok, int extra)> VelmSDK::onSNSCallback;
std::function<void(bool ok)> VelmSDK::onLoginCallback;
// -1 means that no reward ad request is waiting.
int VelmSDK::_pendingRewardKind = -1;

void VelmSDK::pay(int product) {
    callStatic<void>(kSdk, "pay", "(I)V", product);
}

// False also when the Java method is missing, so an ad is then reported as not available.
bool VelmSDK::hasRewardAd(const char* tag) {
    return callStatic(false, kSdk, "hasRewardAd", "(Ljava/lang/String;)Z", tag);
}

void VelmSDK::showRewardAd(const char* tag, int kind) {
    // Stored before the Java call, so that a result arriving during that call already finds its
    // kind.
    _pendingRewardKind = kind;  // a new request replaces one still waiting
    callStatic<void>(kSdk, "showRewardAd", "(Ljava/lang/String;I)V", tag, kind);
}

// Reading clears the kind, so one request is answered once: after showRewardAd(tag, 3) the first
// call gives 3 and the next gives -1.
int VelmSDK::takePendingRewardKind() {
    const int kind = _pendingRewardKind;
    _pendingRewardKind = -1;
    return kind;
}

// The Java method is called "hasFull", without the "Ad" of the C++ name; the lookup goes by the
// Java name.
bool VelmSDK::hasFullAd(const char* tag) {
    return callStatic(false, kSdk, "hasFull", "(Ljava/lang/String;)Z", tag);
}

void VelmSDK::showFullAd(const char* tag) {
    callStatic<void>(kSdk, "showFullAd", "(Ljava/lang/String;)V", tag);
}

void VelmSDK::rateUs() {
    callStatic<void>(kSdk, "rate", "()V");
}

void VelmSDK::getApp(const char* package) {
    callStatic<void>(kSdk, "getApp", "(Ljava/lang/String;)V", package);
}

// Gives "" when the Java method is missing, which callers cannot tell from a value that is really
// empty.
std::string VelmSDK::getConfig(int index) {
    return callStatic(std::string(), kSdk, "getConfig", "(I)Ljava/lang/String;", index);
}

std::string VelmSDK::getRemoteConfigString(const char* key, const char* fallback) {
    // A missing method answers "{}", which is not empty, so only a real empty text takes the fallback.
    std::string text = callStatic(std::string("{}"), kSdk, "getRemoteConfigString",
                                  "(Ljava/lang/String;)Ljava/lang/String;", key);
    if (text.empty()) return orEmpty(fallback);
    return text;
}

// Sends placeholder data, since the Java method takes two strings.
void VelmSDK::trackEvent(const char* name) {
    trackEvent(name, "default,default");
}

void VelmSDK::trackEvent(const char* name, const char* data) {
    callVoidMethod("trackEvent", name, data);
}

void VelmSDK::showBanner(int position) {
    callStatic<void>(kSdk, "showBanner", "(I)V", position);
}

void VelmSDK::closeBanner() {
    callStatic<void>(kSdk, "closeBanner", "()V");
}

// Asked of the activity class, not of the SDK class as most calls are.
bool VelmSDK::isIPad() {
    return callStatic(false, kActivity, "isPad", "()Z");
}

bool VelmSDK::isNetworkConnected() {
    return callStatic(false, kSdk, "isNetworkConnected", "()Z");
}

void VelmSDK::setUserProperty(const char* name, const char* value) {
    callStatic<void>(kSdk, "setUserProperty", "(Ljava/lang/String;Ljava/lang/String;)V", name, value);
}

void VelmSDK::onQuit() {
    callStatic<void>(kSdk, "onQuit", "()V");
}

void VelmSDK::toast(const char* text) {
    callStatic<void>(kSdk, "toast", "(Ljava/lang/String;)V", text);
}

void VelmSDK::logout() {
    callStatic<void>(kSdk, "logout", "()V");
}

void VelmSDK::like() {
    callStatic<void>(kSdk, "like", "()V");
}

void VelmSDK::invite() {
    callStatic<void>(kSdk, "invite", "()V");
}

void VelmSDK::share() {
    callStatic<void>(kSdk, "share", "()V");
}

void VelmSDK::checkUpdate() {
    callStatic<void>(kSdk, "checkUpdate", "()V");
}

// The Java side says "Message" where this name says "Notification"; the key is what ties a cancel
// to a message from pushLocalMessage.
void VelmSDK::cancelLocalNotification(const char* key) {
    callStatic<void>(kSdk, "cancelLocalMessage", "(Ljava/lang/String;)V", key);
}

// The signature lists three strings, two ints (I), a boolean (Z) and two strings. The arguments
// must keep that order and those types, because JNI does not convert them.
void VelmSDK::pushLocalMessage(const char* key, const char* title, const char* content, int delaySeconds,
                               int repeatSeconds, bool repeat, const char* sound, const char* extra) {
    callStatic<void>(
        kSdk, "pushLocalMessage",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIZLjava/lang/String;Ljava/lang/String;)V",
        key, title, content, delaySeconds, repeatSeconds, repeat, sound, extra);
}

bool VelmSDK::hasTambloBannerAd() {
    return callStatic(false, kSdk, "hasTambloBannerAd", "()Z");
}

void VelmSDK::showTambloBannerAd(int x, int y, int width, int height, const char* tag) {
    callStatic<void>(kSdk, "showTambloBannerAd", "(IIIILjava/lang/String;)V", x, y, width, height, tag);
}

void VelmSDK::closeTambloBannerAd() {
    callStatic<void>(kSdk, "closeTambloBannerAd", "()V");
}

// Asks about the icon ad only; the banner ad has its own check in hasTambloBannerAd.
bool VelmSDK::isTambloAdAvailable() {
    return callStatic(false, kSdk, "hasTambloIconAd", "()Z");
}

void VelmSDK::showTambloIconAd(int x, int y, int width, int height, const char* tag) {
    callStatic<void>(kSdk, "showTambloIconAd", "(IIIILjava/lang/String;)V", x, y, width, height, tag);
}

void VelmSDK::closeTambloIconAd() {
    callStatic<void>(kSdk, "closeTambloIconAd", "()V");
}

bool VelmSDK::hasBanner(const char* tag) {
    return callStatic(false, kSdk, "hasBanner", "(Ljava/lang/String;)Z", tag);
}

std::string VelmSDK::getPaymentDatas() {
    return callUTFMethod("getPaymentDatas");
}

std::string VelmSDK::me() {
    return callUTFMethod("me");
}

std::string VelmSDK::friends() {
    return callUTFMethod("friends");
}

// The fallback is "{}" and not "", so a caller that parses the answer as JSON still gets a valid
// empty object when the method is missing.
std::string VelmSDK::getExtraData(const char* data) {
    return callStatic(std::string("{}"), kSdk, "getExtraData", "(Ljava/lang/String;)Ljava/lang/String;",
                      data);
}

// 0 stands for "no value", both from Java and from the helper's fallback. With a default of 5, an
// answer of 3 gives 3 and an answer of 0 gives 5, so a key set to 0 remotely reads as the default.
int VelmSDK::getRemoteConfigInt(const char* key, int defaultValue) {
    const int value = callIntMethod("getRemoteConfigInt", key);
    return value != 0 ? value : defaultValue;
}

// Same rule as getRemoteConfigInt: 0 gives the default.
long long VelmSDK::getRemoteConfigLong(const char* key, long long defaultValue) {
    const long long value = callLongMethod("getRemoteConfigLong", key);
    return value != 0 ? value : defaultValue;
}

// Compared with exactly 0.0, so even a tiny nonzero answer is kept.
double VelmSDK::getRemoteConfigDouble(const char* key, double defaultValue) {
    const double value = callDoubleMethod("getRemoteConfigDouble", key);
    return value != 0.0 ? value : defaultValue;
}

bool VelmSDK::getRemoteConfigBoolean(const char* key, bool /*defaultValue*/) {
    return callBoolMethod("getRemoteConfigBoolean", key);
}

bool VelmSDK::isLogin() {
    return callBoolMethod("isLogin");
}

// The callback is stored before Java is called, so a quick answer finds it. There is one slot: a
// second login replaces the callback of a first that is still waiting.
void VelmSDK::login(std::function<void(bool ok)> callback) {
    onLoginCallback = std::move(callback);
    callVoidMethod("login");
}

void VelmSDK::postEmail(const char* address, const char* text) {
    callStatic<void>(kActivity, "PostEmail", "(Ljava/lang/String;Ljava/lang/String;)V", address, text);
}

// The helpers from here on fix the signature for each mix of arguments and result, so a caller
// gives only the method name. JNI looks a method up by name and signature together, so the
// overload chosen must match the Java declaration: an int argument picks "(I)V", two strings pick
// the two-string form.
void VelmSDK::callVoidMethod(const char* method) {
    callStatic<void>(kSdk, method, "()V");
}

void VelmSDK::callVoidMethod(const char* method, int value) {
    callStatic<void>(kSdk, method, "(I)V", value);
}

void VelmSDK::callVoidMethod(const char* method, const char* a, const char* b) {
    callStatic<void>(kSdk, method, "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
}

void VelmSDK::callVoidUTFMethod(const char* method, const char* text) {
    callStatic<void>(kSdk, method, "(Ljava/lang/String;)V", text);
}

bool VelmSDK::callBoolMethod(const char* method) {
    return callStatic(false, kSdk, method, "()Z");
}

bool VelmSDK::callBoolMethod(const char* method, const char* text) {
    return callStatic(false, kSdk, method, "(Ljava/lang/String;)Z", text);
}

// Falls back to "", unlike getExtraData and getRemoteConfigString, which fall back to "{}".
std::string VelmSDK::callUTFMethod(const char* method) {
    return callStatic(std::string(), kSdk, method, "()Ljava/lang/String;");
}

std::string VelmSDK::callUTFMethod(const char* method, const char* text) {
    return callStatic(std::string(), kSdk, method, "(Ljava/lang/String;)Ljava/lang/String;", text);
}

std::string VelmSDK::callUTFMethod(const char* method, int value) {
    return callStatic(std::string(), kSdk, method, "(I)Ljava/lang/String;", value);
}

int VelmSDK::callIntMethod(const char* method) {
    return callStatic(0, kSdk, method, "()I");
}

int VelmSDK::callIntMethod(const char* method, const char* text) {
    return callStatic(0, kSdk, method, "(Ljava/lang/String;)I", text);
}

// J is JNI's 64-bit long, hence long long and the 0LL fallback.
long long VelmSDK::callLongMethod(const char* method) {
    return callStatic(0LL, kSdk, method, "()J");
}

long long VelmSDK::callLongMethod(const char* method, const char* text) {
    return callStatic(0LL, kSdk, method, "(Ljava/lang/String;)J", text);
}

// The fallback has to be written 0.0, as its type follows the D result; callStatic(0, ...) would
// pass an int.
double VelmSDK::callDoubleMethod(const char* method) {
    return callStatic(0.0, kSdk, method, "()D");
}

double VelmSDK::callDoubleMethod(const char* method, const char* text) {
    return callStatic(0.0, kSdk, method, "(Ljava/lang/String;)D", text);
}

/*
 * Puts a replaceable object between the game and VelmSDK: the base class forwards its calls
 * straight to the bridge, and a subclass overrides what it wants to answer itself. The current
 * instance sits in one slot that calls() fills on demand.
 */
#include "app/SdkCalls.h"

#include "app/sdk/VelmSDK.h"

namespace sdk {

namespace {
std::unique_ptr<Calls>& slot() {
    static std::unique_ptr<Calls> current;
    return current;
}
}  // namespace

std::string Calls::getRemoteConfigString(const char* key, const char* fallback) {
    return VelmSDK::getRemoteConfigString(key, fallback);
}
void Calls::trackEvent(const char* name, const char* data) {
    VelmSDK::trackEvent(name, data);
}
void Calls::trackEvent(const char* name) {
    VelmSDK::trackEvent(name);
}
void Calls::setUserProperty(const char* name, const char* value) {
    VelmSDK::setUserProperty(name, value);
}
bool Calls::hasRewardAd(const char* tag) {
    return VelmSDK::hasRewardAd(tag);
}
bool Calls::hasFullAd(const char* tag) {
    return VelmSDK::hasFullAd(tag);
}
void Calls::showFullAd(const char* tag) {
    VelmSDK::showFullAd(tag);
}
void Calls::closeBanner() {
    VelmSDK::closeBanner();
}
bool Calls::isNetworkConnected() {
    return VelmSDK::isNetworkConnected();
}
void Calls::pay(int product) {
    VelmSDK::pay(product);
}
void Calls::showRewardAd(const char* tag, int kind) {
    VelmSDK::showRewardAd(tag, kind);
}
void Calls::rateUs() {
    VelmSDK::rateUs();
}
void Calls::getApp(const char* package) {
    VelmSDK::getApp(package);
}

// The reference is good only while that instance stays installed, so fetch it afresh for a call
// and don't hold it across setCalls().
Calls& calls() {
    std::unique_ptr<Calls>& current = slot();
    if (!current) current = std::make_unique<Calls>();
    return *current;
}

// A null next just empties the slot, and the following calls() builds the default. The caller owns
// the returned instance, which is null if nothing was installed or used yet.
std::unique_ptr<Calls> setCalls(std::unique_ptr<Calls> next) {
    std::unique_ptr<Calls> previous = std::move(slot());
    slot() = std::move(next);
    return previous;
}

}  // namespace sdk

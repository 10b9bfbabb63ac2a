// SdkCalls: the one place where the game's configuration, analytics, ad and purchase code reaches
// the platform SDK. By default every call goes to the platform bridge; the host program and tests can
// install their own answers (a scripted remote-configuration service, a recorder of events).
#pragma once

#include <memory>
#include <string>

namespace sdk {

class Calls {
public:
    virtual ~Calls() = default;
    // The remote-configuration text of a key; `fallback` when the service has no text for it.
    virtual std::string getRemoteConfigString(const char* key, const char* fallback);
    // An analytics event with its "key,value,..." parameter text.
    virtual void trackEvent(const char* name, const char* data);
    // An analytics event without parameters (the platform gets "default,default").
    virtual void trackEvent(const char* name);
    // One analytics user property.
    virtual void setUserProperty(const char* name, const char* value);

    // Ads and the banner.
    virtual bool hasRewardAd(const char* tag);
    virtual bool hasFullAd(const char* tag);
    virtual void showFullAd(const char* tag);
    virtual void closeBanner();
    // Whether the device is online.
    virtual bool isNetworkConnected();

    // Purchases, rewarded videos and the store: each starts a platform flow and returns at once.
    virtual void pay(int product);
    virtual void showRewardAd(const char* tag, int kind);
    virtual void rateUs();
    // The store page of the app with that package id.
    virtual void getApp(const char* package);
};

Calls& calls();
// Replaces the calls; null restores the platform bridge. Answers the previous instance.
std::unique_ptr<Calls> setCalls(std::unique_ptr<Calls> next);

}  // namespace sdk

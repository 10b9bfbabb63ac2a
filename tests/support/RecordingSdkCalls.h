// A stand-in for the platform SDK in tests: scripted remote-configuration texts, recorded events
// and user properties. Installed for one scope; the platform bridge comes back when it ends.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SdkCalls.h"
#include "app/sdk/VelmSDK.h"

namespace orv_test {

// Test code and the installed recorder work on one shared SdkRecord. ScopedSdk creates the record,
// wraps it in a RecordingSdkCalls, passes that to sdk::setCalls and keeps what comes back. Code
// under test then appends to the record's lists, while the texts and flags that a test sets
// through * or -> become the answers it gets. The destructor hands the kept calls back, so nested
// scopes have to end in reverse order.
struct SdkRecord {
    std::map<std::string, std::string> remoteTexts;  // key -> text; absent keys answer the fallback
    std::vector<std::string> remoteAsked;
    std::vector<std::pair<std::string, std::string>> events;      // name, data
    std::vector<std::pair<std::string, std::string>> properties;  // name, value
    bool missingRemoteMethod = false;                             // answer "{}" as the bridge does
    bool rewardAdReady = false;
    bool fullAdReady = false;
    bool networkConnected = false;
    std::vector<std::string>
        adCalls;  // "showFullAd(tag)", "closeBanner()", "pay(12)", "showRewardAd(tag,4)", ...

    // The last value sent for a property, or "" when none was.
    std::string property(const std::string& name) const {
        // Searched from the back, so after ("level", "1") and ("level", "2") the answer is "2".
        for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
            if (it->first == name) return it->second;
        }
        return {};
    }
    int eventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.first == name ? 1 : 0;
        return n;
    }
    // Unlike property(), this gives the data of the first event with the name; later ones are seen
    // only in `events`. A result of "" can mean no such event or one with empty data, which
    // eventCount() tells apart.
    std::string eventData(const std::string& name) const {
        for (const auto& e : events) {
            if (e.first == name) return e.second;
        }
        return {};
    }
};

class RecordingSdkCalls : public sdk::Calls {
public:
    explicit RecordingSdkCalls(std::shared_ptr<SdkRecord> record) : record_(std::move(record)) {}

    std::string getRemoteConfigString(const char* key, const char* fallback) override {
        // Noted before an answer is chosen, so keys that end in the fallback or in "{}" are listed
        // too.
        record_->remoteAsked.emplace_back(key);
        // Takes precedence over both the scripted texts and the caller's fallback.
        if (record_->missingRemoteMethod) return "{}";
        const auto it = record_->remoteTexts.find(key);
        // A key scripted with an empty text is answered like an absent one. The fallback becomes a
        // std::string here, so it must not be null.
        return it == record_->remoteTexts.end() || it->second.empty() ? fallback : it->second;
    }
    void trackEvent(const char* name, const char* data) override { record_->events.emplace_back(name, data); }
    // The overload without data stores a fixed text, so that every entry of `events` has a data
    // part.
    void trackEvent(const char* name) override { record_->events.emplace_back(name, "default,default"); }
    bool hasRewardAd(const char* tag) override {
        record_->adCalls.push_back(std::string("hasRewardAd(") + tag + ")");
        return record_->rewardAdReady;
    }
    bool hasFullAd(const char* tag) override {
        record_->adCalls.push_back(std::string("hasFullAd(") + tag + ")");
        return record_->fullAdReady;
    }
    void showFullAd(const char* tag) override {
        record_->adCalls.push_back(std::string("showFullAd(") + tag + ")");
    }
    void closeBanner() override { record_->adCalls.emplace_back("closeBanner()"); }
    bool isNetworkConnected() override { return record_->networkConnected; }
    void pay(int product) override { record_->adCalls.push_back("pay(" + std::to_string(product) + ")"); }
    void showRewardAd(const char* tag, int kind) override {
        record_->adCalls.push_back(std::string("showRewardAd(") + tag + "," + std::to_string(kind) + ")");
        VelmSDK::_pendingRewardKind = kind;  // as the bridge keeps it for the result
    }
    void rateUs() override { record_->adCalls.emplace_back("rateUs()"); }
    void getApp(const char* package) override {
        record_->adCalls.push_back(std::string("getApp(") + package + ")");
    }
    void setUserProperty(const char* name, const char* value) override {
        record_->properties.emplace_back(name, value);
    }

private:
    // Shared with ScopedSdk, so the record lives as long as either of them holds it.
    std::shared_ptr<SdkRecord> record_;
};

// Installs a recorder for the scope.
class ScopedSdk {
public:
    ScopedSdk() : record_(std::make_shared<SdkRecord>()) {
        previous_ = sdk::setCalls(std::make_unique<RecordingSdkCalls>(record_));
    }
    ~ScopedSdk() { sdk::setCalls(std::move(previous_)); }
    // A copy would try to restore the previous calls a second time.
    ScopedSdk(const ScopedSdk&) = delete;
    ScopedSdk& operator=(const ScopedSdk&) = delete;

    SdkRecord& operator*() { return *record_; }
    SdkRecord* operator->() { return record_.get(); }

private:
    std::shared_ptr<SdkRecord> record_;
    std::unique_ptr<sdk::Calls> previous_;
};

}  // namespace orv_test

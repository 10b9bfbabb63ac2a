// VelmSDK: the native side of the platform SDK (the app's Java part). One static operation per
// platform call, each resolving a static Java method by class, name and JNI signature and answering a
// fixed fallback when the method is missing, throws, or no Java VM is present. Results that come back
// later (purchases, rewarded videos, shown ads, logins) arrive through the callback slots below,
// always on the main thread, in the order the platform reported them.
//
//   if (VelmSDK::hasRewardAd(VelmSDK::AD_GAME_PASSLEVEL)) VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL,
//   4); VelmSDK::onRewardAdResultCallback = [](bool ok, int kind) { ... };
//
// Strings cross as UTF-8 on this side; a null C string passes as "", and a null Java string reads as "".
// Main thread only (the slots are read and assigned there; the exports only post to the main queue).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

class VelmSDK {
public:
    // The class of every call except the tablet check and the e-mail call.
    static constexpr const char* SDK_CLASS_NAME_ = "com/android/client/Velm";
    // The app's main activity: the tablet check and the e-mail call.
    static constexpr const char* APP_ACTIVITY_CLASS_NAME_ = "org/velmgl/cpp/AppActivity";

    // Placement tags. The game uses "passlevel" for rewarded videos, ready checks and in-level
    // interstitials, and "homecustom" for the interstitial on return from the background.
    static constexpr const char* AD_GAME_START = "start";
    static constexpr const char* AD_GAME_PAUSE = "pause";
    static constexpr const char* AD_GAME_PASSLEVEL = "passlevel";
    static constexpr const char* AD_GAME_CUSTOM = "custom";
    static constexpr const char* AD_GAME_STARTAD = "startad";
    static constexpr const char* AD_GAME_HOMECUSTOM = "homecustom";

    // ---- Purchases, ads, store, configuration (fallback when missing after the ';') ----

    static void pay(int product);              // "pay" (I)V
    static bool hasRewardAd(const char* tag);  // "hasRewardAd"; false
    // "showRewardAd"; kind 0..9 comes back. The kind is kept as the one video waiting for its result.
    static void showRewardAd(const char* tag, int kind);
    static bool hasFullAd(const char* tag);   // "hasFull"; false
    static void showFullAd(const char* tag);  // "showFullAd"
    static void rateUs();                     // "rate"
    static void getApp(const char* package);  // "getApp": the package's store page
    static std::string getConfig(int index);  // "getConfig"; ""
    // The remote text of key; `fallback` when the platform's text is empty; "{}" when the method is missing.
    static std::string getRemoteConfigString(const char* key, const char* fallback);
    static void trackEvent(const char* name);                          // data "default,default"
    static void trackEvent(const char* name, const char* data);        // data: "key,value,key,value"
    static void showBanner(int position);                              // "showBanner" (I)V
    static void closeBanner();                                         // "closeBanner"
    static bool isIPad();                                              // AppActivity "isPad"; false
    static bool isNetworkConnected();                                  // "isNetworkConnected"; false
    static void setUserProperty(const char* name, const char* value);  // "setUserProperty"

    // The reward kind of the last rewarded video asked for, -1 when none waits. The ad rules grant one
    // success of that kind only: they take it (back to -1) with the result.
    static int pendingRewardKind() { return _pendingRewardKind; }
    static int takePendingRewardKind();

    // ---- Operations the game does not call ----

    static void onQuit();
    static void toast(const char* text);
    static void logout();
    static void like();
    static void invite();
    static void share();
    static void checkUpdate();
    static void cancelLocalNotification(const char* key);  // "cancelLocalMessage"
    static void pushLocalMessage(const char* key, const char* title, const char* content, int delaySeconds,
                                 int repeatSeconds, bool repeat, const char* sound, const char* extra);

    // Cross-promotion.
    static bool hasTambloBannerAd();
    static void showTambloBannerAd(int x, int y, int width, int height, const char* tag);
    static void closeTambloBannerAd();
    static bool isTambloAdAvailable();  // "hasTambloIconAd"
    static void showTambloIconAd(int x, int y, int width, int height, const char* tag);
    static void closeTambloIconAd();
    static bool hasBanner(const char* tag);

    // Text results; "" when missing (getExtraData: "{}").
    static std::string getPaymentDatas();
    static std::string me();
    static std::string friends();
    static std::string getExtraData(const char* data = "{}");

    // Typed remote values: the caller's default when the method is missing or the value is 0.
    static int getRemoteConfigInt(const char* key, int defaultValue);
    static long long getRemoteConfigLong(const char* key, long long defaultValue);
    static double getRemoteConfigDouble(const char* key, double defaultValue);
    // false when the method is missing; the default is not used.
    static bool getRemoteConfigBoolean(const char* key, bool defaultValue);

    static bool isLogin();
    // Replaces the login slot with callback, then asks the platform to log in.
    static void login(std::function<void(bool ok)> callback);

    static void postEmail(const char* address, const char* text);  // AppActivity "PostEmail"

    // Generic calls on the SDK class: the method name first, then its arguments; the signature
    // follows from them. The fallbacks are nothing, false, "", 0, 0 and 0.0.
    static void callVoidMethod(const char* method);                                // ()V
    static void callVoidMethod(const char* method, int value);                     // (I)V
    static void callVoidMethod(const char* method, const char* a, const char* b);  // (String,String)V
    static void callVoidUTFMethod(const char* method, const char* text);           // (String)V
    static bool callBoolMethod(const char* method);                                // ()Z
    static bool callBoolMethod(const char* method, const char* text);              // (String)Z
    static std::string callUTFMethod(const char* method);                          // ()String
    static std::string callUTFMethod(const char* method, const char* text);        // (String)String
    static std::string callUTFMethod(const char* method, int value);               // (I)String
    static int callIntMethod(const char* method);                                  // ()I
    static int callIntMethod(const char* method, const char* text);                // (String)I
    static long long callLongMethod(const char* method);                           // ()J
    static long long callLongMethod(const char* method, const char* text);         // (String)J
    static double callDoubleMethod(const char* method);                            // ()D
    static double callDoubleMethod(const char* method, const char* text);          // (String)D

    // Fixed answers.
    static void onCreate() {}
    static void rateInApp() {}
    static void cancelAllLocalNotifications() {}
    static int getScreenWidth() { return 0; }
    static int getScreenHeight() { return 0; }
    static int getScreenDesignWidth() { return 0; }
    static int getScreenDesignHeight() { return 0; }
    static bool justShowFullAd() { return false; }
    static bool isIPhoneX() { return false; }

    // ---- Callback slots (main thread) ----

    // The purchase slot keeps reports that arrive while it is empty and delivers them, in order, on
    // the main loop once a handler is installed, so no purchase made before start-up finished is lost.
    class PaymentResultSlot {
    public:
        using Handler = std::function<void(int status, int product)>;

        // Installs (or, with an empty function, removes) the handler. Kept reports are delivered by a
        // task posted to the main queue, not inside the assignment.
        PaymentResultSlot& operator=(Handler handler);
        explicit operator bool() const { return static_cast<bool>(handler_); }
        // Calls the handler directly (nothing when empty).
        void operator()(int status, int product) const;

        // A report from the platform, on the main thread: delivered after any kept ones, or kept.
        void report(int status, int product);
        size_t keptCount() const { return kept_.size(); }
        void clearKept() { kept_.clear(); }

    private:
        void deliverKept();

        Handler handler_;
        std::deque<std::pair<int, int>> kept_;  // (status, product)
        bool deliveryPosted_ = false;
    };

    static PaymentResultSlot onPaymentResultCallback;  // (status, product); 0 = success
    static std::function<void(bool ok, int kind)> onRewardAdResultCallback;
    static std::function<void(int kind, const char* info)> onAdClosedCallback;
    static std::function<void(int kind, const char* info)> onAdshowdCallback;  // 1 interstitial, 3 banner
    static std::function<void(int)> onRestoreSuccessCallback;
    static std::function<void(int type, bool ok, int extra)> onSNSCallback;
    static std::function<void(bool ok)> onLoginCallback;

    static int _pendingRewardKind;

    VelmSDK() = delete;
};

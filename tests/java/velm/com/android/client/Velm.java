package com.android.client;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Stand-in for the platform SDK: every static method records its call as
 * "name(arg|arg|...)" and answers the value scripted for "name#firstArg", else for its name. A
 * scripted "<throw>" makes the method throw, "<null>" makes a String method answer null.
 */
public final class Velm {
    private Velm() {}

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new ConcurrentHashMap<>();

    public static void answer(String method, String value) {
        answers.put(method, value);
    }

    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        answers.clear();
        return text;
    }

    private static synchronized String record(String name, Object... args) {
        StringBuilder call = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) call.append('|');
            call.append(args[i]);
        }
        calls.add(call.append(')').toString());
        String answer = args.length > 0 ? answers.get(name + "#" + args[0]) : null;
        if (answer == null) answer = answers.get(name);
        if ("<throw>".equals(answer)) throw new IllegalStateException(name);
        return answer;
    }

    private static boolean bool(String answer) {
        return Boolean.parseBoolean(answer);
    }

    private static int integer(String answer) {
        return answer == null ? 0 : Integer.parseInt(answer);
    }

    private static String text(String answer) {
        if (answer == null) return "";
        return "<null>".equals(answer) ? null : answer;
    }

    // Purchases, ads, store, configuration.
    public static void pay(int product) { record("pay", product); }
    public static boolean hasRewardAd(String tag) { return bool(record("hasRewardAd", tag)); }
    public static void showRewardAd(String tag, int kind) { record("showRewardAd", tag, kind); }
    public static boolean hasFull(String tag) { return bool(record("hasFull", tag)); }
    public static void showFullAd(String tag) { record("showFullAd", tag); }
    public static void rate() { record("rate"); }
    public static void getApp(String pkg) { record("getApp", pkg); }
    public static String getConfig(int index) { return text(record("getConfig", index)); }
    public static String getRemoteConfigString(String key) { return text(record("getRemoteConfigString", key)); }
    public static void trackEvent(String name, String data) { record("trackEvent", name, data); }
    public static void showBanner(int position) { record("showBanner", position); }
    public static void closeBanner() { record("closeBanner"); }
    public static boolean isNetworkConnected() { return bool(record("isNetworkConnected")); }
    public static void setUserProperty(String name, String value) { record("setUserProperty", name, value); }

    // Calls the game does not make.
    public static void onQuit() { record("onQuit"); }
    public static void toast(String text) { record("toast", text); }
    public static void logout() { record("logout"); }
    public static void like() { record("like"); }
    public static void invite() { record("invite"); }
    public static void share() { record("share"); }
    public static void checkUpdate() { record("checkUpdate"); }
    public static void cancelLocalMessage(String key) { record("cancelLocalMessage", key); }
    public static void pushLocalMessage(String key, String title, String content, int delay, int repeatSeconds,
                                        boolean repeat, String sound, String extra) {
        record("pushLocalMessage", key, title, content, delay, repeatSeconds, repeat, sound, extra);
    }
    public static boolean hasTambloBannerAd() { return bool(record("hasTambloBannerAd")); }
    public static void showTambloBannerAd(int x, int y, int w, int h, String tag) {
        record("showTambloBannerAd", x, y, w, h, tag);
    }
    public static void closeTambloBannerAd() { record("closeTambloBannerAd"); }
    public static boolean hasTambloIconAd() { return bool(record("hasTambloIconAd")); }
    public static void showTambloIconAd(int x, int y, int w, int h, String tag) {
        record("showTambloIconAd", x, y, w, h, tag);
    }
    public static void closeTambloIconAd() { record("closeTambloIconAd"); }
    public static boolean hasBanner(String tag) { return bool(record("hasBanner", tag)); }
    public static String getPaymentDatas() { return text(record("getPaymentDatas")); }
    public static String me() { return text(record("me")); }
    public static String friends() { return text(record("friends")); }
    public static String getExtraData(String data) { return text(record("getExtraData", data)); }
    public static int getRemoteConfigInt(String key) { return integer(record("getRemoteConfigInt", key)); }
    public static long getRemoteConfigLong(String key) {
        String a = record("getRemoteConfigLong", key);
        return a == null ? 0 : Long.parseLong(a);
    }
    public static double getRemoteConfigDouble(String key) {
        String a = record("getRemoteConfigDouble", key);
        return a == null ? 0 : Double.parseDouble(a);
    }
    public static boolean getRemoteConfigBoolean(String key) { return bool(record("getRemoteConfigBoolean", key)); }
    public static boolean isLogin() { return bool(record("isLogin")); }
    public static void login() { record("login"); }

    // Reports to the native side (the exports of the library under test).
    public static native void pr(int product, int status);
    public static native void rr(boolean ok, int kind);
    public static native void aws(int kind, String info);
    public static native void awd(int kind, String info);
    public static native void sns(int type, boolean ok, int extra);
    public static native void nd(String text);
    public static native void lar(String text);
    public static native void pe(String text);
    public static native void ps(String text);
    public static native void sr(int a, int b, String text);
    public static native void url(int a, int b, String text);
    public static native void awc(int a, int b, String text);
    public static native void lb(int a, int b, String first, String second);
    public static native void hal();
    public static native void pv();
    public static native void gr();
}

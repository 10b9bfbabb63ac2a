package com.android.client;

/**
 * A platform SDK without the methods the game calls (the fallbacks), keeping only its natives.
 * The few methods here share a name with a real one but not its signature, so they must never be
 * called; each counts its calls.
 */
public final class Velm {
    private Velm() {}

    private static int strayCalls;

    public static synchronized int takeStrayCalls() {
        int n = strayCalls;
        strayCalls = 0;
        return n;
    }

    private static synchronized void stray() {
        strayCalls++;
    }

    public static boolean hasRewardAd() { stray(); return true; }
    public static void pay(long product) { stray(); }
    public static int getConfig(int index) { stray(); return 1; }
    public static String getRemoteConfigString(String key, String fallback) { stray(); return "stray"; }
    public static String getRemoteConfigInt(String key) { stray(); return "7"; }
    public static void trackEvent(String name) { stray(); }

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

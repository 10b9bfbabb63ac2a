package org.velmgl.cpp;

import java.util.ArrayList;
import java.util.List;

/** Stand-in for the app's main activity: records its calls. */
public final class AppActivity {
    private AppActivity() {}

    private static final List<String> calls = new ArrayList<>();
    private static volatile boolean pad;

    public static void setPad(String value) {
        pad = Boolean.parseBoolean(value);
    }

    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    public static boolean isPad() {
        synchronized (AppActivity.class) {
            calls.add("isPad()");
        }
        return pad;
    }

    public static void PostEmail(String address, String text) {
        synchronized (AppActivity.class) {
            calls.add("PostEmail(" + address + "|" + text + ")");
        }
    }
}

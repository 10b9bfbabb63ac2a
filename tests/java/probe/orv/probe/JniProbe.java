package orv.probe;

import java.util.ArrayList;
import java.util.List;
import orv.testing.OnThreads;

/** One static method per return kind of the JNI helpers, a throwing one, and natives that post. */
public final class JniProbe {
    private JniProbe() {}

    private static final List<String> calls = new ArrayList<>();

    private static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized String takeCalls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }

    public static void touch(int value) {
        record("touch " + value);
    }

    public static boolean not(boolean value) {
        return !value;
    }

    public static int twice(int value) {
        return 2 * value;
    }

    public static long plusOne(long value) {
        return value + 1;
    }

    public static double half(double value) {
        return value / 2;
    }

    public static String echo(String text) {
        return text;
    }

    public static String nothing() {
        return null;
    }

    /** The text's UTF-16 code units in hex, space-separated. */
    public static String units(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            if (i > 0) out.append(' ');
            out.append(String.format("%04x", (int) text.charAt(i)));
        }
        return out.toString();
    }

    /** A text made of the given hex code units (the inverse of units). */
    public static String fromUnits(String hex) {
        StringBuilder out = new StringBuilder();
        for (String unit : hex.trim().split(" +")) {
            if (!unit.isEmpty()) out.append((char) Integer.parseInt(unit, 16));
        }
        return out.toString();
    }

    public static String mixed(int i, long j, double d, boolean z, String s, float f) {
        return i + "|" + j + "|" + d + "|" + z + "|" + s + "|" + f;
    }

    public static int throwsInt() {
        throw new IllegalStateException("probe");
    }

    public static void throwsVoid() {
        throw new IllegalStateException("probe");
    }

    public static String throwsString() {
        throw new IllegalStateException("probe");
    }

    public static String threadName() {
        return Thread.currentThread().getName();
    }

    /** Live Java threads whose name is the given one. */
    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.isAlive() && t.getName().equals(name)) count++;
        }
        return count;
    }

    /** Posts to the main queue through the native. */
    public static native void post(int value);

    /** Calls post(first), post(first + 1), ... from `threads` Java threads, one after another, `each` per thread. */
    public static void postFromThreads(int first, int threads, int each) {
        List<Runnable> tasks = OnThreads.list();
        for (int t = 0; t < threads; t++) {
            final int base = first + t * each;
            tasks.add(() -> {
                for (int k = 0; k < each; k++) post(base + k);
            });
        }
        OnThreads.each(tasks);
    }
}

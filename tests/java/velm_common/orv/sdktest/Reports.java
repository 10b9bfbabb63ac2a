package orv.sdktest;

import com.android.client.Velm;
import java.util.List;
import orv.testing.OnThreads;

/**
 * Makes the platform's reports: calls the natives of Velm from Java threads, as the SDK does.
 * A script has one report a line, fields separated by '|', e.g. "pr|12|0" or "aws|1|shown";
 * "<null>" passes a null String.
 */
public final class Reports {
    private Reports() {}

    /** Every report on its own new thread, one after another. */
    public static void eachOnItsThread(String script) {
        List<Runnable> tasks = OnThreads.list();
        for (String line : script.split("\n")) {
            if (!line.isEmpty()) tasks.add(() -> report(line));
        }
        OnThreads.each(tasks);
    }

    /** Every report in order on one new thread. */
    public static void allOnOneThread(String script) {
        OnThreads.one(() -> {
            for (String line : script.split("\n")) {
                if (!line.isEmpty()) report(line);
            }
        });
    }

    private static String s(String field) {
        return "<null>".equals(field) ? null : field;
    }

    private static int i(String field) {
        return Integer.parseInt(field);
    }

    private static boolean z(String field) {
        return Boolean.parseBoolean(field);
    }

    private static void report(String line) {
        String[] f = line.split("\\|", -1);
        switch (f[0]) {
            case "pr": Velm.pr(i(f[1]), i(f[2])); break;
            case "rr": Velm.rr(z(f[1]), i(f[2])); break;
            case "aws": Velm.aws(i(f[1]), s(f[2])); break;
            case "awd": Velm.awd(i(f[1]), s(f[2])); break;
            case "sns": Velm.sns(i(f[1]), z(f[2]), i(f[3])); break;
            case "nd": Velm.nd(s(f[1])); break;
            case "lar": Velm.lar(s(f[1])); break;
            case "pe": Velm.pe(s(f[1])); break;
            case "ps": Velm.ps(s(f[1])); break;
            case "sr": Velm.sr(i(f[1]), i(f[2]), s(f[3])); break;
            case "url": Velm.url(i(f[1]), i(f[2]), s(f[3])); break;
            case "awc": Velm.awc(i(f[1]), i(f[2]), s(f[3])); break;
            case "lb": Velm.lb(i(f[1]), i(f[2]), s(f[3]), s(f[4])); break;
            case "hal": Velm.hal(); break;
            case "pv": Velm.pv(); break;
            case "gr": Velm.gr(); break;
            default: throw new IllegalArgumentException(line);
        }
    }
}

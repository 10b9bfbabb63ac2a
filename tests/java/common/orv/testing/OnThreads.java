package orv.testing;

import java.util.ArrayList;
import java.util.List;

/** Runs work on fresh Java threads, one after another, and waits for each. */
public final class OnThreads {
    private OnThreads() {}

    /** Runs every task on its own new thread, in order; each thread ends before the next starts. */
    public static void each(List<Runnable> tasks) {
        for (Runnable task : tasks) {
            one(task);
        }
    }

    /** Runs the task on one new thread and waits for it. */
    public static void one(Runnable task) {
        Thread thread = new Thread(task, "platform-report");
        thread.start();
        boolean interrupted = false;
        while (true) {
            try {
                thread.join();
                break;
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }

    public static List<Runnable> list() {
        return new ArrayList<>();
    }
}

package standin;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;

/**
 * What the stand-ins answer, set by the test: answers by key, rewarded results to deliver later,
 * exceptions to throw and which stand-in classes look present, without methods or missing.
 */
public final class Script {
    private static final Map<String, String> answers = new HashMap<>();
    private static final Map<String, String[]> videoResults = new HashMap<>();
    private static final Map<String, String> classModes = new HashMap<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static final List<WeakReference<Object>> tracked = new ArrayList<>();

    private Script() {}

    /** Forgets every answer and mode and the call log; waits for delivery threads still running. */
    public static void reset() throws InterruptedException {
        awaitThreads(5000);
        synchronized (Script.class) {
            answers.clear();
            videoResults.clear();
            classModes.clear();
            threads.clear();
            tracked.clear();
        }
        CallLog.take();
    }

    /** A null value is a null answer (for methods that answer text). */
    public static synchronized void answer(String key, String value) {
        answers.put(key, value);
    }

    /** A new string each time (tracked), or null. */
    public static synchronized String text(String key, String fallback) {
        String value = answers.containsKey(key) ? answers.get(key) : fallback;
        return value == null ? null : track(new String(value));
    }

    public static synchronized boolean flag(String key) {
        return "true".equals(answers.get(key));
    }

    /**
     * A stand-in method was called: logs the call, then throws when the test asked "<method>" to
     * throw.
     */
    public static void called(Class<?> cls, String method, String... args) {
        CallLog.call(cls, method, args);
        maybeThrow(method);
    }

    private static synchronized void maybeThrow(String method) {
        String message = answers.get("throw:" + method);
        if (message != null) throw track(new IllegalStateException(message));
    }

    /**
     * The texts the next request for `placement` is answered with, in order, from one new Java
     * thread. Without them a request gets no answer.
     */
    public static synchronized void videoResults(String placement, String[] texts) {
        videoResults.put(placement, texts.clone());
    }

    /** Hands the scripted results of `placement`, if any, to `callback` on a new Java thread. */
    public static void deliverVideoResults(String placement, Consumer<String> callback) {
        final String[] results;
        synchronized (Script.class) {
            results = videoResults.remove(placement);
        }
        if (results == null) return;
        runOnJavaThread("video-result", () -> {
            for (String result : results) {
                try {
                    callback.accept(result);
                } catch (UnsatisfiedLinkError e) {
                    CallLog.add("VideoCallBack not bound: " + e);
                    return;
                }
            }
        });
    }

    /** "present" (the default), "empty" (the class has none of its methods) or "missing". */
    public static synchronized void classMode(String className, String mode) {
        classModes.put(className, mode);
    }

    static synchronized String classModeOf(String className) {
        String mode = classModes.get(className);
        return mode == null ? "present" : mode;
    }

    /** Runs `work` on a new Java thread that `awaitThreads` waits for. */
    public static synchronized void runOnJavaThread(String name, Runnable work) {
        Thread thread = new Thread(work, name);
        thread.setDaemon(true);
        threads.add(thread);
        thread.start();
    }

    /** Waits for every thread started by `runOnJavaThread`; false when one still runs. */
    public static boolean awaitThreads(long timeoutMillis) throws InterruptedException {
        List<Thread> started;
        synchronized (Script.class) {
            started = new ArrayList<>(threads);
        }
        long deadline = System.currentTimeMillis() + timeoutMillis;
        for (Thread thread : started) {
            thread.join(Math.max(1, deadline - System.currentTimeMillis()));
            if (thread.isAlive()) return false;
        }
        return true;
    }

    /**
     * Remembers, weakly, an object that crossed to or from native code (arguments, answers,
     * exceptions): once the native side has released its references, a collection frees it.
     */
    public static synchronized <T> T track(T value) {
        if (value != null) tracked.add(new WeakReference<>(value));
        return value;
    }

    /** After a full collection: how many tracked objects something still holds. */
    public static int liveTracked() throws InterruptedException {
        for (int i = 0; i < 3; ++i) {
            System.gc();
            Thread.sleep(10);
        }
        int live = 0;
        synchronized (Script.class) {
            for (WeakReference<Object> ref : tracked) {
                if (ref.get() != null) ++live;
            }
        }
        return live;
    }

    /** Live Java threads with this name (threads attached from native code included). */
    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (name.equals(thread.getName())) ++count;
        }
        return count;
    }
}

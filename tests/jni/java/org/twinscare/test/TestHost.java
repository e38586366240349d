package org.twinscare.test;

// Stands in for the host activity in the JNI test: a few static methods of each shape the game
// calls, a way for the test to read back what arrived, and a native callback into the test.
public class TestHost {
    private static int pings = 0;
    private static String[] lastArgs = new String[0];

    public static void ping() { pings++; }

    public static void resetPings() { pings = 0; }

    public static boolean isConnected() { return true; }

    public static boolean isOffline() { return false; }

    public static void setValueForCheckScreen(String s) { lastArgs = new String[] {s}; }

    public static void loadApp(String a, String b, String c, String d, String e, String f) {
        lastArgs = new String[] {a, b, c, d, e, f};
    }

    public static void fails() { throw new IllegalStateException("the host failed on purpose"); }

    // Read-backs for the test, through the same channel.
    public static boolean pingedTimes(String n) { return pings == Integer.parseInt(n); }

    public static boolean lastArgsAre(String joined) { return String.join("|", lastArgs).equals(joined); }

    public static boolean lastArgIsBabyBottle() { return lastArgs.length == 1 && lastArgs[0].equals("bottle \uD83C\uDF7C"); }

    // The host calling back into native code, on the calling thread or on a thread of its own.
    public static native void nativeAnswer(String s);

    public static void callBack(String s) { nativeAnswer(s); }

    public static void callBackFromThread(String s) throws InterruptedException {
        Thread t = new Thread(() -> nativeAnswer(s), "host-callback");
        t.start();
        t.join();
    }
}

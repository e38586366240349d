package org.twinscare.test;

import java.util.ArrayList;
import java.util.List;

// The host activity as the game sees it: every static method the game calls, with the exact
// signature, each recording what arrived; and the native callbacks, which the host calls on a
// thread of its own.
public class GameHost {
    private static final List<String> calls = new ArrayList<>();
    private static boolean online = true;

    private static synchronized void record(String... parts) { calls.add(String.join("|", parts)); }

    public static void hideAd() { record("hideAd"); }
    public static void showAd() { record("showAd"); }
    public static void isAvailAd() { record("isAvailAd"); }
    public static void loadAdmob() { record("loadAdmob"); }
    public static void setValueForCheckScreen(String text) { record("setValueForCheckScreen", text); }
    public static void showMoreApps(String address) { record("showMoreApps", address); }
    public static void loadApp(String a, String b, String c, String d, String e, String f) {
        record("loadApp", "[" + a + "]", "[" + b + "]", "[" + c + "]", "[" + d + "]", "[" + e + "]", "[" + f + "]");
    }
    public static void SaveImageAndroidJNI() { record("SaveImageAndroidJNI"); }
    public static void ShareImageJNI() { record("ShareImageJNI"); }
    public static void loadAdcolony_Reward() { record("loadAdcolony_Reward"); }
    public static boolean isConnected() {
        record("isConnected");
        return online;
    }

    // For the test.
    public static synchronized String takeCalls() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }
    public static void setOnline(boolean on) { online = on; }

    public static native void myCppFunction();
    public static native void myInternetMessage();
    public static native void AvailAd();
    public static native void NotAvailAd();
    public static native void ShowBannerAd();
    public static native void HideBannerAd();
    public static native void initGameViaNative();

    // Calls one native callback by name on a thread of the host's own, as the real host does.
    public static void callBackFromThread(String name) throws InterruptedException {
        Thread t = new Thread(() -> {
            switch (name) {
                case "myCppFunction": myCppFunction(); break;
                case "myInternetMessage": myInternetMessage(); break;
                case "AvailAd": AvailAd(); break;
                case "NotAvailAd": NotAvailAd(); break;
                case "ShowBannerAd": ShowBannerAd(); break;
                case "HideBannerAd": HideBannerAd(); break;
                case "initGameViaNative": initGameViaNative(); break;
                case "endGame": com.tumblevik.orchidmallowpinwheelsy.Feedback.endGame(); break;
                default: throw new IllegalArgumentException(name);
            }
        }, "host-" + name);
        t.start();
        t.join();
    }
}

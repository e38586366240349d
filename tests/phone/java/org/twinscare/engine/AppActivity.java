package org.twinscare.engine;

// Stands in for the phone's host activity: the static methods the game calls, which record each
// call in PhoneHostTest, and the native callbacks the host makes (PhoneHostTest plays the host's
// part with them).
public class AppActivity {
    // What the game calls.
    public static void hideAd() { PhoneHostTest.record("hideAd"); }
    public static void showAd() { PhoneHostTest.record("showAd"); }
    public static void isAvailAd() { PhoneHostTest.record("isAvailAd"); }
    public static void loadAdmob() { PhoneHostTest.record("loadAdmob"); }
    public static void setValueForCheckScreen(String text) { PhoneHostTest.record("setValueForCheckScreen|" + text); }
    public static void showMoreApps(String address) { PhoneHostTest.record("showMoreApps|" + address); }
    public static void loadApp(String a, String b, String c, String d, String e, String f) {
        PhoneHostTest.record("loadApp|[" + String.join("]|[", a, b, c, d, e, f) + "]");
    }
    public static void SaveImageAndroidJNI() { PhoneHostTest.record("SaveImageAndroidJNI|" + PhoneHostTest.photo()); }
    public static void ShareImageJNI() { PhoneHostTest.record("ShareImageJNI|" + PhoneHostTest.photo()); }
    public static void loadAdcolony_Reward() { PhoneHostTest.record("loadAdcolony_Reward"); }
    public static boolean isConnected() {
        PhoneHostTest.record("isConnected");
        return PhoneHostTest.online;
    }

    // What the host calls back.
    public static native void myCppFunction();
    public static native void myInternetMessage();
    public static native void AvailAd();
    public static native void NotAvailAd();
    public static native void ShowBannerAd();
    public static native void HideBannerAd();
    public static native void initGameViaNative();
}

#pragma once
#include <string>

// The game's one road to its host activity: each operation calls one static method of the host
// class by name and signature. All are fire-and-forget except isInternetConnected; the host answers
// later through the native callbacks (HostCallbacks.h). A method the host lacks is skipped silently.
class AdmobHelper {
public:
    AdmobHelper() = delete;
    static void hideAd();
    static void showAd();
    static void isAvailAd();
    static void loadAdmob();
    static void setValueForCheckScreen(const std::string& text);
    static void showMoreApps(const std::string& storeAddress);
    static void loadApp(const std::string& id1, const std::string& id2, const std::string& id3, const std::string& id4,
                        const std::string& id5, const std::string& id6);
    static void SaveImageAndroidJNI();
    static void ShareImageJNI();
    static void loadAdcolony_Reward();
    // False when offline or when the host has no such method.
    static bool isInternetConnected();
};

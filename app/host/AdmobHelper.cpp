/*
 * Turns each operation into a call on the host channel by method name, JNI signature and a list of
 * strings. The void operations go through callHost; isInternetConnected asks the channel directly
 * because it needs the answer back.
 */
#include "app/host/AdmobHelper.h"

#include "engine/host/host_channel.h"

namespace {
// The parentheses hold the parameter types and V means no result. The number of strings passed
// must match the signature: one for kOneString, six for kSixStrings.
constexpr const char* kVoid = "()V";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kSixStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;)V";

void callHost(const char* method, const char* signature, const std::vector<std::string>& args = {}) {
    eng::HostChannel::get().call(method, signature, args);
}
}  // namespace

void AdmobHelper::hideAd() { callHost("hideAd", kVoid); }
void AdmobHelper::showAd() { callHost("showAd", kVoid); }
void AdmobHelper::isAvailAd() { callHost("isAvailAd", kVoid); }
void AdmobHelper::loadAdmob() { callHost("loadAdmob", kVoid); }
void AdmobHelper::setValueForCheckScreen(const std::string& text) {
    callHost("setValueForCheckScreen", kOneString, {text});
}
void AdmobHelper::showMoreApps(const std::string& address) { callHost("showMoreApps", kOneString, {address}); }
void AdmobHelper::loadApp(const std::string& id1, const std::string& id2, const std::string& id3,
                          const std::string& id4, const std::string& id5, const std::string& id6) {
    callHost("loadApp", kSixStrings, {id1, id2, id3, id4, id5, id6});
}
void AdmobHelper::SaveImageAndroidJNI() { callHost("SaveImageAndroidJNI", kVoid); }
void AdmobHelper::ShareImageJNI() { callHost("ShareImageJNI", kVoid); }
void AdmobHelper::loadAdcolony_Reward() { callHost("loadAdcolony_Reward", kVoid); }
// Z is JNI's boolean. The host's method is named isConnected, unlike the one here.
bool AdmobHelper::isInternetConnected() { return eng::HostChannel::get().callBool("isConnected", "()Z"); }

/*
 * Gives the Java side its native entry points, each passing straight on to the HostCallbacks
 * function of the same name, on the thread that called. Java finds them by exported symbol, so
 * extern "C" must stay, and renaming the Java package, class or method means renaming the function
 * here.
 */
#include "app/host/NativeExports.h"

#include "app/host/HostCallbacks.h"

// The callbacks use neither the environment nor the calling class.
extern "C" {
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(myCppFunction)(JNIEnv*, jobject) { HostCallbacks::myCppFunction(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(myInternetMessage)(JNIEnv*, jobject) { HostCallbacks::myInternetMessage(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(AvailAd)(JNIEnv*, jobject) { HostCallbacks::AvailAd(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(NotAvailAd)(JNIEnv*, jobject) { HostCallbacks::NotAvailAd(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(ShowBannerAd)(JNIEnv*, jobject) { HostCallbacks::ShowBannerAd(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(HideBannerAd)(JNIEnv*, jobject) { HostCallbacks::HideBannerAd(); }
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(initGameViaNative)(JNIEnv*, jobject) { HostCallbacks::initGameViaNative(); }
JNIEXPORT void JNICALL Java_com_tumblevik_orchidmallowpinwheelsy_Feedback_endGame(JNIEnv*, jobject) {
    HostCallbacks::endGame();
}
}

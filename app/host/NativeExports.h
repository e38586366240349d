#pragma once
// The native methods the Java host calls, exported under JNI's naming rule for their host classes:
// the host activity's for all but endGame, which belongs to the app's own Feedback class.
#include <jni.h>

#include "app/host/AdIds.h"

extern "C" {
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(myCppFunction)(JNIEnv*, jobject);
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(myInternetMessage)(JNIEnv*, jobject);
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(AvailAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(NotAvailAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(ShowBannerAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(HideBannerAd)(JNIEnv*, jobject);
JNIEXPORT void JNICALL HOST_ACTIVITY_JNI(initGameViaNative)(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_tumblevik_orchidmallowpinwheelsy_Feedback_endGame(JNIEnv*, jobject);
}

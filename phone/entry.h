#pragma once
// The library as the phone's host activity loads it: JNI_OnLoad, which hands the Java VM to the
// host channel, and the engine's Android entry, the static native methods of the engine's Java
// class (`NativeEngine` in the host activity's package) that the host's start-up, its render
// thread and its input handlers call. The host activity's own callbacks are app/host/NativeExports.
//
// Every call but JNI_OnLoad comes on the host's render thread, which is the game's frame thread.
#include <jni.h>

#include "app/host/AdIds.h"

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// Creates the one application object for a surface of width x height pixels and launches it;
// the game's files go under writablePath (null: the engine's default). A later call (the activity
// made anew, after the game ended or not) launches a fresh game on the new surface: the settings
// read again, the title screen.
JNIEXPORT void JNICALL ENGINE_JNI(nativeInit)(JNIEnv* env, jclass, jint width, jint height, jstring writablePath);
// One frame of 1/60 s; false once the game has ended (the host then finishes the activity).
JNIEXPORT jboolean JNICALL ENGINE_JNI(nativeRender)(JNIEnv*, jclass);
JNIEXPORT void JNICALL ENGINE_JNI(nativeOnPause)(JNIEnv*, jclass);
JNIEXPORT void JNICALL ENGINE_JNI(nativeOnResume)(JNIEnv*, jclass);
// One finger: phase 0 down, 1 moved, 2 up, 3 cancelled; x and y in surface pixels, y downwards.
JNIEXPORT void JNICALL ENGINE_JNI(nativeTouch)(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL ENGINE_JNI(nativeBackKey)(JNIEnv*, jclass);
}

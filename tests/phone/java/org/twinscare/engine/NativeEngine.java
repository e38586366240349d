package org.twinscare.engine;

// The engine's Java class: what the host's start-up, render thread and input handlers call in the
// native library.
public final class NativeEngine {
    private NativeEngine() {}

    public static native void nativeInit(int width, int height, String writablePath);
    public static native boolean nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeBackKey();
}

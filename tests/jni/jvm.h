#pragma once
#include <jni.h>

// The test program's one Java VM; the main thread is attached to it.
JavaVM* testJavaVM();

// Starts one Java VM for the whole test program (a process can create only one), with JNI
// checking on, then runs the tests.
#include <gtest/gtest.h>
#include <jni.h>

#include "engine/base/log.h"
#include "jni/jvm.h"

namespace {
JavaVM* g_vm = nullptr;
}

JavaVM* testJavaVM() { return g_vm; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::setLogEcho(false);

    std::string classPath = std::string("-Djava.class.path=") + JNI_TEST_JAR;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = sizeof options / sizeof options[0];
    init.options = options;
    init.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
        std::fprintf(stderr, "cannot start the Java VM\n");
        return 1;
    }
    int result = RUN_ALL_TESTS();
    g_vm->DestroyJavaVM();
    return result;
}

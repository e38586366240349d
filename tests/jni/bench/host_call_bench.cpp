// One host call over JNI in a real Java VM, as the banner strip makes every frame: through the
// host channel (class and method found once), and with the class and the method looked up again
// for every call, as the channel used to. A program of its own: a process starts one VM.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <string>

#include "engine/base/log.h"
#include "engine/host/jni_host_channel.h"

namespace {
JavaVM* g_vm = nullptr;
const char* kClass = "org/twinscare/test/TestHost";

void BM_HostCall_Channel(benchmark::State& state) {
    eng::JniHostChannel channel(g_vm, kClass);
    for (auto _ : state) benchmark::DoNotOptimize(channel.call("isConnected", "()Z").value);
}

void BM_HostCall_LookUpEachTime(benchmark::State& state) {
    JNIEnv* e = nullptr;
    g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    for (auto _ : state) {
        jclass cls = e->FindClass(kClass);
        jmethodID m = e->GetStaticMethodID(cls, "isConnected", "()Z");
        benchmark::DoNotOptimize(e->CallStaticBooleanMethod(cls, m));
        e->DeleteLocalRef(cls);
    }
}
}  // namespace

BENCHMARK(BM_HostCall_Channel);
BENCHMARK(BM_HostCall_LookUpEachTime);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    eng::setLogEcho(false);
    std::string classPath = std::string("-Djava.class.path=") + JNI_TEST_JAR;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr}};
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = 1;
    init.options = options;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
        std::fprintf(stderr, "cannot start the Java VM\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_vm->DestroyJavaVM();
    return 0;
}

#include "phone/entry.h"

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/frame/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/host/jni_host_channel.h"
#include "engine/input/input_queue.h"
#include "engine/render/renderer.h"
#include "engine/settings/settings_store.h"

namespace {

// Frames advance by this fixed step, however much real time lies between calls.
constexpr float kFrame = 1.0f / 60;

// The engine draws into its own surface; the host's render thread shows it.
std::unique_ptr<eng::Renderer>& renderer() {
    static std::unique_ptr<eng::Renderer> r;
    return r;
}

std::string javaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // A null result leaves a Java exception pending, which has to be cleared before further JNI
    // calls.
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    // Copied, as the characters are invalid once released.
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// Android keeps a finished activity's process and starts the next launch in it: the game starts
// as in a new process, but for what the host sent since the end, which is for this launch.
void startAfresh() {
    eng::log("entry: a new launch in the same process");
    eng::Director::get().restart();
    eng::InputQueue::get().clear();
    auto& audio = eng::AudioEngine::get();
    audio.stopBackgroundMusic();
    audio.stopAllEffects();
    resetGlobals();
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::HostChannel::set(std::make_unique<eng::JniHostChannel>(vm));
    // The host may call back before the start-up names the game's folder.
    eng::SettingsStore::get().waitForFilePath();
    eng::log("native library loaded; host class %s", eng::JniHostChannel::kHostClassPath);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL ENGINE_JNI(nativeInit)(JNIEnv* env, jclass, jint width, jint height, jstring writablePath) {
    if (width <= 0 || height <= 0) {
        eng::logError("entry: a surface of %d x %d cannot be drawn on; using 1024 x 768", static_cast<int>(width),
                      static_cast<int>(height));
        width = 1024, height = 768;
    }
    const std::string dir = javaString(env, writablePath);
    auto& files = eng::FileUtils::get();
    if (!dir.empty()) files.setWritablePath(dir);

    auto& director = eng::Director::get();
    if (AppDelegate::instance()) startAfresh();
    // The settings live in the folder the start-up names; what the host granted before this waited.
    eng::SettingsStore::get().setFilePath(files.getWritablePath() + eng::SettingsStore::kFileName);
    if (auto* jni = dynamic_cast<eng::JniHostChannel*>(&eng::HostChannel::get())) jni->forgetMisses();

    const eng::Size size{static_cast<float>(width), static_cast<float>(height)};
    director.setVisibleSize(size);
    renderer().reset();
    renderer() = eng::Renderer::createHeadless(size);
    renderer()->install();

    AppDelegate& app = AppDelegate::create();
    const auto a = app.initGLContextAttrs();
    eng::log("entry: surface %dx%d, rgba %d/%d/%d/%d, depth %d, stencil %d, samples %d", static_cast<int>(width),
             static_cast<int>(height), a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    app.applicationDidFinishLaunching();
}

JNIEXPORT jboolean JNICALL ENGINE_JNI(nativeRender)(JNIEnv*, jclass) {
    if (!AppDelegate::instance()) return JNI_FALSE;
    return eng::Director::get().mainLoop(kFrame) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL ENGINE_JNI(nativeOnPause)(JNIEnv*, jclass) {
    if (AppDelegate* app = AppDelegate::instance()) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL ENGINE_JNI(nativeOnResume)(JNIEnv*, jclass) {
    if (AppDelegate* app = AppDelegate::instance()) app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL ENGINE_JNI(nativeTouch)(JNIEnv*, jclass, jint phase, jint id, jfloat x, jfloat y) {
    // Surface y runs down and world y runs up: with a visible height of 768, y = 100 becomes 668.
    const eng::Vec2 world{x, eng::Director::get().getVisibleSize().height - y};
    auto& q = eng::InputQueue::get();
    switch (phase) {
    case 0: q.touchDown(id, world); break;
    case 1: q.touchMove(id, world); break;
    case 2: q.touchUp(id, world); break;
    case 3: q.touchCancel(id, world); break;
    // An unknown phase is logged and dropped, and nothing is queued for it.
    default: eng::logError("entry: touch phase %d is not one of down, moved, up, cancelled", static_cast<int>(phase));
    }
}

JNIEXPORT void JNICALL ENGINE_JNI(nativeBackKey)(JNIEnv*, jclass) {
    eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
}

}  // extern "C"

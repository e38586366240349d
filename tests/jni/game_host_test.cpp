// The game's host bridge against a real Java host: what Java receives for every operation, and
// every native callback called from a Java thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/NativeExports.h"
#include "engine/base/files.h"
#include "engine/host/jni_host_channel.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings_store.h"
#include "engine/testing/driver.h"
#include "jni/jvm.h"

using namespace eng;

namespace {
// The Java class that stands in for the game's host: the channel calls its static methods, and it
// also declares the native callbacks that registerNatives binds.
constexpr const char* kGameHost = "org/twinscare/test/GameHost";

// Copies the characters out before they are released, since the pointer is not valid afterwards.
// Null characters give an empty string, and then there is nothing to release.
std::string javaString(JNIEnv* env, jstring s) {
    const char* c = env->GetStringUTFChars(s, nullptr);
    std::string out = c ? c : "";
    if (c) env->ReleaseStringUTFChars(s, c);
    return out;
}

// Binds the callbacks by hand, because the test's host class has its own name and the VM's lookup
// goes by class and method name. Each entry pairs a Java method name and the signature "()V" with
// a C function; both must match a native method declared in the Java class. endGame belongs to a
// second class, Feedback, so it is registered separately.
void registerNatives(JNIEnv* env) {
    jclass host = env->FindClass(kGameHost);
    JNINativeMethod methods[] = {
        {const_cast<char*>("myCppFunction"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(myCppFunction))},
        {const_cast<char*>("myInternetMessage"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(myInternetMessage))},
        {const_cast<char*>("AvailAd"), const_cast<char*>("()V"), reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(AvailAd))},
        {const_cast<char*>("NotAvailAd"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(NotAvailAd))},
        {const_cast<char*>("ShowBannerAd"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(ShowBannerAd))},
        {const_cast<char*>("HideBannerAd"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(HideBannerAd))},
        {const_cast<char*>("initGameViaNative"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&HOST_ACTIVITY_JNI(initGameViaNative))},
    };
    env->RegisterNatives(host, methods, sizeof methods / sizeof methods[0]);
    env->DeleteLocalRef(host);
    jclass feedback = env->FindClass("com/tumblevik/orchidmallowpinwheelsy/Feedback");
    JNINativeMethod end[] = {{const_cast<char*>("endGame"), const_cast<char*>("()V"),
                              reinterpret_cast<void*>(&Java_com_tumblevik_orchidmallowpinwheelsy_Feedback_endGame)}};
    env->RegisterNatives(feedback, end, 1);
    env->DeleteLocalRef(feedback);
}

// Gives each test a new Driver, a settings file in a temporary folder, reset globals and a JNI
// channel to GameHost. The tests then work in both directions: they call AdmobHelper and read what
// Java noted with takeCalls(), or have Java call a native method and look at the game's state.
class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testJavaVM(), nullptr);
        driver = std::make_unique<Driver>();
        dir = std::filesystem::temp_directory_path() / ("game-host-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        FileUtils::get().setWritablePath(dir.string());
        SettingsStore::get().setFilePath((dir / "settings.json").string());
        // Flags such as isAvail and requestVideoItemIndex are globals that outlive a Driver, so a
        // value set by an earlier test would otherwise show up here.
        resetGlobals();
        auto ch = std::make_unique<JniHostChannel>(testJavaVM(), kGameHost);
        // Taken before the move, which leaves ch null. A JNIEnv belongs to its thread and not to
        // the channel, so it stays usable when a test puts another channel in place.
        env = ch->env();
        HostChannel::set(std::move(ch));
        // The bindings belong to the Java class, which the VM keeps between tests, so one
        // registration serves the whole process although the channel is new each time.
        static bool registered = false;
        if (!registered) registerNatives(env), registered = true;
        // The result is dropped on purpose: reading the record empties it, so calls noted before
        // this point don't count in the test.
        takeCalls();
        Director::get().runWithScene(Scene::create());
    }
    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck());
        driver.reset();
        std::filesystem::remove_all(dir);
    }
    // Fetches the calls Java has noted since the last fetch, as one string. A pending exception is
    // cleared before anything else, because few JNI functions may be called while one is pending;
    // the test is then marked failed and gets an empty string.
    std::string takeCalls() {
        jclass host = env->FindClass(kGameHost);
        jmethodID take = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(host, take));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            ADD_FAILURE() << "takeCalls threw";
            return "";
        }
        std::string out = javaString(env, s);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(host);
        return out;
    }
    // Has Java start a thread that calls the native method of this name, which must be among those
    // in registerNatives. Some tests read the results right after this returns, so they count on
    // the Java side waiting for its thread to finish.
    void callBackFromJavaThread(const char* name) {
        jclass host = env->FindClass(kGameHost);
        jmethodID m = env->GetStaticMethodID(host, "callBackFromThread", "(Ljava/lang/String;)V");
        jstring arg = env->NewStringUTF(name);
        env->CallStaticVoidMethod(host, m, arg);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            ADD_FAILURE() << name << " threw";
        }
        env->DeleteLocalRef(arg);
        env->DeleteLocalRef(host);
    }
    std::unique_ptr<Driver> driver;
    std::filesystem::path dir;
    JNIEnv* env = nullptr;
};
}  // namespace

TEST_F(GameHostTest, JavaReceivesEveryOperationWithItsArguments) {
    struct Case {
        std::function<void()> call;
        std::string received;
    };
    // The record is the method's name and its arguments, joined by "|". loadApp also puts brackets
    // around its arguments, which makes blanks at the end visible: "5 " is expected as "[5 ]".
    const Case cases[] = {
        {AdmobHelper::hideAd, "hideAd"},
        {AdmobHelper::showAd, "showAd"},
        {AdmobHelper::isAvailAd, "isAvailAd"},
        {AdmobHelper::loadAdmob, "loadAdmob"},
        {[] { AdmobHelper::setValueForCheckScreen("closeApp1"); }, "setValueForCheckScreen|closeApp1"},
        {[] { AdmobHelper::showMoreApps("https://example/store?q=pub:A+B"); },
         "showMoreApps|https://example/store?q=pub:A+B"},
        {[] { AdmobHelper::loadApp("1", "2", "3", "4", "5 ", "6 "); }, "loadApp|[1]|[2]|[3]|[4]|[5 ]|[6 ]"},
        {AdmobHelper::SaveImageAndroidJNI, "SaveImageAndroidJNI"},
        {AdmobHelper::ShareImageJNI, "ShareImageJNI"},
        {AdmobHelper::loadAdcolony_Reward, "loadAdcolony_Reward"},
        {[] { EXPECT_TRUE(AdmobHelper::isInternetConnected()); }, "isConnected"},
    };
    for (const Case& c : cases) {
        c.call();
        // Reading inside the loop empties the record for the next case, so an operation that
        // reached Java twice, or called something else as well, fails here too.
        EXPECT_EQ(takeCalls(), c.received);
    }
}

TEST_F(GameHostTest, IdentifiersReachJavaWithTheirTrailingBlanks) {
    callBackFromJavaThread("initGameViaNative");
    driver->step(1);
    std::string got = takeCalls();
    // rfind with position 0 only matches at the start, so this is a prefix test. It has to be
    // fatal: the substr(size - 2) below needs at least two characters.
    ASSERT_EQ(got.rfind("loadApp|", 0), 0u) << got;
    EXPECT_NE(got.find(" ]|["), std::string::npos) << "identifier 5 ends in a blank: " << got;
    EXPECT_EQ(got.substr(got.size() - 2), " ]") << "identifier 6 ends in a blank: " << got;
}

TEST_F(GameHostTest, CallbacksFromAJavaThreadTakeEffectByTheNextFrame) {
    // The callback takes the video's number from this global, so 9 leads to the key
    // "V4VC_PlayVideo9". Both settings are checked without a frame in between.
    requestVideoItemIndex = 9;
    callBackFromJavaThread("myCppFunction");
    EXPECT_TRUE(SettingsStore::get().getBoolForKey("V4VC_PlayVideo9"));
    EXPECT_TRUE(SettingsStore::get().getBoolForKey("V4VC_VideoAdd"));

    callBackFromJavaThread("AvailAd");
    callBackFromJavaThread("HideBannerAd");
    // These flags are only checked after a frame has run, which gives work handed over from the
    // Java thread its turn on the main one.
    driver->step(1);
    EXPECT_TRUE(isAvail);
    // Mind the sense of this flag: it is true after HideBannerAd and false after ShowBannerAd.
    EXPECT_TRUE(IsBannerShow);
    callBackFromJavaThread("NotAvailAd");
    callBackFromJavaThread("ShowBannerAd");
    driver->step(1);
    EXPECT_FALSE(isAvail);
    EXPECT_FALSE(IsBannerShow);

    callBackFromJavaThread("myInternetMessage");
    ASSERT_EQ(Platform::get().messageBoxes().size(), 1u);
    EXPECT_EQ(Platform::get().messageBoxes()[0].title, "No Ad to show");

    callBackFromJavaThread("endGame");
    driver->step(1);
    EXPECT_TRUE(Director::get().hasEnded());
}

TEST_F(GameHostTest, AHostThatLacksEveryMethodLeavesTheGameRunningAndOffline) {
    // Replaces the channel that SetUp installed. From here a lookup finds no method, and the
    // answer must come back as false, which the game takes as being offline.
    HostChannel::set(std::make_unique<JniHostChannel>(testJavaVM(), "org/twinscare/test/EmptyHost"));
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    AdmobHelper::hideAd();
    AdmobHelper::loadAdcolony_Reward();
    AdmobHelper::setValueForCheckScreen("closeApp");
    driver->step(5);
    EXPECT_FALSE(Director::get().hasEnded());
    // The reward request above went nowhere, so none of the keys for videos 1 to 11 may have been
    // set as if one had been watched.
    for (int n = 1; n <= 11; ++n)
        EXPECT_FALSE(SettingsStore::get().getBoolForKey("V4VC_PlayVideo" + std::to_string(n))) << n;
}

/*
 * Runs JniHostChannel against a Java class in a real VM. Most tests send a call and then ask the
 * same class, through the channel, what it received, so the Java side's memory of the last call
 * links the two steps. Others check what happens when a lookup fails, the host throws, or the
 * caller is a thread new to the VM. For the way back, Java calls nativeAnswer, which stores text
 * and thread for the test to compare. The last test needs no VM and checks the text encoding
 * alone.
 */
#include "engine/host/jni_host_channel.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/base/log.h"
#include "jni/jvm.h"

using namespace eng;

namespace {

constexpr const char* kTestHost = "org/twinscare/test/TestHost";
constexpr const char* kOneString = "(Ljava/lang/String;)V";

// Builds the signature of a method with six strings and the given return type: 'V' matches the
// host's loadApp, while 'Z' serves as a signature it doesn't have.
std::string sixStrings(char result) {
    std::string s = "(";
    for (int i = 0; i < 6; ++i) s += "Ljava/lang/String;";
    return s + ")" + result;
}

// What the host's callbacks delivered.
std::mutex g_mutex;
// Guarded by g_mutex together with g_answerThreads, as one answer arrives on a Java thread. Both
// grow in the same call, so equal indexes belong to the same answer.
std::vector<std::string> g_answers;
std::vector<std::thread::id> g_answerThreads;

// Runs on whichever thread Java calls from, so it must use the env it is handed and not the
// fixture's, which is valid on the test's thread only.
void JNICALL nativeAnswer(JNIEnv* env, jclass, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answers.emplace_back(chars ? chars : "");
    g_answerThreads.push_back(std::this_thread::get_id());
    if (chars) env->ReleaseStringUTFChars(s, chars);
}

class JniHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testJavaVM(), nullptr);
        env = channel.env();
        ASSERT_NE(env, nullptr);
        std::lock_guard<std::mutex> lock(g_mutex);
        g_answers.clear();
        g_answerThreads.clear();
    }
    void TearDown() override { EXPECT_FALSE(env->ExceptionCheck()) << "an exception was left pending"; }

    JniHostChannel channel{testJavaVM(), kTestHost};
    JNIEnv* env = nullptr;
};

TEST_F(JniHost, CallsVoidAndBooleanMethods) {
    // The count is kept in the Java class and outlasts a test, so it starts from zero here; two
    // pings must then give "2".
    EXPECT_TRUE(channel.callVoid("resetPings", "()V"));
    EXPECT_TRUE(channel.callVoid("ping", "()V"));
    EXPECT_TRUE(channel.callVoid("ping", "()V"));
    EXPECT_TRUE(channel.callBool("pingedTimes", "(Ljava/lang/String;)Z", {"2"}));

    HostAnswer online = channel.call("isConnected", "()Z");
    EXPECT_TRUE(online.found);
    EXPECT_TRUE(online.value);
    // A method that answers false is still found. Only the found field tells this apart from a
    // missing method, whose value is false as well.
    HostAnswer offline = channel.call("isOffline", "()Z");
    EXPECT_TRUE(offline.found);
    EXPECT_FALSE(offline.value);
}

TEST_F(JniHost, PassesSixStringsIntactIncludingTrailingBlanksAndNonAscii) {
    std::vector<std::string> ids{"pub-1~2", "pub-1/3", "pub-1/4", "pub-1/5", "0123abcd ", "4567ef "};
    EXPECT_TRUE(channel.callVoid("loadApp", sixStrings('V'), ids));
    EXPECT_TRUE(channel.callBool("lastArgsAre", "(Ljava/lang/String;)Z",
                                 {"pub-1~2|pub-1/3|pub-1/4|pub-1/5|0123abcd |4567ef "}));

    // A character beyond 16 bits needs the surrogate-pair form of modified UTF-8.
    EXPECT_TRUE(channel.callVoid("setValueForCheckScreen", kOneString, {"bottle \xF0\x9F\x8D\xBC"}));
    EXPECT_TRUE(channel.callBool("lastArgIsBabyBottle", "()Z"));
    EXPECT_TRUE(channel.callVoid("setValueForCheckScreen", kOneString, {"closeApp"}));
    EXPECT_TRUE(channel.callBool("lastArgsAre", "(Ljava/lang/String;)Z", {"closeApp"}));
}

TEST_F(JniHost, MissingMethodsAndClassesAreReportedWithNothingPending) {
    const struct {
        const char* what;
        const char* classPath;
        const char* method;
        std::string signature;
    } cases[] = {
        {"no such method", kTestHost, "showAd", "()V"},
        {"wrong signature", kTestHost, "ping", "()Z"},
        {"wrong argument types", kTestHost, "loadApp", sixStrings('Z')},
        {"no such class", "org/twinscare/test/NoSuchHost", "ping", "()V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JniHostChannel ch(testJavaVM(), c.classPath);
        // One "x" for each string in the signature: none for "()V", six for sixStrings('Z'). The
        // argument count therefore fits, and the lookup is what fails.
        std::vector<std::string> args(parseHostSignature(c.signature)->strings, "x");
        HostAnswer a = ch.call(c.method, c.signature, args);
        EXPECT_FALSE(a.found);
        EXPECT_FALSE(a.value);
        EXPECT_FALSE(ch.hasMethod(c.method, c.signature));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // The same names are found under their real signatures, so the failures above came from the
    // signature and not from the name.
    EXPECT_TRUE(channel.hasMethod("ping", "()V"));
    EXPECT_TRUE(channel.hasMethod("loadApp", sixStrings('V')));
}

TEST_F(JniHost, AnExceptionInTheHostIsClearedAndLogged) {
    LogCapture logged;
    // True even though the method throws: the result says that it was found and called, not that
    // it ended normally.
    EXPECT_TRUE(channel.callVoid("fails", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(logged.contains("threw"));
}

TEST_F(JniHost, ManyCallsLeaveNoLocalReferencesBehind) {
    // Far more calls than the default local reference capacity (16 guaranteed, usually 32 with
    // -Xcheck:jni warning past it): a leak of the class or string references would overflow it.
    env->PushLocalFrame(16);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(channel.callVoid("setValueForCheckScreen", kOneString, {"closeApp1"}));
    env->PopLocalFrame(nullptr);
}

TEST_F(JniHost, ThreadsTheVmDoesNotKnowAreAttached) {
    bool found = false;
    std::thread t([&] {
        // A JNIEnv can't be shared between threads, so this thread makes its own channel. Its
        // result is read only after join(), which is why a plain bool will do.
        JniHostChannel ch(testJavaVM(), kTestHost);
        found = ch.callVoid("setValueForCheckScreen", kOneString, {"from a native thread"});
    });
    t.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(channel.callBool("lastArgsAre", "(Ljava/lang/String;)Z", {"from a native thread"}));
}

TEST_F(JniHost, JavaCallsARegisteredNativeMethodBack) {
    jclass cls = env->FindClass(kTestHost);
    ASSERT_NE(cls, nullptr);
    JNINativeMethod natives[] = {
        {const_cast<char*>("nativeAnswer"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeAnswer)},
    };
    // Must come before the calls below: Java would throw UnsatisfiedLinkError on a native method
    // with no function bound to it.
    ASSERT_EQ(env->RegisterNatives(cls, natives, 1), JNI_OK);
    env->DeleteLocalRef(cls);

    EXPECT_TRUE(channel.callVoid("callBack", kOneString, {"watched"}));
    EXPECT_TRUE(channel.callVoid("callBackFromThread", kOneString, {"from the host's thread"}));
    std::lock_guard<std::mutex> lock(g_mutex);
    // Fatal, because the lines below index both lists. The first call answers on this thread, the
    // second on one started by Java.
    ASSERT_EQ(g_answers, (std::vector<std::string>{"watched", "from the host's thread"}));
    EXPECT_EQ(g_answerThreads[0], std::this_thread::get_id());
    EXPECT_NE(g_answerThreads[1], std::this_thread::get_id());
}

TEST(ModifiedUtf8, EncodesWhatJavaExpects) {
    // Java's form has no zero byte, so NUL becomes C0 80. U+1F37C less 0x10000 is 0xF37C; its
    // upper bits give D83C and its lower ten DF7C, each written as three bytes. The invalid byte
    // becomes U+FFFD.
    const struct {
        std::string in, out;
    } cases[] = {
        {"closeApp", "closeApp"},
        {std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"\xC3\xA9", "\xC3\xA9"},                          // e acute stays as it is
        {"\xF0\x9F\x8D\xBC", "\xED\xA0\xBC\xED\xBD\xBC"},  // U+1F37C as a surrogate pair
        {"\xFF", "\xEF\xBF\xBD"},                          // an invalid byte
    };
    for (const auto& c : cases) EXPECT_EQ(toModifiedUtf8(c.in), c.out);
}

}  // namespace

#include "engine/host/in_process_host.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/log.h"
#include "support/engine_test.h"

using namespace eng;

class InProcessHosts : public EngineTest {
protected:
    // Looked up each time: the engine reset at set-up puts a fresh host in place.
    InProcessHost& host() { return *HostChannel::inProcess(); }
};

TEST_F(InProcessHosts, AFreshHostLacksEveryMethodAndRecordsTheCalls) {
    HostChannel& channel = HostChannel::get();
    EXPECT_FALSE(channel.callVoid("hideAd", "()V"));
    EXPECT_FALSE(channel.callBool("isConnected", "()Z"));
    // hasMethod() only asks, so it leaves no record: two calls are listed below, not three.
    EXPECT_FALSE(channel.hasMethod("isConnected", "()Z"));
    auto calls = host().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].str(), "hideAd()V (missing)");
}

TEST_F(InProcessHosts, MethodsAreFoundByNameAndSignature) {
    // Three ways to define a method: with a fixed answer, with no answer, and with no signature,
    // which accepts any valid one.
    host().define("isConnected", "()Z", true);
    host().define("showAd", "()V");
    host().define("anySignature");
    const struct {
        const char* method;
        const char* signature;
        std::vector<std::string> args;
        // Two separate results: showAd is found, yet its value is false, as a void method has none
        // to give.
        bool found, value;
    } cases[] = {
        {"isConnected", "()Z", {}, true, true},
        {"isConnected", "()V", {}, false, false},  // wrong signature: not that method
        {"showAd", "()V", {}, true, false},
        {"anySignature", "(Ljava/lang/String;)Z", {"x"}, true, false},
        {"showAd", "(I)V", {}, false, false},                         // not a signature a channel carries
        {"anySignature", "(Ljava/lang/String;)V", {}, false, false},  // argument count does not match
        {"loadAdmob", "()V", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        HostAnswer a = HostChannel::get().call(c.method, c.signature, c.args);
        EXPECT_EQ(a.found, c.found);
        EXPECT_EQ(a.value, c.value);
    }
}

TEST_F(InProcessHosts, HandlersSeeTheArgumentsAndTestsChooseTheAnswer) {
    std::vector<std::string> got;
    // Builds a signature with six string parameters; the number of arguments passed has to match
    // it.
    std::string six = "(";
    for (int i = 0; i < 6; ++i) six += "Ljava/lang/String;";
    six += ")V";
    host().define("loadApp", six, [&](const std::vector<std::string>& args) {
        got = args;
        return true;
    });
    std::vector<std::string> ids{"a~1", "a/2", "a/3", "a/4", "hex5 ", "hex6 "};
    EXPECT_TRUE(HostChannel::get().callVoid("loadApp", six, ids));
    EXPECT_EQ(got, ids);  // trailing blanks arrive untouched

    bool online = false;
    // The handler is run on each call and the answer is not remembered, so changing the flag
    // between two calls changes the result.
    host().define("isConnected", "()Z", [&](const std::vector<std::string>&) { return online; });
    EXPECT_FALSE(HostChannel::get().callBool("isConnected", "()Z"));
    online = true;
    EXPECT_TRUE(HostChannel::get().callBool("isConnected", "()Z"));
    EXPECT_EQ(host().count("isConnected"), 2);
}

TEST_F(InProcessHosts, CallbacksCanArriveFromAnotherThread) {
    // The variable starts as the id that stands for no thread, so the second check below proves
    // that the call-back ran at all.
    std::thread::id caller = std::this_thread::get_id(), seen;
    // The result is read straight afterwards, so this call must not return before the other thread
    // has finished.
    host().deliverFromOtherThread([&] { seen = std::this_thread::get_id(); });
    EXPECT_NE(seen, caller);
    EXPECT_NE(seen, std::thread::id());
    host().deliver([&] { seen = std::this_thread::get_id(); });
    EXPECT_EQ(seen, caller);
}

// The banner strip asks its host every frame; an hour on the activity menu in the runner must not
// grow the record by hundreds of thousands of calls.
TEST_F(InProcessHosts, TheRecordOfCallsStaysBoundedOverALongRunAndItsCountsStayExact) {
    HostChannel& channel = HostChannel::get();
    // With two calls a round, this makes six times as many calls as the record keeps.
    const int frames = static_cast<int>(InProcessHost::kKeptCalls) * 3;
    for (int i = 0; i < frames; ++i) {
        channel.callBool("isConnected", "()Z");
        channel.callVoid(i % 2 ? "hideAd" : "showAd", "()V");
    }
    channel.callVoid("loadAdmob", "()V");
    auto calls = host().calls();
    EXPECT_EQ(calls.size(), InProcessHost::kKeptCalls);
    EXPECT_EQ(calls.back().method, "loadAdmob") << "the newest are the ones kept";
    EXPECT_EQ(host().count("isConnected"), frames);
    // Odd rounds call hideAd, and integer division counts them rightly for odd totals too: 9
    // rounds have 1, 3, 5 and 7, which is 9 / 2 = 4.
    EXPECT_EQ(host().count("hideAd"), frames / 2);
    EXPECT_EQ(host().count("loadAdmob"), 1);
    // Clears the counts along with the record, though the counts are not derived from it.
    host().clearCalls();
    EXPECT_EQ(host().count("isConnected"), 0);
    EXPECT_TRUE(host().calls().empty());
}

TEST(HostSignatures, OnlyStringParametersAndVoidOrBooleanResults) {
    // Near misses are rejected whole: a class name without its closing semicolon, no result type,
    // or a letter left over after the result. The numbers in those rows are never compared.
    const struct {
        const char* sig;
        bool ok;
        int strings;
        char result;
    } cases[] = {
        {"()V", true, 0, 'V'},
        {"()Z", true, 0, 'Z'},
        {"(Ljava/lang/String;)V", true, 1, 'V'},
        {"(Ljava/lang/String;Ljava/lang/String;)Z", true, 2, 'Z'},
        {"()I", false, 0, 0},
        {"(I)V", false, 0, 0},
        {"(Ljava/lang/String)V", false, 0, 0},
        {"()", false, 0, 0},
        {"()VV", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sig);
        auto s = parseHostSignature(c.sig);
        ASSERT_EQ(s.has_value(), c.ok);
        // A rejected signature has nothing to read, and using the empty optional would be
        // undefined.
        if (!s) continue;
        EXPECT_EQ(s->strings, c.strings);
        EXPECT_EQ(s->result, c.result);
    }
}

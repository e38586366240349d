// The store survives being killed at any moment: a child process writes settings in a loop, from
// two threads as the game does (frame thread and host callbacks), and is killed with SIGKILL at a
// random point; the store then reads back a file that is whole and holds, for every key, either the
// value before or after the last write, never a mix of two writes and never a broken file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/settings/settings_store.h"
#include "support/engine_test.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr int kIntKeys = 5;  // the frame thread's write n sets "n<k>" = n for k = n % kIntKeys

std::string intKey(int k) { return "n" + std::to_string(k); }
std::string grantKey(int m) { return "grant" + std::to_string(m); }

// Writes forever from where the file left off; only SIGKILL ends it. Once its first write is on
// disk it says so on `started`, so a slow start (a loaded machine, the sanitizers) never uses up
// the parent's random wait before anything was written.
[[noreturn]] void writeForever(const std::string& path, int started) {
    SettingsStore& store = SettingsStore::get();
    store.setFilePath(path);
    int n = 0, m = 0;
    for (int k = 0; k < kIntKeys; ++k) n = std::max(n, store.getIntegerForKey(intKey(k), -1) + 1);
    while (store.hasKey(grantKey(m))) ++m;
    store.setIntegerForKey(intKey(n % kIntKeys), n);
    ++n;
    char byte = 1;
    if (write(started, &byte, 1) != 1) _exit(3);
    std::thread host([&store, m]() mutable {
        for (;; ++m) store.setBoolForKey(grantKey(m), true);
    });
    for (;; ++n) store.setIntegerForKey(intKey(n % kIntKeys), n);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The frame thread's keys after its first `writes` writes.
int expectedInt(int writes, int k) {
    int last = writes - 1 - ((writes - 1 - k) % kIntKeys + kIntKeys) % kIntKeys;
    return last >= 0 ? last : -1;  // -1: not written yet
}

}  // namespace

class SettingsDurability : public EngineTest {};

TEST_F(SettingsDurability, AStoreKilledWhileWritingReadsBackOldOrNewForEveryKeyNeverABrokenFile) {
    const std::string path = SettingsStore::get().filePath();
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> microseconds(200, 15000);
    int lastWrites = 0, lastGrants = 0, roundsWithWrites = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeForever(path, pipeFds[1]);
        }
        close(pipeFds[1]);
        char byte = 0;
        ASSERT_EQ(read(pipeFds[0], &byte, 1), 1) << "the child never wrote";
        close(pipeFds[0]);
        // The one place a test waits for real time: the kill must land at a random point of the
        // child's writing.
        usleep(static_cast<useconds_t>(microseconds(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture log;
        SettingsStore& store = SettingsStore::get();
        store.setFilePath(path);
        if (!fs::exists(path)) {
            ASSERT_EQ(lastWrites, 0) << "the file went away";
            continue;
        }
        // The frame thread's keys are those of one moment of its sequence.
        int writes = 0;
        for (int k = 0; k < kIntKeys; ++k) writes = std::max(writes, store.getIntegerForKey(intKey(k), -1) + 1);
        for (int k = 0; k < kIntKeys; ++k)
            EXPECT_EQ(store.getIntegerForKey(intKey(k), -1), expectedInt(writes, k))
                << intKey(k) << " after " << writes;
        // The host thread's grants: all of its first ones, none after.
        int grants = 0;
        while (store.getBoolForKey(grantKey(grants))) ++grants;
        EXPECT_FALSE(store.hasKey(grantKey(grants + 1))) << "a grant after a missing one";
        EXPECT_GE(writes, lastWrites) << "a write the file had is gone";
        EXPECT_GE(grants, lastGrants) << "a grant the file had is gone";
        EXPECT_FALSE(log.contains("not a settings file")) << "a broken file";
        EXPECT_FALSE(fs::exists(path + ".corrupt"));
        if (writes > lastWrites) ++roundsWithWrites;
        lastWrites = writes, lastGrants = grants;
    }
    EXPECT_GT(roundsWithWrites, 10) << "the children were killed before they wrote anything";
}

// An unreadable file is kept aside before the first write replaces it. Killed right after that,
// the game must find at its next start what it found before: the values it could read are kept.
TEST_F(SettingsDurability, AKillRightAfterTheUnreadableFileIsKeptAsideLosesNothing) {
    const std::string path = SettingsStore::get().filePath();
    const std::string original = "{\"isSound\": false, \"V4VC_PlayVideo6\": true, \"broken\": 1e999}";
    std::ofstream(path, std::ios::binary) << original;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setLogEcho(false);
        addLogSink([](bool, const std::string& line) {
            if (line.find("unreadable file as") != std::string::npos) raise(SIGKILL);
        });
        SettingsStore::get().setFilePath(path);
        SettingsStore::get().setBoolForKey("isFirstTime", true);
        _exit(0);  // the kill did not come
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed after the set-aside";

    SettingsStore& store = SettingsStore::get();
    store.setFilePath(path);
    EXPECT_TRUE(store.hasKey("isSound")) << "the file went with the set-aside";
    EXPECT_TRUE(store.getBoolForKey("V4VC_PlayVideo6"));
    EXPECT_EQ(slurp(path + ".corrupt"), original) << "the copy aside is the whole original";
    // The next write replaces the file, keeping what it read.
    store.setBoolForKey("isFirstTime", true);
    store.reload();
    EXPECT_TRUE(store.getBoolForKey("V4VC_PlayVideo6"));
    EXPECT_TRUE(store.hasKey("isSound"));
    EXPECT_FALSE(store.getBoolForKey("isSound"));
}

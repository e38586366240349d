/*
 * Runs the settings store against real files in the test's writable folder. A test plants raw text
 * or writes by key, calls `reload()` so that the getters answer from the disk, then compares
 * values, file bytes and log lines. The file is read by the first access after `reload()`, not by
 * `reload()` itself, so a test that wants the load's warnings starts its `LogCapture` between the
 * two. A file that could not be fully read stays in place until the next write, which first puts
 * it aside under a `.corrupt` name. The last tests race two threads on the store and check what is
 * left on disk.
 */
#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "support/engine_test.h"

using namespace eng;
namespace fs = std::filesystem;

class Settings : public EngineTest {
protected:
    // A reference to the one store that `get()` hands out, so path and values set through it are
    // state of the store, not of the fixture.
    SettingsStore& store = SettingsStore::get();

    // The unnamed stream is closed at the end of the statement, so the whole text is on disk
    // before the `reload()` that follows. Text already in the file is replaced.
    void writeFile(const std::string& text) { std::ofstream(store.filePath(), std::ios::binary) << text; }
    // Reads raw bytes, so comparisons are exact. A file that cannot be opened gives an empty
    // string, the same as an empty file.
    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(Settings, AbsentKeysReadFalseAndZero) {
    EXPECT_FALSE(store.getBoolForKey("isFirstTime"));
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins"), 0);
    // The second argument is what an absent key gives; without it the answers are false and 0.
    EXPECT_TRUE(store.getBoolForKey("isFirstTime", true));
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins", 7), 7);
    // Reading a fresh install creates nothing on disk.
    EXPECT_FALSE(fs::exists(store.filePath()));
}

TEST_F(Settings, ValuesSurviveARestart) {
    store.setIntegerForKey("getPosterTurnIndex", 1);
    store.setBoolForKey("isSound", true);
    store.setBoolForKey("isFirstTime", true);
    store.setIntegerForKey("cc_total_coins", -3);
    store.setBoolForKey("isSound", false);  // the last write wins

    // Drops what is in memory, so the checks below prove that the values reached the file.
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("getPosterTurnIndex"), 1);
    EXPECT_FALSE(store.getBoolForKey("isSound"));
    // A stored false and an absent key read alike through `getBoolForKey`; `hasKey` tells them
    // apart.
    EXPECT_TRUE(store.hasKey("isSound"));
    EXPECT_TRUE(store.getBoolForKey("isFirstTime"));
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins"), -3);
    // No temporary file is left next to the store.
    EXPECT_FALSE(fs::exists(store.filePath() + ".tmp"));
}

// A host callback before the start-up names the folder: the grant waits in memory and lands in
// the folder's file, over what that holds; nothing is written anywhere before.
TEST_F(Settings, WritesBeforeTheFileIsNamedLandInIt) {
    const std::string path = writableDir + "/named.json";
    std::ofstream(path) << R"({"isSound": false, "V4VC_PlayVideo2": true, "isFirstTime": true})";
    // From here the store has no file: its path is empty, and writes are readable at once but
    // counted nowhere as written.
    store.waitForFilePath();
    store.setBoolForKey("V4VC_PlayVideo1", true);
    store.setBoolForKey("V4VC_PlayVideo2", false);
    EXPECT_TRUE(store.getBoolForKey("V4VC_PlayVideo1"));
    EXPECT_EQ(store.filePath(), "");
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_FALSE(fs::exists(writableDir + "/" + SettingsStore::kFileName));

    // Naming the file merges the two sides: `V4VC_PlayVideo1` is added, `V4VC_PlayVideo2` goes
    // from true to false, and `isSound` and `isFirstTime` come from the file. The `reload()` after
    // it shows that the merged result was saved, not just held in memory.
    store.setFilePath(path);
    store.reload();
    EXPECT_TRUE(store.getBoolForKey("V4VC_PlayVideo1"));
    EXPECT_FALSE(store.getBoolForKey("V4VC_PlayVideo2"));  // the later write wins
    EXPECT_TRUE(store.getBoolForKey("isFirstTime"));
    EXPECT_TRUE(store.hasKey("isSound"));
    EXPECT_FALSE(store.getBoolForKey("isSound"));
    EXPECT_FALSE(fs::exists(writableDir + "/" + SettingsStore::kFileName));
}

// No conversion takes place between the types: the stored 2 does not read as true, nor the stored
// true as 1. The getter falls back to its default.
TEST_F(Settings, AKeyReadWithTheOtherTypeIsAbsent) {
    store.setIntegerForKey("lastPosterWas", 2);
    store.setBoolForKey("V4VC_PlayVideo3", true);
    EXPECT_FALSE(store.getBoolForKey("lastPosterWas"));
    EXPECT_EQ(store.getIntegerForKey("V4VC_PlayVideo3"), 0);
}

TEST_F(Settings, UnreadableFilesGiveAFreshInstallAndStayUntilTheNextWrite) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"truncated JSON", "{\"isSound\": tr"},
        {"binary garbage", "\x01\x02\xff\xfe"},
        {"not an object", "[1, 2, 3]"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.text);
        store.reload();
        // Made after `reload()` and before the first getter, because that getter loads the file
        // and logs the warning.
        LogCapture logged;
        EXPECT_FALSE(store.getBoolForKey("isFirstTime"));
        EXPECT_TRUE(logged.contains("starting as a fresh install"));
        // Reading never replaces the file the player had.
        EXPECT_EQ(readFile(store.filePath()), c.text);

        // The first write after a failed load puts the old bytes aside, then saves a good file
        // under the usual name.
        store.setBoolForKey("isFirstTime", true);
        EXPECT_EQ(readFile(store.filePath() + ".corrupt"), c.text);
        store.reload();
        EXPECT_TRUE(store.getBoolForKey("isFirstTime"));
        // Both files must go before the next case. A `.corrupt` left behind would push the next
        // copy to `.corrupt.2`, and the check above would read the wrong one.
        fs::remove(store.filePath());
        fs::remove(store.filePath() + ".corrupt");
    }
}

TEST_F(Settings, EntriesOfAnUnknownTypeAreSkippedAndTheRestKept) {
    writeFile(R"({"isSound": true, "name": "x", "ratio": 0.5, "cc_total_coins": 12})");
    store.reload();
    LogCapture logged;
    EXPECT_TRUE(store.getBoolForKey("isSound"));
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins"), 12);
    // An entry of a type the store does not serve counts as absent, though it is in the file; the
    // log names its key.
    EXPECT_FALSE(store.hasKey("ratio"));
    EXPECT_TRUE(logged.contains("\"ratio\""));
}

// Keys another version wrote, or values past what the game reads, go back into the file unchanged.
TEST_F(Settings, KeysTheGameDoesNotReadAreKeptAsWrittenUntilTheGameWritesThem) {
    // The number is past the largest 32-bit int, 2147483647. The brace inside the string in `list`
    // catches a reader that finds the end of a value by counting braces without minding quotes.
    writeFile(R"({"isSound": true, "name": "x", "ratio": 0.5, "cc_total_coins": 12345678901234,
                 "list": [1, {"a": "}"}], "lastPosterWas": 2})");
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins"), 0) << "not an int the game can hold";
    store.setBoolForKey("isFirstTime", true);
    const std::string file = readFile(store.filePath());
    // Searches for the exact text, spacing included, since unread values must go back as they were
    // written and not be formatted anew.
    for (const char* kept : {"\"name\": \"x\"", "\"ratio\": 0.5", "\"cc_total_coins\": 12345678901234",
                             "\"list\": [1, {\"a\": \"}\"}]", "\"lastPosterWas\": 2", "\"isFirstTime\": true"})
        EXPECT_NE(file.find(kept), std::string::npos) << kept << " in\n" << file;
    EXPECT_FALSE(fs::exists(store.filePath() + ".corrupt")) << "nothing was unreadable";
    store.setIntegerForKey("cc_total_coins", 3);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins"), 3);
    // The game's own write replaces the kept text; the old digits must not linger beside the new
    // 3.
    EXPECT_EQ(readFile(store.filePath()).find("12345678901234"), std::string::npos);
}

TEST_F(Settings, OneUnreadableValueCostsOnlyThatValueAndTheOriginalIsKeptAside) {
    // 1e400 is beyond a double, whose largest value is about 1.8e308. The file is otherwise well
    // formed, so the entries on both sides of it can still be read.
    const std::string original = R"({"isSound": true, "huge": 1e400, "cc_total_coins": 5})";
    writeFile(original);
    store.reload();
    LogCapture logged;
    EXPECT_TRUE(store.getBoolForKey("isSound"));
    EXPECT_EQ(store.getIntegerForKey("cc_total_coins"), 5);
    EXPECT_TRUE(logged.contains("\"huge\""));
    store.setBoolForKey("isFirstTime", true);
    EXPECT_EQ(readFile(store.filePath() + ".corrupt"), original);
    store.reload();
    EXPECT_TRUE(store.getBoolForKey("isSound"));
    EXPECT_TRUE(store.getBoolForKey("isFirstTime"));
}

TEST_F(Settings, EachBadFileIsKeptAsideUnderANameOfItsOwn) {
    const char* bad[] = {"{first", "{second", "{third"};
    for (const char* text : bad) {
        writeFile(text);
        store.reload();
        // No getter runs before this write, so the write itself has to load the bad file and put
        // it aside before saving over it.
        store.setBoolForKey("isSound", true);
    }
    EXPECT_EQ(readFile(store.filePath() + ".corrupt"), "{first");
    EXPECT_EQ(readFile(store.filePath() + ".corrupt.2"), "{second");
    EXPECT_EQ(readFile(store.filePath() + ".corrupt.3"), "{third");
}

// A FIFO would block the start until someone wrote to it; a huge file is no store either.
TEST_F(Settings, AStoreThatIsNoPlainFileOrTooLargeIsSetAsideWithoutBeingRead) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a directory", [](const std::string& p) { fs::create_directory(p); }},
        {"over a megabyte",
         [](const std::string& p) {
             // `2 << 20` is 2097152 characters. The JSON is valid and says `isSound` is true, so
             // the false read below can come only from refusing the file for its size.
             std::ofstream(p) << "{\"isSound\": true, \"pad\": \"" << std::string(2 << 20, 'x') << "\"}";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = store.filePath();
        c.make(path);
        // Noted before the store acts, to compare with the entry put aside: a FIFO must still be a
        // FIFO and a directory a directory. `symlink_status` looks at the entry without opening
        // it, so the FIFO cannot block here.
        const auto type = fs::symlink_status(path).type();
        store.reload();
        LogCapture logged;
        EXPECT_FALSE(store.getBoolForKey("isSound"));
        EXPECT_TRUE(logged.contains("starting as a fresh install"));
        store.setBoolForKey("isFirstTime", true);
        EXPECT_EQ(fs::symlink_status(path + ".corrupt").type(), type) << "kept aside as it was";
        store.reload();
        EXPECT_TRUE(store.getBoolForKey("isFirstTime"));
        fs::remove_all(path);
        fs::remove_all(path + ".corrupt");
    }
}

TEST_F(Settings, AnUnwritableDirectoryIsLoggedAndKeepsTheValuesInMemory) {
    // Nobody can create a folder under `/proc`, not even root, so the write fails whichever user
    // runs the test.
    store.setFilePath("/proc/no-such-dir/settings.json");
    LogCapture logged;
    store.setBoolForKey("isSound", true);
    EXPECT_TRUE(store.getBoolForKey("isSound"));
    EXPECT_EQ(store.failedWriteCount(), 1);
    EXPECT_TRUE(logged.contains("cannot"));
}

// The host's thread grants rewarded items while the frame thread polls them. Every value a reader
// sees must be one that was written, and after the race the file holds the last write.
TEST_F(Settings, AWriteFromAnotherThreadRacingReadsIsSafe) {
    constexpr int kWrites = 200;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 1; i <= kWrites; ++i) {
            store.setIntegerForKey("counter", i);
            // `i % 4` goes round keys 0 to 3, so the four checked at the end have all been written
            // many times.
            store.setBoolForKey("V4VC_PlayVideo" + std::to_string(i % 4), true);
        }
        done = true;
    });
    int last = 0;
    bool monotonic = true;
    while (!done) {
        int v = store.getIntegerForKey("counter");
        // The counter reads 0 before the first write and then may only stay or rise up to 200. A 7
        // followed by a 5, or a 201, would be a value out of order or one nobody wrote.
        if (v < last || v > kWrites) monotonic = false;
        last = v;
        store.getBoolForKey("V4VC_PlayVideo1");
    }
    // Joined before the checks, so that the last write is finished when the store reloads.
    host.join();
    EXPECT_TRUE(monotonic);
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("counter"), kWrites);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(store.getBoolForKey("V4VC_PlayVideo" + std::to_string(i)));
}

// Two writers: whichever snapshot reaches the disk last must be the newest one.
TEST_F(Settings, ConcurrentWritersLeaveTheNewestSnapshotOnDisk) {
    // The threads use separate keys but share one file. If a snapshot taken while `a` was 98 were
    // saved after the one with 99, the reload would give 98.
    std::thread a([&] {
        for (int i = 0; i < 100; ++i) store.setIntegerForKey("a", i);
    });
    std::thread b([&] {
        for (int i = 0; i < 100; ++i) store.setIntegerForKey("b", i);
    });
    a.join();
    b.join();
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("a"), 99);
    EXPECT_EQ(store.getIntegerForKey("b"), 99);
}

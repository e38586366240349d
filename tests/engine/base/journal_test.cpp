/*
 * Records events in the journal and reads them back, from memory when capture is on and from a
 * file in the test's writable folder otherwise. Log lines and missing assets reach the same
 * journal as direct calls to record(). A journal file has to be open before the events it should
 * keep, and its lines can be counted on only after the frame has ended or the journal has been
 * closed.
 */
#include "engine/base/journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"

using namespace eng;

class Journals : public EngineTest {};

TEST_F(Journals, EachEventIsOneJsonLineWithFrameTimeAndEscapedFields) {
    Journal::get().setCapture(true);
    // Three frames of 1/60 s give the "frame":3 and "time":0.05 expected below.
    driver->step(3);
    // One field of each kind. Json::raw() goes in unquoted, so the list must parse as an array and
    // not as a string.
    Journal::get().record("effect", {{"file", "a\"b\\c\n.mp3"},
                                     {"loop", true},
                                     {"volume", 0.45f},
                                     {"n", 3},
                                     {"none", nullptr},
                                     {"list", Json::raw("[1,2]")}});
    auto lines = Journal::get().capturedLines();
    ASSERT_EQ(lines.size(), 1u);
    nlohmann::json parsed = nlohmann::json::parse(lines[0]);  // throws, failing the test, if malformed
    EXPECT_EQ(parsed["file"], "a\"b\\c\n.mp3");
    EXPECT_EQ(parsed["list"], nlohmann::json::array({1, 2}));
    // The exact text also fixes what parsing cannot show: the order of the fields, and 0.45
    // written short, where the float widened to a double would print as 0.449999988...
    EXPECT_EQ(lines[0],
              "{\"frame\":3,\"time\":0.05,\"event\":\"effect\",\"file\":\"a\\\"b\\\\c\\n.mp3\",\"loop\":true,"
              "\"volume\":0.45,\"n\":3,\"none\":null,\"list\":[1,2]}");
}

TEST_F(Journals, AFileJournalKeepsLogLinesAndMissingAssets) {
    std::string path = writableDir + "/run.jsonl";
    ASSERT_TRUE(Journal::get().openFile(path));
    log("hello %d", 7);
    // One missing picture must leave two lines, a missing_asset event and an error in the log.
    Sprite::create("not_made.png");
    Journal::get().close();
    log("after close");
    EXPECT_TRUE(forgetMissingAsset("not_made.png"));

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    auto has = [&](const std::string& s) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("\"event\":\"log\",\"level\":\"info\",\"text\":\"hello 7\""));
    EXPECT_TRUE(has("\"event\":\"missing_asset\",\"file\":\"not_made.png\""));
    EXPECT_TRUE(has("\"level\":\"error\",\"text\":\"missing asset: not_made.png\""));
    EXPECT_FALSE(has("after close"));
}

TEST_F(Journals, AJournalThatCannotBeOpenedIsLoggedAndRecordsNothing) {
    LogCapture log;
    // The parent folders do not exist, and the journal is expected to fail and not to create them.
    EXPECT_FALSE(Journal::get().openFile(writableDir + "/no/such/dir/run.jsonl"));
    EXPECT_TRUE(log.contains("cannot open the journal"));
    EXPECT_FALSE(Journal::get().isActive());
}

// A frame's lines are one write at its end, not one each; a frame that ends finds them on disk.
TEST_F(Journals, AFramesLinesReachTheFileWhenTheFrameEnds) {
    std::string path = writableDir + "/frames.jsonl";
    ASSERT_TRUE(Journal::get().openFile(path));
    // Opens the file afresh on each call, so it counts what has been written out and not what is
    // still buffered.
    auto lines = [&] {
        std::ifstream in(path);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n;
    };
    // The function runs inside the next step(), so its own check looks at the file in mid-frame,
    // after three records.
    Director::get().performInFrameThread([&] {
        for (int i = 0; i < 3; ++i) Journal::get().record("host", {{"i", i}});
        EXPECT_EQ(lines(), 0) << "written during the frame";
    });
    driver->step();
    EXPECT_EQ(lines(), 3);
    // Recorded outside a frame, so it is close() that has to write it: 3 + 1 = 4.
    Journal::get().record("after");
    Journal::get().close();
    EXPECT_EQ(lines(), 4);
}

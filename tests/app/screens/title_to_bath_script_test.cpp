// The scripted road from the title screen into the bath, as the headless runner plays it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/journal.h"
#include "engine/input/input_queue.h"
#include "engine/testing/script.h"
#include "support/screen_test.h"
#include "support/script_hooks.h"

using namespace eng;

namespace {
// Plays a script file against a launched game and reads the scenes it passed through from the
// captured journal.
class TitleToBathScript : public ScreenTest {
protected:
    // The journal is shared by the whole process, so capture left on would run into the tests that
    // follow.
    void TearDown() override {
        Journal::get().setCapture(false);
        ScreenTest::TearDown();
    }

    std::vector<std::string> scenesOfARun() {
        std::ifstream in(std::string(TESTS_SOURCE_DIR) + "/scripts/title_to_bath.txt");
        std::stringstream text;
        text << in.rdbuf();
        ScriptParse script = parseScript(text.str());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns a list.
        EXPECT_TRUE(script.ok()) << script.error;

        // Capture has to be on before launch(), or the title's own scene line would be missed.
        Journal::get().setCapture(true);
        launch();
        SceneWatcher scenes;
        ScriptHooks hooks = scriptInputHooks();
        // Replaces the frame step so that the watcher looks after every scripted frame and a scene
        // change is noted in the frame it happens.
        hooks.step = [&] {
            driver->step();
            scenes.check();
        };
        playScript(script.commands, hooks, driver->visibleSize());

        std::vector<std::string> classes;
        // The class name runs from the end of this mark to the next quote, so a line with
        // "class":"Bath" yields Bath. Lines without the mark are skipped.
        const std::string mark = "\"event\":\"scene\",\"class\":\"";
        for (const std::string& line : Journal::get().capturedLines())
            if (auto at = line.find(mark); at != std::string::npos)
                classes.push_back(line.substr(at + mark.size(), line.find('"', at + mark.size()) - at - mark.size()));
        return classes;
    }
};
}  // namespace

TEST_P(TitleToBathScript, ReachesTheBathThroughTheMenuWithItsHostCallsAndSounds) {
    EXPECT_EQ(scenesOfARun(), (std::vector<std::string>{"Splash", "LevelSelect", "Bath"}));
    const std::vector<std::string> arrivals{"hideAd", "hideAd", "loadAdmob"};  // title, then menu
    std::vector<std::string> calls = hostMethods();
    // Must come before the resize, which would otherwise fill a short list with empty strings.
    ASSERT_GE(calls.size(), arrivals.size());
    calls.resize(arrivals.size());
    EXPECT_EQ(calls, arrivals);
    EXPECT_EQ(sounds("particle.mp3"), 2);  // Play, then the bubble
    EXPECT_EQ(sounds("girl_cry.mp3"), 1);
    EXPECT_EQ(indexScene, 1);
    EXPECT_EQ(LevelNumber, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TitleToBathScript, ::testing::ValuesIn(kScreenSizes), sizeName);

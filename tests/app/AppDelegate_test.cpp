/*
 * Launches the app delegate and checks what a start leaves behind: the orientation, the stored
 * settings, the first scene and the frame rate, then how the music follows a trip to the
 * background and back. The delegate, the settings store, the audio engine and the Director are
 * shared objects, so the fixture resets the globals and reloads the store before each test and
 * destroys the delegate after it. A second launch within one test is imitated by resetting the
 * Director and calling create() again.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/frame/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/settings/settings_store.h"
#include "support/engine_test.h"

using namespace eng;

namespace {
// The value expected in deviceOrientation and the text the log must contain after a launch at this
// size. A screen wider than tall gives 1; the square 800x800 counts as portrait and gives 2.
struct OrientationCase {
    Size size;
    int orientation;
    const char* line;
};

class Launch : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        SettingsStore::get().reload();
    }
    void TearDown() override {
        // The delegate goes before the engine fixture is taken down, the reverse of the order in
        // which they were set up.
        AppDelegate::destroy();
        EngineTest::TearDown();
    }
    AudioEngine& audio() { return AudioEngine::get(); }
    SettingsStore& store() { return SettingsStore::get(); }
};
}  // namespace

TEST_F(Launch, OrientationFollowsTheVisibleSize) {
    const OrientationCase cases[] = {
        {{1024, 768}, 1, "Landscape"},
        {{1280, 720}, 1, "Landscape"},
        {{768, 1024}, 2, "Portrait"},
        {{800, 800}, 2, "Portrait"},
    };
    for (const auto& c : cases) {
        // The size has to be in place before the launch, which derives the orientation from it.
        // The log capture lives for one pass, so a line logged for an earlier size cannot satisfy
        // a later one.
        Director::get().reset();
        Director::get().setVisibleSize(c.size);
        LogCapture log;
        EXPECT_TRUE(AppDelegate::create().applicationDidFinishLaunching());
        EXPECT_EQ(deviceOrientation, c.orientation) << c.size.width << "x" << c.size.height;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

TEST_F(Launch, FirstRunWritesTheDefaultsOnceAndALaterLaunchKeepsThePlayersChoice) {
    AppDelegate::create().applicationDidFinishLaunching();
    EXPECT_TRUE(store().getBoolForKey("isFirstTime"));
    EXPECT_TRUE(store().getBoolForKey("isSound"));
    EXPECT_EQ(store().getIntegerForKey("getPosterTurnIndex"), 1);
    EXPECT_TRUE(store().hasKey("cc_total_coins"));

    // Both values differ from the first-run defaults, true and 1, so a launch that wrote the
    // defaults again would be caught below.
    store().setBoolForKey("isSound", false);
    store().setIntegerForKey("getPosterTurnIndex", 7);
    store().reload();  // a new run of the app
    Director::get().reset();
    AppDelegate::create().applicationDidFinishLaunching();
    EXPECT_FALSE(store().getBoolForKey("isSound"));
    EXPECT_EQ(store().getIntegerForKey("getPosterTurnIndex"), 7);
}

// Writes that a kill cut short leave their temp files; the next start takes them away.
TEST_F(Launch, TheStartClearsTheTempFilesOfWritesThatWereCutShort) {
    // The child exits at once and waitpid reaps it, which yields the id of a process that no
    // longer runs. With id 4321 the leftover is named settings.json.tmp.4321.5.
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    // _exit rather than exit, so the child neither runs the test program's exit handlers nor
    // flushes its copied output buffers.
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string left = FileUtils::get().getWritablePath() + "settings.json.tmp." + std::to_string(dead) + ".5";
    // The unnamed stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the launch.
    std::ofstream(left) << "{\"isSound\": tr";
    AppDelegate::create().applicationDidFinishLaunching();
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(SettingsStore::get().filePath()));
}

TEST_F(Launch, TheTitleScreenIsTheFirstSceneAndTheFrameRateIsSixty) {
    AppDelegate::create().applicationDidFinishLaunching();
    ASSERT_NE(driver->scene(), nullptr);
    // Checked without stepping a frame: the first scene is in place when the launch returns, with
    // no fade running.
    EXPECT_FALSE(Director::get().isInTransition());
    EXPECT_FLOAT_EQ(Director::get().getAnimationInterval(), 1.0f / 60);
    EXPECT_FALSE(Director::get().isDisplayStats());
    EXPECT_EQ(indexScene, 0);
}

TEST_F(Launch, OnlyOneApplicationObjectExists) {
    AppDelegate& first = AppDelegate::create();
    AppDelegate& second = AppDelegate::create();
    // The latest create() decides what instance() returns, so the first reference is not used
    // again.
    EXPECT_EQ(AppDelegate::instance(), &second);
    (void)first;
    EXPECT_EQ(second.initGLContextAttrs(), (AppDelegate::SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(Launch, BackgroundPausesTheMusicAndForegroundFollowsTheSoundSetting) {
    AppDelegate& app = AppDelegate::create();
    app.applicationDidFinishLaunching();

    // Sound on, music playing: it pauses and comes back where it was.
    store().setBoolForKey("isSound", true);
    audio().playBackgroundMusic("bensound-buddy_bg.mp3", true);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::get().isAnimating());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::get().isAnimating());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().count("resumeBackgroundMusic"), 1);

    // Sound on, music stopped by the system meanwhile: it starts again from the beginning.
    app.applicationDidEnterBackground();
    // Stopped while paused, the music has nothing left to resume. Clearing the journal keeps the
    // earlier play call out of the count of 1 below.
    audio().stopBackgroundMusic();
    audio().clearJournal();
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio().count("playBackgroundMusic", "bensound-buddy_bg.mp3"), 1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // Sound off: the music stays paused.
    store().setBoolForKey("isSound", false);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
}

TEST_F(Launch, FirstTimeSetWithSoundAbsentStartsSilent) {
    // With the flag already set, the launch skips writing the defaults and isSound stays absent.
    // An absent setting counts as off, so neither the launch nor the return to the foreground
    // starts music.
    store().setBoolForKey("isFirstTime", true);
    AppDelegate& app = AppDelegate::create();
    app.applicationDidFinishLaunching();
    EXPECT_FALSE(store().hasKey("isSound"));
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio().count("playBackgroundMusic"), 0);
}

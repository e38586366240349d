/*
 * Drives the audio engine against a backend that records instead of sounding, and compares the two
 * sides: what the engine reports and what the backend was told. Tracks and effects run on the
 * driver's time, so positions and endings follow from the seconds a test advances and the
 * durations it sets. The fixture supplies stub sound files by name. The engine also keeps a
 * journal of calls, which tests use to count them or to check their order.
 */
#include "engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/recording_backend.h"
#include "engine/base/files.h"
#include "support/engine_test.h"

using namespace eng;

class Audio : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The search paths belong to a shared object that outlives the test, so they are saved
        // here and put back in TearDown.
        saved_ = FileUtils::get().getSearchPaths();
        std::string dir = FileUtils::get().getWritablePath();
        for (const char* f : {"bensound-buddy_bg.mp3", "button_tap_new.mp3", "laugh1.mp3", "particle.mp3"})
            std::ofstream(dir + f) << "ID3";
        // Only the stub directory is searched, so a name not written above counts as missing,
        // which the journal test relies on.
        FileUtils::get().setSearchPaths({dir});
    }
    void TearDown() override {
        // Restored before the base class takes the engine down, the reverse of the order in SetUp.
        FileUtils::get().setSearchPaths(saved_);
        EngineTest::TearDown();
    }
    // Bound when the fixture is constructed, before SetUp; the backend below is looked up anew on
    // each call.
    AudioEngine& audio = AudioEngine::get();
    RecordingAudioBackend& rec() { return *audio.recording(); }

private:
    std::vector<std::string> saved_;
};

TEST_F(Audio, PausedMusicStillCountsAsPlayingAndResumesWhereItStopped) {
    runScene();
    audio.playBackgroundMusic("bensound-buddy_bg.mp3", true);
    driver->advance(2);
    audio.pauseBackgroundMusic();
    driver->advance(3);
    // Paused counts as playing for the engine though the backend is silent. The position stays at
    // 2.0 through the three paused seconds and moves on to 3.0 after one more.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(rec().musicAudible());
    EXPECT_NEAR(rec().musicPosition(), 2.0, 1e-3);

    audio.resumeBackgroundMusic();
    driver->advance(1);
    EXPECT_TRUE(rec().musicAudible());
    EXPECT_NEAR(rec().musicPosition(), 3.0, 1e-3);
    // The same track was continued, not started again.
    EXPECT_EQ(audio.count("playBackgroundMusic"), 1);
}

TEST_F(Audio, MusicStopsPlayingOnlyWhenStoppedOrAtTheEndOfATrackThatDoesNotLoop) {
    runScene();
    // Stays in force for the later plays of the same file: the looped one is at 2.0 after 12 s,
    // since 12 = 5 + 5 + 2.
    rec().setDuration("bensound-buddy_bg.mp3", 5);
    audio.playBackgroundMusic("bensound-buddy_bg.mp3", false);
    driver->advance(4);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    driver->advance(2);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Resuming a track that ended brings nothing back.
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("bensound-buddy_bg.mp3", true);
    driver->advance(12);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_NEAR(rec().musicPosition(), 2.0, 1e-3);  // wrapped around twice
    // Stopping while paused must also drop the pause, or the resume below would bring the music
    // back.
    audio.pauseBackgroundMusic();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Taken away by the system while paused in the background: no longer playing.
    audio.playBackgroundMusic("bensound-buddy_bg.mp3", true);
    audio.pauseBackgroundMusic();
    // The interruption clears both states, so the track is neither playing nor paused.
    rec().interruptMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
}

TEST_F(Audio, MusicVolumeOutlivesScenes) {
    runScene();
    audio.playBackgroundMusic("bensound-buddy_bg.mp3", true);
    audio.setBackgroundMusicVolume(0.45f);
    Director::get().replaceSceneWithFade(Scene::create(), 0.25f);
    // Runs well past the 0.25 s fade, so the second, plain replacement starts from a settled
    // scene.
    driver->advance(1);
    Director::get().replaceScene(Scene::create());
    driver->step();
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.45f);
    // The engine's own value could survive while the backend's was reset, so both are checked.
    EXPECT_FLOAT_EQ(rec().musicVolume(), 0.45f);
    EXPECT_TRUE(rec().musicAudible());
}

TEST_F(Audio, EffectsVolumeScalesPlayingAndNewEffects) {
    runScene();
    // The arguments after the name are loop, pitch, pan and gain. What the backend hears is gain
    // times effects volume, here 0.5 x 1.
    unsigned loop = audio.playEffect("laugh1.mp3", true, 1, 0, 0.5f);
    EXPECT_FLOAT_EQ(rec().effectVolume(loop), 0.5f);

    audio.setEffectsVolume(0);
    unsigned tap = audio.playEffect("button_tap_new.mp3");
    // At volume 0 an effect still starts and gets a real id; it is silent, not skipped.
    EXPECT_NE(tap, 0u);
    EXPECT_FLOAT_EQ(rec().effectVolume(tap), 0);
    EXPECT_FLOAT_EQ(rec().effectVolume(loop), 0);

    audio.setEffectsVolume(1);
    unsigned tap2 = audio.playEffect("button_tap_new.mp3", false, 1, 0, 0.8f);
    EXPECT_FLOAT_EQ(rec().effectVolume(tap2), 0.8f);
    // The loop returns to 0.5, not to 1: its own gain was kept while the volume was 0.
    EXPECT_FLOAT_EQ(rec().effectVolume(loop), 0.5f);
}

TEST_F(Audio, EffectsEndStopAndLoopsEndWithTheirScene) {
    runScene();
    rec().setDuration("particle.mp3", 0.5);
    unsigned once = audio.playEffect("particle.mp3");
    unsigned fast = audio.playEffect("particle.mp3", false, 2.0f);  // twice the speed, half the time
    unsigned loop = audio.playEffect("laugh1.mp3", true);
    unsigned other = audio.playEffect("laugh1.mp3", true);
    EXPECT_EQ(audio.playingEffectCount(), 4u);
    // At 0.3 s the fast copy is over, as it lasts 0.25 s, and the normal one still has 0.2 s to
    // go; at 0.6 s that one has ended too.
    driver->advance(0.3f);
    EXPECT_TRUE(audio.isEffectPlaying(once));
    EXPECT_FALSE(audio.isEffectPlaying(fast));
    driver->advance(0.3f);
    EXPECT_FALSE(audio.isEffectPlaying(once));
    EXPECT_TRUE(audio.isEffectPlaying(loop));

    audio.stopEffect(other);
    EXPECT_FALSE(audio.isEffectPlaying(other));
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.stopEffect(12345);  // unknown ids are ignored

    // By name: every copy of that file, and nothing else.
    unsigned again = audio.playEffect("laugh1.mp3");
    unsigned tap = audio.playEffect("button_tap_new.mp3");
    // No time passes between starting these effects and this call, so whatever ends here was
    // stopped by name and did not run out.
    audio.stopEffects("laugh1.mp3");
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    EXPECT_FALSE(audio.isEffectPlaying(again));
    EXPECT_TRUE(audio.isEffectPlaying(tap));
    loop = audio.playEffect("laugh1.mp3", true);

    Director::get().replaceScene(Scene::create());
    // The replacement is only requested above; this step carries it out, and the loop ends with
    // the old scene.
    driver->step();
    EXPECT_FALSE(audio.isEffectPlaying(loop));
    unsigned next = audio.playEffect("laugh1.mp3", true);
    audio.playEffect("button_tap_new.mp3");
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(next));
    // Covers the tap as well, whose id was not kept.
    EXPECT_EQ(audio.playingEffectCount(), 0u);
}

TEST_F(Audio, TheJournalHoldsEveryCallInOrderAndAMissingFileIsReported) {
    audio.playBackgroundMusic("bensound-buddy_bg.mp3", true);
    audio.pauseBackgroundMusic();
    // A missing file still yields an id and a journal line. The id is whatever the engine hands
    // out, so the expected text is built from it.
    unsigned id = audio.playEffect("no_such_sound.mp3", false, 1, -0.5f, 0.7f);
    audio.setEffectsVolume(0);
    std::vector<std::string> lines;
    for (auto& c : audio.journal()) lines.push_back(c.str());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "playBackgroundMusic(\"bensound-buddy_bg.mp3\", loop)",
                  "pauseBackgroundMusic()",
                  "playEffect(\"no_such_sound.mp3\", once, pitch 1, pan -0.5, gain 0.7) -> " + std::to_string(id),
                  "setEffectsVolume(0)",
              }));
    // A reference to the live list, so it has to be read before the clearing below.
    const auto& missing = FileUtils::get().missingAssets();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "no_such_sound.mp3"), missing.end());
    FileUtils::get().clearMissingAssets();  // asked for on purpose
}

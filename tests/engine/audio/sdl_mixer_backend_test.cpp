#include "engine/audio/sdl_mixer_backend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "support/engine_test.h"

using namespace eng;

// The runner's back end on SDL's dummy audio driver: the device opens, real files decode, and
// each effect id keeps to its own channel. Nothing here waits for the sound to play.
class SdlMixer : public EngineTest {};

TEST_F(SdlMixer, EffectIdsAddressTheirOwnChannelsAndPausedMusicStaysLoaded) {
    auto backend = makeSdlMixerBackend();
    if (!backend) GTEST_SKIP() << "no audio driver here";
    std::string tap = FileUtils::get().fullPathForFilename("button_tap_new.mp3");
    std::string music = FileUtils::get().fullPathForFilename("bensound-buddy_bg.mp3");
    ASSERT_FALSE(tap.empty());

    EXPECT_TRUE(backend->playEffect(1, tap, true, 1, -1, 0.5f));
    EXPECT_TRUE(backend->playEffect(2, tap, true, 1.5f, 1, 1));
    EXPECT_TRUE(backend->effectRunning(1));
    EXPECT_TRUE(backend->effectRunning(2));
    backend->stopEffect(1);
    EXPECT_FALSE(backend->effectRunning(1));
    EXPECT_TRUE(backend->effectRunning(2));
    EXPECT_FALSE(backend->playEffect(3, "", false, 1, 0, 1));  // a file that was not found plays nothing

    backend->playMusic(music, true);
    EXPECT_TRUE(backend->musicRunning());
    backend->pauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_TRUE(backend->musicRunning());
    backend->resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    backend->stopMusic();
}

/*
 * Plays music and effects through SDL_mixer, which knows effects by channel while the engine knows
 * them by id. channelOf_ leads from id to channel and owner_ from channel back to the latest id;
 * both must agree before an effect is stopped or changed, because channels are reused. Loaded
 * effects stay cached until the back end is destroyed. The factory opens the device before
 * building the object, and the destructor closes it.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/base/log.h"

namespace eng {

namespace {

constexpr int kChannels = 32;  // more effects at once than any scene starts

// Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.7 gives 90.1 and so 90. The
// clamp matters too, as SDL_mixer takes a negative volume as a query and changes nothing.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

class SdlMixerBackend : public AudioBackend {
public:
    ~SdlMixerBackend() override {
        // Playback is halted before its data is freed, and the device is closed only after that.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL_mixer"; }

    void playMusic(const std::string& path, bool loop) override {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_), music_ = nullptr;
        if (path.empty()) return;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            logError("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
            return;
        }
        // Music takes a number of plays, so 1 is once; Mix_PlayChannel below takes a number of
        // repeats, so 0 is once. In both, -1 loops without end.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
            logError("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
    }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void stopMusic() override { Mix_HaltMusic(); }
    // A track that failed to load counts as running so the game does not restart it every frame.
    bool musicRunning() override { return !music_ || Mix_PlayingMusic() != 0; }
    void setMusicVolume(float volume) override { Mix_VolumeMusic(mixVolume(volume)); }

    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) override {
        if (path.empty()) return false;
        Mix_Chunk* chunk = load(path);
        if (!chunk) return false;
        if (pitch != 1 && !warnedPitch_) {
            log("audio: SDL_mixer plays effects at their recorded pitch (asked for %g)", pitch);
            warnedPitch_ = true;
        }
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            logError("audio: no free channel for %s: %s", path.c_str(), Mix_GetError());
            return false;
        }
        Mix_Volume(ch, mixVolume(volume));
        // Full 255 on the near side, the far side fades out as the pan moves away from it.
        Uint8 left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - pan));
        // A pan of 0.5 keeps the right at 255 and lowers the left to 127. The pan must lie within
        // -1 to 1, which AudioEngine ensures by clamping, or a side would go negative and not fit
        // a Uint8.
        Uint8 right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + pan));
        Mix_SetPanning(ch, left, right);
        owner_[ch] = id;
        channelOf_[id] = ch;
        return true;
    }
    void stopEffect(unsigned id) override {
        int ch = channel(id);
        if (ch >= 0) Mix_HaltChannel(ch);
        channelOf_.erase(id);
    }
    void setEffectVolume(unsigned id, float volume) override {
        int ch = channel(id);
        if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
    }
    bool effectRunning(unsigned id) override {
        int ch = channel(id);
        // The channel can still belong to this id after its sound has ended, so Mix_Playing is
        // asked as well.
        if (ch >= 0 && Mix_Playing(ch)) return true;
        channelOf_.erase(id);
        return false;
    }

private:
    // The channel still playing effect `id`, or -1 once a later effect took the channel over.
    int channel(unsigned id) const {
        auto it = channelOf_.find(id);
        if (it == channelOf_.end()) return -1;
        // If effect 7 ended on channel 3 and effect 9 now plays there, owner_[3] is 9, so a late
        // stop of 7 gets -1 and leaves 9 playing.
        return owner_[it->second] == id ? it->second : -1;
    }
    Mix_Chunk* load(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) logError("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        chunks_[path] = chunk;  // a failed load is not retried every tap
        return chunk;
    }

    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> owner_ = std::vector<unsigned>(kChannels, 0);
    std::unordered_map<unsigned, int> channelOf_;
    bool warnedPitch_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("audio: no audio device (%s); playing silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError("audio: cannot open the audio device (%s); playing silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must match the size of owner_, which is indexed by the channel number Mix_PlayChannel
    // returns.
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlMixerBackend>();
}

}  // namespace eng

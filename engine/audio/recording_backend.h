#pragma once
// The silent back end of tests and headless runs: it records what it was asked to play and keeps
// the position of each sound by the director's frame clock, so a test can step frames and see a
// sound end, or music resume at the second it was paused, without waiting for real time.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace eng {

class RecordingAudioBackend : public AudioBackend {
public:
    // Sounds without a known length: music never ends by itself, an effect lasts this long.
    static constexpr double kDefaultEffectSeconds = 1.0;

    const char* name() const override { return "recording"; }
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool musicRunning() override;
    void setMusicVolume(float volume) override;
    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) override;
    void stopEffect(unsigned id) override;
    void setEffectVolume(unsigned id, float volume) override;
    bool effectRunning(unsigned id) override;

    // --- for tests -------------------------------------------------------------------------------
    // Gives a file (by the name the game uses or its full path's last part) a length in seconds.
    void setDuration(const std::string& file, double seconds);
    // The system stops the track behind the game's back (another app took the audio).
    void interruptMusic() { musicOn_ = paused_ = false; }
    // Seconds into the current music track; loops wrap around when the length is known.
    double musicPosition() const;
    bool musicAudible() const { return musicOn_ && !paused_ && musicVolume_ > 0; }
    float musicVolume() const { return musicVolume_; }
    const std::string& musicPath() const { return musicPath_; }
    // The volume an effect sounds at now (gain times effects volume); 0 when it is not playing.
    float effectVolume(unsigned id);
    // Every call this back end received, one line each, in order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    double now() const;
    double lengthOf(const std::string& path, double fallback) const;

    std::vector<std::string> calls_;
    std::map<std::string, double> durations_;
    std::string musicPath_;
    bool musicOn_ = false, musicLoop_ = false, paused_ = false;
    double musicBase_ = 0, musicSince_ = 0;  // position at the last resume, and when that was
    float musicVolume_ = 1;
    struct Effect {
        double start, length;
        bool loop;
        float volume;
    };
    std::unordered_map<unsigned, Effect> effects_;
};

}  // namespace eng

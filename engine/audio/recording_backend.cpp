/*
 * Simulates playback on the director's clock: nothing sounds, and whether a track or effect is
 * over is worked out from times when someone asks. Music position is musicBase_, the seconds
 * gathered up to the last pause, plus the time since musicSince_ while not paused. Effects store
 * their start and length, and are dropped once a query finds them over.
 */
#include "engine/audio/recording_backend.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/director/director.h"

namespace eng {

double RecordingAudioBackend::now() const { return Director::get().getTotalTime(); }

void RecordingAudioBackend::setDuration(const std::string& file, double seconds) { durations_[file] = seconds; }

// Tries the whole path first, then its last part, so a length set for boom.wav also serves
// /assets/boom.wav.
double RecordingAudioBackend::lengthOf(const std::string& path, double fallback) const {
    auto it = durations_.find(path);
    if (it == durations_.end()) it = durations_.find(std::filesystem::path(path).filename().string());
    return it == durations_.end() ? fallback : it->second;
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back("playMusic " + path + (loop ? " loop" : " once"));
    musicPath_ = path;
    musicOn_ = true;
    musicLoop_ = loop;
    paused_ = false;
    musicBase_ = 0;
    musicSince_ = now();
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push_back("pauseMusic");
    if (!musicOn_ || paused_) return;
    // Played at 10 and paused at 13, musicBase_ becomes 3; resumed at 20, the position at 22 is 3
    // + 2 = 5. Without the check above, a second pause would add the paused time.
    musicBase_ += now() - musicSince_;
    paused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    calls_.push_back("resumeMusic");
    if (!musicOn_ || !paused_) return;
    musicSince_ = now();
    paused_ = false;
}

void RecordingAudioBackend::stopMusic() {
    calls_.push_back("stopMusic");
    musicOn_ = paused_ = false;
    musicBase_ = 0;
}

double RecordingAudioBackend::musicPosition() const {
    if (!musicOn_) return 0;
    double pos = musicBase_ + (paused_ ? 0 : now() - musicSince_);
    double len = lengthOf(musicPath_, 0);
    return musicLoop_ && len > 0 ? std::fmod(pos, len) : pos;
}

bool RecordingAudioBackend::musicRunning() {
    if (!musicOn_) return false;
    double len = lengthOf(musicPath_, 0);
    if (!musicLoop_ && len > 0 && musicBase_ + (paused_ ? 0 : now() - musicSince_) >= len) musicOn_ = false;
    return musicOn_;
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                       float volume) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " #%u %s pitch %g pan %g volume %g", id, loop ? "loop" : "once", pitch, pan, volume);
    calls_.push_back("playEffect " + path + buf);
    // A faster pitch plays the same clip in less time.
    double length = lengthOf(path, kDefaultEffectSeconds) / (pitch > 0 ? pitch : 1);
    effects_[id] = {now(), length, loop, volume};
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    calls_.push_back("stopEffect #" + std::to_string(id));
    effects_.erase(id);
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "setMusicVolume %g", volume);
    calls_.push_back(buf);
    musicVolume_ = volume;
}

void RecordingAudioBackend::setEffectVolume(unsigned id, float volume) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "setEffectVolume #%u %g", id, volume);
    calls_.push_back(buf);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.volume = volume;
}

bool RecordingAudioBackend::effectRunning(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return false;
    if (!it->second.loop && now() - it->second.start >= it->second.length) {
        effects_.erase(it);
        return false;
    }
    return true;
}

// effectRunning goes first so that effects_[id] cannot insert an empty entry for an unknown id.
float RecordingAudioBackend::effectVolume(unsigned id) { return effectRunning(id) ? effects_[id].volume : 0; }

}  // namespace eng

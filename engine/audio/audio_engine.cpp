/*
 * Plays one music track and any number of effects through a replaceable back end, keeping its own
 * books on what should be sounding. A request is first recorded, then applied to that state, and
 * then passed to the back end. The back end knows when a sound has really ended, so the music
 * flags and the effect table are corrected from it when they are asked about. Effects are tied to
 * the scene running when they began, and loops end with that scene.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/recording_backend.h"
#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"

namespace eng {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

AudioCall call(const char* op, const std::string& file = {}) {
    AudioCall c;
    c.op = op;
    c.file = file;
    return c;
}
}  // namespace

// The file name goes straight into the string, so a long path cannot overflow the number buffer.
std::string AudioCall::str() const {
    char buf[96];
    std::string s = op + "(";
    if (!file.empty()) s += "\"" + file + "\"";
    if (op == "playBackgroundMusic") {
        s += loop ? ", loop" : ", once";
    } else if (op == "playEffect") {
        std::snprintf(buf, sizeof buf, ", %s, pitch %g, pan %g, gain %g) -> %u", loop ? "loop" : "once", pitch, pan,
                      value, id);
        // Returns early because the format has already closed the parenthesis: playEffect("a.wav",
        // once, pitch 1, pan 0, gain 0.5) -> 3.
        return s + buf;
    } else if (op == "setBackgroundMusicVolume" || op == "setEffectsVolume") {
        std::snprintf(buf, sizeof buf, "%g", value);
        s += buf;
    } else if (op == "stopEffect") {
        s += std::to_string(id);
    }
    return s + ")";
}

AudioEngine& AudioEngine::get() {
    // Allocated once and not deleted here, so the raw pointer held by the reset hook and the scene
    // listener stays valid.
    static AudioEngine* e = [] {
        auto* engine = new AudioEngine;
        addResetHook([engine] { engine->reset(); });
        Director::get().addSceneExitListener([engine](Scene* s) { engine->onSceneExit(s); });
        return engine;
    }();
    return *e;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

// Sounds do not move across: the old back end is silenced first and a null replacement changes
// nothing. Ids keep counting, so one from before the swap cannot name a later effect.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_->stopMusic();
    for (auto& [id, e] : effects_) backend_->stopEffect(id);
    effects_.clear();
    musicOn_ = musicPaused_ = false;
    backend_ = std::move(backend);
    // Only the music volume has to be handed over; the effects volume is multiplied into each
    // effect's gain when it starts.
    backend_->setMusicVolume(musicVolume_);
    log("audio: using the %s back end", backend_->name());
}

// Null while another kind of back end is in use.
RecordingAudioBackend* AudioEngine::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioEngine::reset() {
    backend_->stopMusic();
    for (auto& [id, e] : effects_) backend_->stopEffect(id);
    effects_.clear();
    backend_ = std::make_unique<RecordingAudioBackend>();
    journal_.clear();
    musicFile_.clear();
    musicOn_ = musicPaused_ = false;
    musicVolume_ = effectsVolume_ = 1;
    // Numbering restarts, so the same calls after a reset get the same ids.
    nextId_ = 1;
}

// The shared journal gets only the fields that matter to the operation, and only while active; the
// engine's own list grows on each call until reset.
void AudioEngine::record(AudioCall call) {
    Journal& j = Journal::get();
    if (j.isActive()) {
        std::vector<Journal::Field> fields{{"op", call.op}};
        if (!call.file.empty()) fields.emplace_back("file", call.file);
        if (call.op == "playBackgroundMusic" || call.op == "playEffect") fields.emplace_back("loop", call.loop);
        if (call.op == "playEffect") {
            fields.emplace_back("pitch", call.pitch);
            fields.emplace_back("pan", call.pan);
            fields.emplace_back("gain", call.value);
        }
        if (call.op == "setBackgroundMusicVolume" || call.op == "setEffectsVolume")
            fields.emplace_back("volume", call.value);
        if (call.id) fields.emplace_back("id", call.id);
        j.record("audio", fields);
    }
    journal_.push_back(std::move(call));
}

int AudioEngine::count(const std::string& op, const std::string& file) const {
    return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [&](const AudioCall& c) {
        // An empty file name counts the operation for all files.
        return c.op == op && (file.empty() || c.file == file);
    }));
}

// A missing file is reported and gives an empty path, which the play calls still pass on to the
// back end.
std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::get().fullPathForFilename(file);
    if (path.empty()) FileUtils::get().reportMissingAsset(file);
    return path;
}

// --- background music ------------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    // Nothing is sent to the back end here; the lookup serves to report a missing file before it
    // is needed.
    record(call("preloadBackgroundMusic", file));
    resolve(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioCall c = call("playBackgroundMusic", file);
    c.loop = loop;
    record(c);
    musicFile_ = file;
    musicOn_ = true;
    musicPaused_ = false;
    backend_->playMusic(resolve(file), loop);
}

void AudioEngine::pauseBackgroundMusic() {
    record(call("pauseBackgroundMusic"));
    // Asking through the query first keeps a track that has already ended from being marked as
    // paused. A repeated pause is recorded but goes no further.
    if (!isBackgroundMusicPlaying() || musicPaused_) return;
    musicPaused_ = true;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record(call("resumeBackgroundMusic"));
    if (!musicOn_ || !musicPaused_) return;
    musicPaused_ = false;
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    record(call("stopBackgroundMusic"));
    musicOn_ = musicPaused_ = false;
    backend_->stopMusic();
}

// A query that may change state: once the track is gone both flags drop, and a later resume does
// nothing.
bool AudioEngine::isBackgroundMusicPlaying() {
    // Asked even while paused: the system may take the track away while the game is in the
    // background, and then the game must start it again rather than resume it.
    if (musicOn_ && !backend_->musicRunning()) musicOn_ = musicPaused_ = false;
    return musicOn_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    AudioCall c = call("setBackgroundMusicVolume");
    // The record keeps the volume as requested: 1.5 is recorded, 1 is applied.
    c.value = volume;
    record(c);
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

// --- effects -------------------------------------------------------------------------------

void AudioEngine::preloadEffect(const std::string& file) {
    record(call("preloadEffect", file));
    resolve(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    pruneEffects();
    // The id is used up even if the back end refuses the effect; the caller then holds an id that
    // reads as not playing.
    unsigned id = nextId_++;
    AudioCall c = call("playEffect", file);
    c.loop = loop, c.value = gain, c.pitch = pitch, c.pan = pan, c.id = id;
    record(c);
    gain = clamp01(gain);
    // The stored gain leaves out the effects volume so that it can be rescaled later: gain 0.8 at
    // volume 0.5 plays at 0.4, and raising the volume to 1 gives 0.8 again.
    if (backend_->playEffect(id, resolve(file), loop, pitch, std::clamp(pan, -1.0f, 1.0f), gain * effectsVolume_))
        effects_[id] = {file, loop, gain, Director::get().getRunningScene()};
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    AudioCall c = call("stopEffect");
    c.id = id;
    record(c);
    // An id that is unknown or already stopped is recorded but does not reach the back end.
    if (effects_.erase(id)) backend_->stopEffect(id);
}

void AudioEngine::stopEffects(const std::string& file) {
    pruneEffects();
    // Ids are gathered first because stopEffect erases from the table being walked. Names are
    // compared as given to playEffect, not as resolved paths.
    std::vector<unsigned> ids;
    for (auto& [id, e] : effects_)
        if (e.file == file) ids.push_back(id);
    for (unsigned id : ids) stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    record(call("stopAllEffects"));
    for (auto& [id, e] : effects_) backend_->stopEffect(id);
    effects_.clear();
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    pruneEffects();
    return effects_.count(id) > 0;
}

std::size_t AudioEngine::playingEffectCount() {
    pruneEffects();
    return effects_.size();
}

void AudioEngine::setEffectsVolume(float volume) {
    AudioCall c = call("setEffectsVolume");
    c.value = volume;
    record(c);
    effectsVolume_ = clamp01(volume);
    for (auto& [id, e] : effects_) backend_->setEffectVolume(id, e.gain * effectsVolume_);
}

// Finished effects stay in the table until this runs, so calls that report on it prune first.
void AudioEngine::pruneEffects() {
    std::erase_if(effects_, [this](const auto& kv) { return !backend_->effectRunning(kv.first); });
}

// One-shot effects are left to play out. The scene is only compared, and these stops bypass
// stopEffect, so they are logged but not recorded as calls.
void AudioEngine::onSceneExit(Scene* scene) {
    std::vector<unsigned> loops;
    for (auto& [id, e] : effects_)
        if (e.loop && e.scene == scene) loops.push_back(id);
    for (unsigned id : loops) {
        log("audio: the looped effect %s ends with its scene", effects_[id].file.c_str());
        backend_->stopEffect(id);
        effects_.erase(id);
    }
}

}  // namespace eng

#pragma once
// The game's one audio engine: a background music track and any number of short effects.
//
// Music: one track at a time. Paused music still counts as playing (a resume brings it back where
// it stopped); only stop, or a track that was not looped reaching its end, makes it not playing.
// The music volume is one engine-wide value: scenes come and go, the volume stays.
//
// Effects: each play returns an id for stopping it. The effects volume scales every effect,
// playing or new, on top of its own gain; at 0 new effects start silent. Looped effects belong to
// the scene that was running when they started and stop when that scene leaves for good, so a
// forgotten loop never plays over the rest of the game.
//
// The back end does the sound; the engine keeps the state and a journal of every call, whatever
// the back end, for tests and the runner's journal. The recording back end (the default) makes no
// sound and keeps time by the frame clock, never by the wall clock.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scene;
class RecordingAudioBackend;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Paths are resolved; an empty path means the file was not found (play silence).
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    // False once a track that was not looped has played to its end.
    virtual bool musicRunning() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // `volume` already includes the effects volume. Returns false when nothing could play.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float volume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void setEffectVolume(unsigned id, float volume) = 0;
    virtual bool effectRunning(unsigned id) = 0;
};

// One entry of the journal.
struct AudioCall {
    std::string op;    // the method name, e.g. "playEffect"
    std::string file;  // as the caller named it; "" when the call takes none
    bool loop = false;
    float value = 0;  // volume for the volume setters, gain for playEffect
    float pitch = 1, pan = 0;
    unsigned id = 0;  // the effect id returned or addressed
    std::string str() const;
};

class AudioEngine {
public:
    static AudioEngine& get();

    // Chooses the back end (the runner picks SDL_mixer at start-up); stops whatever was playing.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The recording back end when it is the one in use (tests), else null.
    RecordingAudioBackend* recording();

    // --- background music -------------------------------------------------------------------
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool isBackgroundMusicPaused() const { return musicPaused_; }
    const std::string& getBackgroundMusicFile() const { return musicFile_; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- effects -----------------------------------------------------------------------------
    void preloadEffect(const std::string& file);
    // pitch 1 is the recorded speed, pan -1 left .. 1 right, gain 0..1.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned id);
    // Every effect still playing that was started from `file`, by the name the game gave it.
    void stopEffects(const std::string& file);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id);
    std::size_t playingEffectCount();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // --- journal -------------------------------------------------------------------------------
    const std::vector<AudioCall>& journal() const { return journal_; }
    void clearJournal() { journal_.clear(); }
    // How many calls of `op` (with `file`, when given) the journal holds.
    int count(const std::string& op, const std::string& file = "") const;

    // Silence, default volumes, an empty journal and a fresh recording back end (tests).
    void reset();

private:
    AudioEngine();
    void record(AudioCall call);
    std::string resolve(const std::string& file);
    void pruneEffects();
    void onSceneExit(Scene* scene);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioCall> journal_;
    std::string musicFile_;
    bool musicOn_ = false;  // playing or paused
    bool musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    struct Effect {
        std::string file;
        bool loop;
        float gain;
        const Scene* scene;  // only compared, never dereferenced
    };
    std::unordered_map<unsigned, Effect> effects_;
    unsigned nextId_ = 1;
};

}  // namespace eng

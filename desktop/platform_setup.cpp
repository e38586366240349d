#include "desktop/platform_setup.h"

#include <SDL.h>
#include <dlfcn.h>

#include <thread>

#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"

namespace {
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library tells of it in eight lines of its own on stderr; the
// runner says it once instead. SDL loads the same library by the same name, so the handler set
// here is the one it meets.
void quietAlsa() {
    static void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
}

// Whether any sound device opens at all; the mixer then opens it for good.
bool soundDeviceOpens() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}
}  // namespace

void setUpPlatform(const RunOptions& opt) {
    if (!opt.headless && !opt.mute) {
        // Without a device the recording back end stays: the game runs silent, not at all.
        quietAlsa();
        if (!soundDeviceOpens()) eng::log("sound is off: no sound device was found");
        else if (auto mixer = eng::makeSdlMixerBackend()) eng::AudioEngine::get().setBackend(std::move(mixer));
    }
    if (!opt.headless) {
        // SDL's message box waits for its button, so it gets a thread of its own and the frame loop
        // goes on underneath it.
        eng::Platform::get().setMessageBoxHandler([](const eng::Platform::MessageBoxRequest& r) {
            std::thread([r] {
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, r.title.c_str(), r.message.c_str(), nullptr);
            }).detach();
        });
    }
    if (opt.openUrls)
        eng::Platform::get().setUrlHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
}

void tearDownPlatform() {
    // Closes the audio device while SDL is still up.
    eng::AudioEngine::get().reset();
}

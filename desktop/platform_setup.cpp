#include "desktop/platform_setup.h"

#include <SDL.h>

#include <thread>

#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/platform/platform.h"

void setUpPlatform(const RunOptions& opt) {
    if (!opt.headless && !opt.mute) {
        // Without a device the recording back end stays: the game runs silent, not at all.
        if (auto mixer = eng::makeSdlMixerBackend()) eng::AudioEngine::get().setBackend(std::move(mixer));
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

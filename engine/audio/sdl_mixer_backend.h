#pragma once
// The runner's back end: real sound through SDL_mixer (MP3, OGG and WAV).
#include <memory>

#include "engine/audio/audio_engine.h"

namespace eng {

// Opens the audio device; null (logged) when there is none, and the caller keeps the recording
// back end so the game runs silent rather than not at all.
std::unique_ptr<AudioBackend> makeSdlMixerBackend();

}  // namespace eng

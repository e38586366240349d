#pragma once
#include "desktop/options.h"

// Chooses the platform layer's back ends for this run: real sound through SDL_mixer in a window
// (unless muted), the silent recording back end headless; message boxes that never stop the game;
// web addresses logged and opened only when asked for.
void setUpPlatform(const RunOptions& opt);
void tearDownPlatform();

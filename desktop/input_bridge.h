#pragma once
// Where the runner's input goes: the window's mouse and keys and the script's commands all pass
// through these two functions, and only these know the engine's input layer.
#include "engine/math/geometry.h"
#include "engine/testing/script.h"

// One finger, in world points (y up).
void deliverTouch(eng::TouchPhase phase, eng::Vec2 world);
// The Android back key.
void deliverBackKey();

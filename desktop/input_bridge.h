#pragma once
// Where the runner's input goes: the window's mouse and keys and the script's commands all pass
// through these functions, and only these know the engine's input layer.
#include "engine/math/geometry.h"
#include "engine/testing/script.h"

// Each touch and key is recorded in the journal; with this on it is logged as well.
void setInputLogged(bool on);
// One finger, in world points (y up).
void deliverTouch(eng::TouchPhase phase, eng::Vec2 world);
// The Android back key.
void deliverBackKey();
// The mouse wheel at a world point, `notches` as the wheel turned (x right, y away from the user).
void deliverWheel(eng::Vec2 world, eng::Vec2 notches);
// Escape: an open exit or quit page closes as a tap on its close button closes it; else the back key.
void deliverEscape();

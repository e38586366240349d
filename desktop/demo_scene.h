#pragma once
#include "engine/node/node.h"

// The engine's own test scene: sprites turning, scaled, skewed, tinted, fading and nested, with a
// canvas, so a person can see the renderer work before the game has screens.
eng::Scene* createDemoScene();

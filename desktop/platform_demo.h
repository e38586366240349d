#pragma once
#include "engine/node/node.h"

// The platform layer's test scene: the twins and their mother as skeletons cycling through their
// animations, particle bursts and streams, music and effects, so a person can see and hear it.
eng::Scene* createPlatformDemoScene();

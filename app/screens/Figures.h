#pragma once
// The screens' skeleton figures and particle effects are made here and nowhere else. The engine
// runs both, but the asset build does not write skeleton or particle files yet: until it does,
// a figure is a skeleton with its clips and nothing to draw, and an effect is a burst that emits
// nothing and goes when its time is up. Then only these two makers change.
#include <string>

#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"

eng::SkeletonAnimation* makeFigure(const std::string& json, const std::string& atlas);

// A burst removes itself once it has played, so an effect that a screen starts again and again
// never piles up.
eng::ParticleSystem* makeParticles(const std::string& plist);

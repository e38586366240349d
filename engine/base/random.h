#pragma once
#include <cstdint>

namespace eng {

// The game's one source of randomness (it stands where a phone uses arc4random).
// Seed it for a reproducible run; unseeded it starts from the clock.
uint32_t random32();
void seedRandom(uint64_t seed);
// Uniform float in [0, 1), drawn from the same stream.
float randomUnit();
// Uniform float in [-1, 1), for variances.
float randomMinus1To1();

}  // namespace eng

#include "engine/base/random.h"

#include <chrono>

namespace eng {
namespace {
// splitmix64 to spread the seed, then xorshift64*: small, fast and good enough for a game.
uint64_t g_state = 0;

uint64_t splitmix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

void seedRandom(uint64_t seed) {
    g_state = splitmix(seed);
    if (g_state == 0) g_state = 0x2545F4914F6CDD1Dull;
}

uint32_t random32() {
    if (g_state == 0) seedRandom(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    g_state ^= g_state >> 12;
    g_state ^= g_state << 25;
    g_state ^= g_state >> 27;
    return static_cast<uint32_t>((g_state * 0x2545F4914F6CDD1Dull) >> 32);
}

float randomUnit() { return static_cast<float>(random32() >> 8) * (1.0f / 16777216.0f); }
float randomMinus1To1() { return randomUnit() * 2.0f - 1.0f; }

}  // namespace eng

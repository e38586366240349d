#pragma once
// The runner's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/geometry.h"

struct RunOptions {
    static constexpr eng::Size kDefaultSize{1024, 768};
    eng::Size size = kDefaultSize;
    bool sizeGiven = false;  // else a window picks the size that fits its display
    bool headless = false;
    bool fullscreen = false;
    bool verbose = false;  // every touch and key in the log too (the journal has them anyway)
    std::optional<uint64_t> seed;
    std::string script, journal, screenshot;
    float seconds = -1;         // < 0: until the window closes (headless: a default)
    bool demo = false;          // the engine's test scene instead of the game
    bool offline = false;       // the host reports no connectivity
    bool platformDemo = false;  // the platform layer's test scene (skeletons, particles, sound)
    bool mute = false;          // no sound device even in a window
    bool openUrls = false;      // web addresses the game opens really open (else only logged)
    bool help = false;
    long monkey = 0;            // > 0: a monkey run of this many events instead of the game
    bool brokenAssets = false;  // the monkey breaks some of the assets at each launch
};

// Fills `out` or says what is wrong with the arguments.
bool parseOptions(int argc, char** argv, RunOptions& out, std::string& error);
const char* usageText();

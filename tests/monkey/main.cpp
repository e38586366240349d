// The monkey as a test program: several seeds one after the other, each a fresh game.
//   monkey [--events N] [--seeds 1,2,3] [--progress N] [--broken-assets] [--broken-share 0.1]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/Monkey.h"
#include "engine/base/log.h"

// Exits with 0 when every seed passed, 1 when a seed failed or SDL didn't start, and 2 for wrong
// arguments.
int main(int argc, char** argv) {
    Monkey::Options base;
    std::vector<uint64_t> seeds{1};
    // Options are read in pairs of name and value. --broken-assets has no value, so it steps back
    // by one to keep the pairs aligned. A name at the very end gets an empty value and is refused.
    for (int i = 1; i < argc; i += 2) {
        std::string a = argv[i], v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--broken-assets") {
            base.brokenAssets = true;
            --i;
        } else if (v.empty()) {
            std::fprintf(stderr, "monkey: %s needs a value\n", a.c_str());
            return 2;
        } else if (a == "--broken-share") {
            base.brokenAssets = true;
            base.brokenShare = std::atof(v.c_str());
        } else if (a == "--events") {
            base.events = std::atol(v.c_str());
        } else if (a == "--progress") {
            base.progressEvery = std::atol(v.c_str());
        } else if (a == "--seeds") {
            // The list replaces the default seed 1; "1,2,3" gives three runs.
            seeds.clear();
            std::stringstream list(v);
            for (std::string s; std::getline(list, s, ',');) seeds.push_back(std::strtoull(s.c_str(), nullptr, 10));
        } else {
            std::fprintf(
                stderr,
                "usage: monkey [--events N] [--seeds 1,2,3] [--progress N] [--broken-assets] [--broken-share 0.1]\n");
            return 2;
        }
    }
    if (SDL_Init(0) != 0) return 1;
    eng::setLogEcho(false);
    int failed = 0;
    for (uint64_t seed : seeds) {
        // A fresh copy, so runs differ only in their seed. A failed one is counted and the rest
        // still run.
        Monkey::Options o = base;
        o.seed = seed;
        Monkey::Report r = Monkey(o).run();
        std::fputs(r.summary().c_str(), r.ok ? stdout : stderr);
        if (!r.ok) ++failed;
    }
    SDL_Quit();
    return failed ? 1 : 0;
}

// Headless smoke run: boots the game and plays a few seconds of frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppDelegate.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

int main(int argc, char** argv) {
    float seconds = 2;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::strtof(argv[i + 1], nullptr);
    AppDelegate app;
    app.applicationDidFinishLaunching();
    auto& director = eng::Director::get();
    long frames = static_cast<long>(seconds * 60);
    for (long i = 0; i < frames && director.mainLoop(1.0f / 60); ++i) {}
    eng::log("ran %ld frames headless", director.getFrameCount());
    director.end();
    director.mainLoop(0);
    return 0;
}

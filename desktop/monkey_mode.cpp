/*
 * Runs the monkey from the parsed options and turns its report into printed text and an exit code.
 * The journal opens before SDL starts, so a failure there returns 1 with nothing to shut down.
 */
#include "desktop/monkey_mode.h"

#include <SDL.h>

#include <cstdio>

#include "app/testing/Monkey.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"

int runMonkeyMode(const RunOptions& opt) {
    if (!opt.journal.empty() && !eng::Journal::get().openFile(opt.journal)) return 1;
    if (SDL_Init(0) != 0) {
        eng::logError("cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    // A long soak would drown its report in the game's own log lines; errors still show.
    eng::setLogEcho(false);
    Monkey::Options mo;
    mo.seed = opt.seed.value_or(1);
    mo.events = opt.monkey;
    mo.brokenAssets = opt.brokenAssets;
    // From 100000 events up, the interval is a twentieth of the run: 100000 gives 5000. Shorter
    // runs pass 0.
    mo.progressEvery = opt.monkey >= 100000 ? opt.monkey / 20 : 0;
    Monkey::Report report = Monkey(mo).run();
    std::fputs(report.summary().c_str(), report.ok ? stdout : stderr);
    eng::Journal::get().close();
    SDL_Quit();
    return report.ok ? 0 : 1;
}

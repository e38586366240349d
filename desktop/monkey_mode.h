#pragma once
// The runner's --monkey mode: a seeded random soak of the whole game, headless.
#include "desktop/options.h"

// Exit status 0 when every check held, 1 when one failed (the report names the seed and event).
int runMonkeyMode(const RunOptions& options);

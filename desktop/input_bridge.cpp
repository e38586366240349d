#include "desktop/input_bridge.h"

#include "engine/base/journal.h"
#include "engine/base/log.h"

namespace {
const char* phaseName(eng::TouchPhase p) {
    switch (p) {
        case eng::TouchPhase::Began: return "began";
        case eng::TouchPhase::Moved: return "moved";
        case eng::TouchPhase::Ended: return "ended";
    }
    return "?";
}
}  // namespace

// The engine has no input queue to hand these to yet: they are recorded and logged so a scripted
// run shows what it would have touched.
void deliverTouch(eng::TouchPhase phase, eng::Vec2 world) {
    eng::Journal::get().record("touch", {{"phase", phaseName(phase)}, {"x", world.x}, {"y", world.y}});
    if (phase != eng::TouchPhase::Moved) eng::log("touch %s at (%.1f, %.1f)", phaseName(phase), world.x, world.y);
}

void deliverBackKey() {
    eng::Journal::get().record("back_key");
    eng::log("back key");
}

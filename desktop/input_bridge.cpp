/*
 * Passes touches and the back key to the engine's input queue, writing each to the journal first.
 * Touch phases map one to one onto the queue's down, move and up calls.
 */
#include "desktop/input_bridge.h"

#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/input/input_queue.h"

namespace {
const char* phaseName(eng::TouchPhase p) {
    switch (p) {
    case eng::TouchPhase::Began: return "began";
    case eng::TouchPhase::Moved: return "moved";
    case eng::TouchPhase::Ended: return "ended";
    }
    // Reached only by a value outside the three phases; the switch has no default.
    return "?";
}
}  // namespace

// The mouse is finger 0. Each event is also recorded, so a scripted run shows what it touched.
void deliverTouch(eng::TouchPhase phase, eng::Vec2 world) {
    eng::Journal::get().record("touch", {{"phase", phaseName(phase)}, {"x", world.x}, {"y", world.y}});
    // Moves go to the journal but not the log, which a drag would flood.
    if (phase != eng::TouchPhase::Moved) eng::log("touch %s at (%.1f, %.1f)", phaseName(phase), world.x, world.y);
    auto& q = eng::InputQueue::get();
    switch (phase) {
    case eng::TouchPhase::Began: q.touchDown(0, world); break;
    case eng::TouchPhase::Moved: q.touchMove(0, world); break;
    case eng::TouchPhase::Ended: q.touchUp(0, world); break;
    }
}

void deliverBackKey() {
    eng::Journal::get().record("back_key");
    eng::log("back key");
    eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
}

#pragma once
// A script's input as the driver's own: one finger through the input queue, the back key, and
// screenshots and the game's commands ignored. A test sets `step` to run its frames.
#include "engine/input/input_queue.h"
#include "engine/testing/script.h"

inline eng::ScriptHooks scriptInputHooks() {
    using namespace eng;
    ScriptHooks hooks;
    hooks.touch = [](TouchPhase phase, Vec2 p) {
        auto& q = InputQueue::get();
        if (phase == TouchPhase::Began) q.touchDown(0, p);
        else if (phase == TouchPhase::Moved) q.touchMove(0, p);
        else q.touchUp(0, p);
    };
    hooks.back = [] { InputQueue::get().keyReleased(KeyCode::Back); };
    hooks.screenshot = [](const std::string&) {};
    hooks.other = [](const ScriptCommand&) {};
    return hooks;
}

#pragma once
// The one way input gets into the game: the desktop runner, the headless driver and scripts queue
// raw touches (world points, y up) and key releases here from any thread; the Director's input stage
// sends them to the listeners once per frame, in the order they came. During a fade the stage drops
// what was queued, and the touches in progress reach nobody afterwards.
#include <mutex>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/input/touch.h"

namespace eng {

class InputQueue {
public:
    static InputQueue& get();

    void touchDown(int id, Vec2 world);
    void touchMove(int id, Vec2 world);
    void touchUp(int id, Vec2 world);
    void touchCancel(int id, Vec2 world);
    void keyReleased(KeyCode key);
    // The desktop's mouse wheel at a world point (see OneByOneTouchListener::onWheel).
    void wheel(Vec2 at, Vec2 notches);

    // The Director's input stage. Runs of queued touch events of one kind (several fingers going
    // down in the same frame) reach the listeners as one event with several touches.
    void dispatch(bool blocked);
    std::size_t pending() const;
    void clear();

private:
    InputQueue() = default;
    enum class Type { Down, Move, Up, Cancel, KeyUp, Wheel };
    struct Item {
        Type type;
        TouchPoint point;
        KeyCode key = KeyCode::Unknown;
        Vec2 notches = {};
    };
    void push(const Item& item);

    mutable std::mutex mutex_;
    std::vector<Item> items_;
};

}  // namespace eng

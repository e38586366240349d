#pragma once
// The one way input gets into the game: the desktop runner, the headless driver and scripts queue
// raw touches (world points, y up) and key releases here from any thread; the Director's input stage
// sends them to the listeners once per frame, in the order they came. A point that is not a number
// (NaN, infinity) is dropped (an up or cancel takes the touch's last point instead, so the touch
// still ends), and one further than a screen off the screen is held there. What comes from outside
// (the phone's host, a script) is held to the screen itself before it is queued (heldToScreen). During a fade the stage
// drops what was queued, and the touches in progress reach nobody afterwards.
#include <map>
#include <mutex>
#include <vector>

#include "engine/input/event_dispatcher.h"
#include "engine/input/touch.h"

namespace eng {

// `p` held to a screen of size `screen` (world space, origin bottom left). Not-a-number stays as
// it is, for the queue to drop.
Vec2 heldToScreen(Vec2 p, Size screen);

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
    // Holds a touch to the screen; false when it is to be dropped. Frame thread only.
    bool placeOnScreen(Item& item);

    mutable std::mutex mutex_;
    std::vector<Item> items_;
    std::map<int, Vec2> lastPoints_;  // of the touches under way, as dispatched
};

}  // namespace eng

// The driver's touches and keys: everything goes through the same queue as the runner's mouse.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/input/input_queue.h"
#include "engine/testing/driver.h"

namespace eng {

void Driver::down(Vec2 p, int id) { downAll({{id, p}}); }
void Driver::move(Vec2 p, int id) { moveAll({{id, p}}); }
void Driver::up(Vec2 p, int id) { upAll({{id, p}}); }

void Driver::downAll(const std::vector<TouchPoint>& touches) {
    // All the touches are queued before the one step, so several fingers reach the engine in the
    // same frame.
    for (const TouchPoint& t : touches) InputQueue::get().touchDown(t.id, t.location);
    step();
}

void Driver::moveAll(const std::vector<TouchPoint>& touches) {
    for (const TouchPoint& t : touches) InputQueue::get().touchMove(t.id, t.location);
    step();
}

void Driver::upAll(const std::vector<TouchPoint>& touches) {
    for (const TouchPoint& t : touches) InputQueue::get().touchUp(t.id, t.location);
    step();
}

void Driver::tap(Vec2 p, int id) {
    down(p, id);
    up(p, id);
}

bool Driver::tap(const Node* n) {
    if (!n) {
        logError("driver: tap on a node that does not exist");
        return false;
    }
    // The centre is worked out once, so down and up land on the same point even if the node moves
    // in between.
    tap(worldCenter(n));
    return true;
}

void Driver::drag(Vec2 from, Vec2 to, int frames, int id) {
    down(from, id);
    // At least one move is made, which also keeps the division below off zero. With 4 frames from
    // x 0 to 100 the moves are at 25, 50, 75 and 100.
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i) move(Vec2::lerp(from, to, float(i) / float(frames)), id);
    up(to, id);
}

void Driver::back() {
    InputQueue::get().keyReleased(KeyCode::Back);
    step();
}

Vec2 Driver::worldCenter(const Node* n) {
    // n is followed unchecked, so callers rule out null first, as tap does.
    Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace eng

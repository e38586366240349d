/*
 * Buffers input under a mutex and replays it to EventDispatcher in batches. The touch, key and
 * wheel calls wrap their arguments in an Item for push, which also sets dispatch as the Director's
 * input stage. The mutex guards items_ alone and is not held while the Director or the dispatcher
 * is called.
 */
#include "engine/input/input_queue.h"

#include <algorithm>

#include "engine/base/reset.h"
#include "engine/director/director.h"

namespace eng {

InputQueue& InputQueue::get() {
    static InputQueue* q = [] {
        auto* made = new InputQueue;
        // The queue is never deleted, so the pointer the hook captures stays valid.
        addResetHook([made] { made->clear(); });
        return made;
    }();
    return *q;
}

void InputQueue::push(const Item& item) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(item);
    }
    // Installed on every push rather than once: whoever set another stage in between (a test of
    // the director) must not leave the queue deaf.
    Director::get().performInFrameThread(
        [] { Director::get().setInputStage([](bool blocked) { InputQueue::get().dispatch(blocked); }); });
}

void InputQueue::touchDown(int id, Vec2 world) { push({Type::Down, {id, world}}); }
void InputQueue::touchMove(int id, Vec2 world) { push({Type::Move, {id, world}}); }
void InputQueue::touchUp(int id, Vec2 world) { push({Type::Up, {id, world}}); }
void InputQueue::touchCancel(int id, Vec2 world) { push({Type::Cancel, {id, world}}); }
void InputQueue::keyReleased(KeyCode key) { push({Type::KeyUp, {}, key}); }
// The id 0 is filler: dispatch reads only the location and notches of a wheel item.
void InputQueue::wheel(Vec2 at, Vec2 notches) { push({Type::Wheel, {0, at}, KeyCode::Unknown, notches}); }

std::size_t InputQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

void InputQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
}

void InputQueue::dispatch(bool blocked) {
    std::vector<Item> items;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole buffer lets a listener push during dispatch without deadlocking; its
        // item waits for the next dispatch.
        items.swap(items_);
    }
    EventDispatcher& d = EventDispatcher::get();
    // The items swapped out above are dropped here, key releases and wheel turns included.
    if (blocked) {
        d.forgetTouches();
        return;
    }
    for (std::size_t i = 0; i < items.size();) {
        const Item& first = items[i];
        if (first.type == Type::KeyUp || first.type == Type::Wheel) {
            if (first.type == Type::KeyUp) d.keyReleased(first.key);
            else d.wheel(first.point.location, first.notches);
            ++i;
            continue;
        }
        std::vector<TouchPoint> run{first.point};
        std::size_t j = i + 1;
        for (; j < items.size() && items[j].type == first.type; ++j) {
            int id = items[j].point.id;
            // A repeated finger starts a new run, so no step of its path is lost: moves of 1, 2, 1
            // give touchesMoved with {1, 2}, then with {1}.
            if (std::any_of(run.begin(), run.end(), [id](const TouchPoint& p) { return p.id == id; })) break;
            run.push_back(items[j].point);
        }
        switch (first.type) {
        case Type::Down: d.touchesBegan(run); break;
        case Type::Move: d.touchesMoved(run); break;
        case Type::Up: d.touchesEnded(run); break;
        case Type::Cancel: d.touchesCancelled(run); break;
        // Handled before the run was built, so never reached here.
        case Type::KeyUp:
        case Type::Wheel: break;
        }
        i = j;
    }
}

}  // namespace eng

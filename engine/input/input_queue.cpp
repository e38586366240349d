#include "engine/input/input_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"

namespace eng {

InputQueue& InputQueue::get() {
    static InputQueue* q = [] {
        auto* made = new InputQueue;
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
void InputQueue::wheel(Vec2 at, Vec2 notches) { push({Type::Wheel, {0, at}, KeyCode::Unknown, notches}); }

std::size_t InputQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

void InputQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
}

Vec2 heldToScreen(Vec2 p, Size screen) {
    return {std::clamp(p.x, 0.0f, std::max(0.0f, screen.width)), std::clamp(p.y, 0.0f, std::max(0.0f, screen.height))};
}

bool InputQueue::placeOnScreen(Item& item) {
    if (item.type == Type::KeyUp) return true;
    Vec2& p = item.point.location;
    const int id = item.point.id;
    const bool ends = item.type == Type::Up || item.type == Type::Cancel;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        auto it = lastPoints_.find(id);
        if (!ends || it == lastPoints_.end()) {
            logError("input: a touch at (%g, %g) is no point on the screen; dropped", p.x, p.y);
            return false;
        }
        p = it->second;  // the finger lifted where it last was
    }
    // Within a screen of it on every side: tests reach props that start outside the screen.
    const Size screen = Director::get().getVisibleSize();
    const float w = std::max(0.0f, screen.width), h = std::max(0.0f, screen.height);
    p = {std::clamp(p.x, -w, 2 * w), std::clamp(p.y, -h, 2 * h)};
    if (ends) lastPoints_.erase(id);
    else lastPoints_[id] = p;
    return true;
}

void InputQueue::dispatch(bool blocked) {
    std::vector<Item> items;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        items.swap(items_);
    }
    // Whatever sent them, touches reach the game as numbers near the screen, so no listener ever
    // meets a point that sends its sums past every bound.
    std::erase_if(items, [this](Item& item) { return !placeOnScreen(item); });
    EventDispatcher& d = EventDispatcher::get();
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
            if (std::any_of(run.begin(), run.end(), [id](const TouchPoint& p) { return p.id == id; })) break;
            run.push_back(items[j].point);
        }
        switch (first.type) {
        case Type::Down: d.touchesBegan(run); break;
        case Type::Move: d.touchesMoved(run); break;
        case Type::Up: d.touchesEnded(run); break;
        case Type::Cancel: d.touchesCancelled(run); break;
        case Type::KeyUp:
        case Type::Wheel: break;
        }
        i = j;
    }
}

}  // namespace eng

#pragma once
// Hands touches and keys to the listeners of the running scene, front-most first.
//
// Order of asking: one-by-one listeners first, then all-at-once ones; within each kind by the draw
// order of their nodes, reversed (higher global z first, then later in the tree walk first; for one
// node, in the order of registration). A listener is asked only while it is enabled and its node is
// in the running scene, and a touch listener only while no page or pop-up is up over it (see
// ModalLayer). A touch that began before the running scene was shown (a finger still down across a
// switch) reaches nobody on it.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/math/geometry.h"

namespace eng {

class Scene;

class Node;

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class EventDispatcher {
public:
    static EventDispatcher& get();

    // Keeps the listener until it is removed or its node is cleaned up or destroyed. A listener is
    // registered once; registering it again (anywhere) changes nothing.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    // Called by Node when it is cleaned up or destroyed.
    void removeEventListenersForTarget(Node* node);
    std::size_t getListenerCount() const { return listeners_.size(); }
    // Every registered listener, in order of registration (tools that ask what would take input).
    void forEachListener(const std::function<void(EventListener*)>& fn) const {
        for (const auto& l : listeners_) fn(l.get());
    }

    // --- dispatch (the input queue calls these once per frame) --------------------------------------
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // The desktop's mouse wheel: offered to the one-by-one listeners front-most first.
    void wheel(Vec2 at, Vec2 notches);
    // Forgets every touch in progress without telling anyone (a fade started): their later moves and
    // ends reach nobody.
    void forgetTouches();
    std::size_t getActiveTouchCount() const { return touches_.size(); }
    // The finger is down and its touch still reaches listeners (a control that lost the end of its
    // touch, e.g. while its node was off the scene, uses this to let go).
    bool isTouchActive(int id) const { return touches_.count(id) != 0; }

    // The touch being handed to a listener now (the first of an all-at-once set), or null outside a
    // touch's dispatch: a control's call-back asks it when the touch began.
    const Touch* touchBeingHandled() const { return handling_; }
    // Told of every touch handed to a touch listener, just before the listener has it (the monkey
    // checks who got what).
    using DeliveryObserver = std::function<void(const EventListener*, const Touch*)>;
    void setDeliveryObserver(DeliveryObserver fn) { observer_ = std::move(fn); }

    // Whether `a` is drawn after (over) `b`; both in the running scene.
    static bool drawnAfter(const Node* a, const Node* b);

    void reset();

private:
    EventDispatcher() = default;
    struct TouchState {
        Touch touch;
        std::vector<Ptr<EventListener>> claimedBy;
        bool swallowed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };
    std::vector<Ptr<EventListener>> ordered(EventListener::Kind kind) const;
    struct Step;
    // Appends the node's path to `out`; false (nothing appended) when it is not in `scene`.
    static bool drawPath(const Node* n, const Scene* scene, std::vector<Step>& out);
    static bool canReceive(const EventListener* l);
    static bool canReceiveTouch(const EventListener* l);
    void observe(const EventListener* l, const Touch* t) {
        handling_ = t;
        if (observer_) observer_(l, t);
    }
    void observe(const EventListener* l, const Touches& touches) {
        handling_ = touches.empty() ? nullptr : touches[0];
        if (observer_)
            for (const Touch* t : touches) observer_(l, t);
    }
    void continueTouches(const std::vector<TouchPoint>& points, Phase phase);
    void keyEvent(KeyCode key, bool released);

    std::vector<Ptr<EventListener>> listeners_;
    std::map<int, std::unique_ptr<TouchState>> touches_;
    unsigned serial_ = 0;
    DeliveryObserver observer_;
    const Touch* handling_ = nullptr;
};

}  // namespace eng

#pragma once
// Listeners are registered on a node (scene-graph priority: the node drawn last is asked first) and
// die with it: cleaning up or destroying the node unregisters them.
#include <functional>

#include "engine/base/ref.h"
#include "engine/input/touch.h"
#include "engine/math/geometry.h"

namespace eng {

class EventListener : public Ref {
public:
    enum class Kind { OneByOne, AllAtOnce, Keyboard };

    // A disabled listener receives nothing at all, not even the rest of a touch it claimed. The claim
    // itself survives: enabled again while the finger is still down, it gets that touch's moves and end.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Kind getKind() const { return kind_; }
    // The node it is registered on; null before registration and after its node went away.
    Node* getNode() const { return node_; }
    bool isRegistered() const { return node_ != nullptr; }

protected:
    explicit EventListener(Kind k) : kind_(k) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    Node* node_ = nullptr;  // not retained: the node unregisters its listeners when it goes
    unsigned serial_ = 0;   // registration order, for listeners on the same node
};

// Each touch on its own: began says whether the listener claims it; only claimed touches send their
// moves, end and cancel. A swallowing listener keeps a claimed touch from every listener after it.
class OneByOneTouchListener : public EventListener {
public:
    static OneByOneTouchListener* create();
    OneByOneTouchListener() : EventListener(Kind::OneByOne) {}

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // The mouse wheel at a world point, `notches` as the wheel turned (x right, y away from the
    // user). Answers whether it took the turn; the first listener that does is the last asked.
    std::function<bool(Vec2 at, Vec2 notches, Event*)> onWheel;

private:
    bool swallow_ = false;
};

// The set of touches of one event that no swallowing listener took (the game reads the first). Every
// all-at-once listener gets what is left, front-most first; they are asked after the one-by-one ones.
class AllAtOnceTouchListener : public EventListener {
public:
    static AllAtOnceTouchListener* create();
    AllAtOnceTouchListener() : EventListener(Kind::AllAtOnce) {}

    std::function<void(const Touches&, Event*)> onTouchesBegan;
    std::function<void(const Touches&, Event*)> onTouchesMoved;
    std::function<void(const Touches&, Event*)> onTouchesEnded;
    std::function<void(const Touches&, Event*)> onTouchesCancelled;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    KeyboardListener() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace eng

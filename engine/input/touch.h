#pragma once
// What a listener is handed: touches in world coordinates (y up, origin bottom left of the visible
// area) with a stable id per finger, and key codes.
#include <vector>

#include "engine/math/geometry.h"

namespace eng {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    // Where the finger was at the event before this one (the touch-down point for the first).
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The director's clock when the finger went down.
    double getStartTime() const { return startTime_; }

private:
    friend class EventDispatcher;
    int id_ = 0;
    Vec2 location_, previous_, start_;
    double startTime_ = 0;
};

using Touches = std::vector<Touch*>;

// Only the back key reaches the game; the runner maps Escape and Backspace to it.
enum class KeyCode { Unknown = 0, Back };

// Passed along with every event; names the node the listener is registered on.
class Event {
public:
    explicit Event(Node* target) : target_(target) {}
    Node* getCurrentTarget() const { return target_; }

private:
    Node* target_;
};

}  // namespace eng

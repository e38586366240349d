#pragma once
// Timers of every node in one flat list, advanced once per frame after input and before actions.
#include <deque>
#include <string>
#include <vector>

#include "engine/node/node.h"

namespace eng {

class Scheduler {
public:
    static Scheduler& get();

    void add(Node* target, const std::string& key, Node::TimerFn fn, float interval, unsigned repeat, float delay);
    void remove(const Node* target, const std::string& key);
    void removeAllFrom(const Node* target);
    bool has(const Node* target, const std::string& key) const;
    // Fires due timers of running nodes. Timers added while it runs start on the next frame.
    void update(float dt);
    void clear();
    std::size_t size() const { return timers_.size(); }

private:
    // What every frame reads, packed; the key and the call-back, read only when a timer fires or
    // is looked up, are kept apart at the same index in calls_.
    struct Timer {
        Node* target;  // retained
        double elapsed = 0;
        float due;  // the first delay until the first firing, the interval after
        float interval;
        unsigned repeatsLeft;  // further firings after the first; kRepeatForever never runs out
        unsigned epoch = 0;
        bool dead = false;
    };
    struct Call {
        std::string key;
        Node::TimerFn fn;
    };
    void kill(Timer& t);
    static bool live(const Timer& t) { return !t.dead && t.epoch == t.target->timerEpoch_; }
    void sweep();
    std::vector<Timer> timers_;
    // A deque: timers added inside a call-back do not move the call-back that is running.
    std::deque<Call> calls_;
    bool updating_ = false;
    bool anyDead_ = false;
};

}  // namespace eng

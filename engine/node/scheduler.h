#pragma once
// Timers of every node in one flat list, advanced once per frame after input and before actions.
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
    struct Timer {
        Node* target;  // retained
        std::string key;
        Node::TimerFn fn;
        float interval;
        unsigned repeatsLeft;  // further firings after the first; kRepeatForever never runs out
        float delay;
        unsigned epoch = 0;
        double elapsed = 0;
        bool started = false;  // the first delay has passed
        bool dead = false;
    };
    void kill(Timer& t);
    static bool live(const Timer& t) { return !t.dead && t.epoch == t.target->timerEpoch_; }
    std::vector<Timer> timers_;
    bool updating_ = false;
    bool anyDead_ = false;
};

}  // namespace eng

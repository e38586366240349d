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
    // Seconds of frames run so far: the clock the timers are due by. It never goes back.
    double now() const { return now_; }

private:
    // A timer is due at a time on the scheduler's clock, kept in dueAt_, so a frame that fires
    // nothing reads one number per timer and no node. A node's timers count only while it runs:
    // the time it spent not running is added to the due time when that comes, and again until it
    // runs. What the rest reads sits at the same index in timers_, the key and the call-back in
    // calls_.
    struct Timer {
        Node* target;       // retained
        double pausedSeen;  // the node's time not running when the due time was last set
        float due;          // the first delay until the first firing, the interval after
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
    void fire(std::size_t i, float dt);
    static bool live(const Timer& t) { return !t.dead && t.epoch == t.target->timerEpoch_; }
    void sweep();
    std::vector<double> dueAt_;
    std::vector<Timer> timers_;
    // A deque: timers added inside a call-back do not move the call-back that is running.
    std::deque<Call> calls_;
    double now_ = 0;
    bool updating_ = false;
    bool anyDead_ = false;
};

}  // namespace eng

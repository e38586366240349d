/*
 * Holds the timers of all nodes in one list and fires the due ones each frame. Every entry retains
 * its node from add until the sweep ending update, or clear, releases it. Removal only marks, one
 * timer by its dead flag or a whole node's timers by a new epoch, so a call-back that removes
 * timers shifts no entry under the running loop. The node's timerCount_ follows its live timers
 * and lets lookups return early.
 */
#include "engine/node/scheduler.h"

#include <algorithm>

namespace eng {
namespace {
// Frame times are sums of 1/60 s steps; this absorbs their rounding so a 2 s timer fires on
// frame 120, not 121.
constexpr double kEpsilon = 1e-4;
}  // namespace

Scheduler& Scheduler::get() {
    static Scheduler s;
    return s;
}

// A key already live on the target keeps its old timer unchanged; the new request is dropped.
void Scheduler::add(Node* target, const std::string& key, Node::TimerFn fn, float interval, unsigned repeat,
                    float delay) {
    if (has(target, key)) return;
    target->retain();
    ++target->timerCount_;
    timers_.push_back(Timer{target, key, std::move(fn), std::max(0.0f, interval), repeat, std::max(0.0f, delay),
                            target->timerEpoch_});
}

void Scheduler::kill(Timer& t) {
    if (!live(t)) return;
    t.dead = true;
    anyDead_ = true;
    --t.target->timerCount_;
}

void Scheduler::remove(const Node* target, const std::string& key) {
    if (!target->timerCount_) return;
    for (auto& t : timers_)
        if (live(t) && t.target == target && t.key == key) kill(t);
}

void Scheduler::removeAllFrom(const Node* target) {
    if (!target->timerCount_) return;
    Node* n = const_cast<Node*>(target);
    // Timers added at epoch 3 die once the node is at 4, without a walk through the list; later
    // ones carry 4 and live.
    ++n->timerEpoch_;
    n->timerCount_ = 0;
    anyDead_ = true;
}

bool Scheduler::has(const Node* target, const std::string& key) const {
    if (!target->timerCount_) return false;
    for (auto& t : timers_)
        if (live(t) && t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Index access: call-backs may append and reallocate.
        if (!live(timers_[i]) || !timers_[i].target->running_) continue;
        Timer& t = timers_[i];
        t.elapsed += dt;
        double due = t.started ? t.interval : (t.delay > 0 ? t.delay : t.interval);
        if (t.elapsed + kEpsilon < due) continue;
        // One firing per frame at most, the rest carried over: 0.5 s due in a 1.2 s frame leaves
        // 0.7, so the next frame fires again.
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.started = true;
        float passed = static_cast<float>(due > 0 ? due : dt);
        bool last = t.repeatsLeft == 0;
        if (!last && t.repeatsLeft != Node::kRepeatForever) --t.repeatsLeft;
        // The call-back may unschedule or reschedule; keep it alive through the call.
        Node::TimerFn fn = t.fn;
        Node* target = t.target;
        target->retain();
        // Marked dead before the call, so the call-back can add the same key again.
        if (last) kill(timers_[i]);
        fn(passed);
        target->release();
    }
    updating_ = false;
    if (anyDead_) {
        std::vector<Node*> drop;
        auto it = std::remove_if(timers_.begin(), timers_.end(), [&](Timer& t) {
            if (live(t)) return false;
            drop.push_back(t.target);
            return true;
        });
        timers_.erase(it, timers_.end());
        anyDead_ = false;
        // Released once the list is whole again, since a final release can run destructor code
        // that comes back here.
        for (Node* d : drop) d->release();
    }
}

void Scheduler::clear() {
    std::vector<Timer> old;
    old.swap(timers_);
    for (auto& t : old) {
        if (live(t)) --t.target->timerCount_;
        t.target->release();
    }
    anyDead_ = false;
}

}  // namespace eng

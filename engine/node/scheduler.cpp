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

void Scheduler::add(Node* target, const std::string& key, Node::TimerFn fn, float interval, unsigned repeat,
                    float delay) {
    if (has(target, key)) return;
    target->retain();
    ++target->timerCount_;
    interval = std::max(0.0f, interval);
    const float due = delay > 0 ? delay : interval;
    timers_.push_back(Timer{target, target->pausedTime(now_), due, interval, repeat, target->timerEpoch_});
    dueAt_.push_back(now_ + due);
    calls_.push_back(Call{key, std::move(fn)});
}

void Scheduler::kill(Timer& t) {
    if (!live(t)) return;
    t.dead = true;
    anyDead_ = true;
    --t.target->timerCount_;
}

void Scheduler::remove(const Node* target, const std::string& key) {
    if (!target->timerCount_) return;
    for (std::size_t i = 0; i < timers_.size(); ++i)
        if (live(timers_[i]) && timers_[i].target == target && calls_[i].key == key) kill(timers_[i]);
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
    for (std::size_t i = 0; i < timers_.size(); ++i)
        if (live(timers_[i]) && timers_[i].target == target && calls_[i].key == key) return true;
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    now_ += dt;
    const double limit = now_ + kEpsilon;
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Index access: call-backs may append and reallocate.
        if (dueAt_[i] > limit) continue;
        Timer& t = timers_[i];
        if (!live(t)) continue;
        if (const double paused = t.target->pausedTime(now_); paused > t.pausedSeen) {
            dueAt_[i] += paused - t.pausedSeen;
            t.pausedSeen = paused;
            if (dueAt_[i] > limit) continue;
        }
        if (t.target->running_) fire(i, dt);
    }
    updating_ = false;
    if (anyDead_) sweep();
}

void Scheduler::fire(std::size_t i, float dt) {
    Timer& t = timers_[i];
    // What was left of the frame past the due time counts towards the next firing.
    dueAt_[i] = std::min(now_, dueAt_[i]) + t.interval;
    const float passed = t.due > 0 ? t.due : dt;
    t.due = t.interval;
    const bool last = t.repeatsLeft == 0;
    if (!last && t.repeatsLeft != Node::kRepeatForever) --t.repeatsLeft;
    // The call-back may unschedule its own timer or schedule more: the first only marks it, the
    // second appends, and neither moves the call-back out from under its call.
    Node* target = t.target;
    target->retain();
    if (last) kill(t);
    calls_[i].fn(passed);
    target->release();
}

void Scheduler::sweep() {
    std::vector<Node*> drop;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (!live(timers_[i])) {
            drop.push_back(timers_[i].target);
            continue;
        }
        if (kept != i) timers_[kept] = timers_[i], dueAt_[kept] = dueAt_[i], calls_[kept] = std::move(calls_[i]);
        ++kept;
    }
    timers_.resize(kept);
    dueAt_.resize(kept);
    calls_.resize(kept);
    anyDead_ = false;
    // Last: a node let go here may take its subtree's timers with it.
    for (Node* d : drop) d->release();
}

void Scheduler::clear() {
    std::vector<Timer> old;
    old.swap(timers_);
    dueAt_.clear();
    std::deque<Call> oldCalls;
    oldCalls.swap(calls_);
    for (auto& t : old) {
        if (live(t)) --t.target->timerCount_;
        t.target->release();
    }
    anyDead_ = false;
}

}  // namespace eng

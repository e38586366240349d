#include "engine/node/scheduler.h"

#include <algorithm>
#include <iterator>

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
    // While timers fire, the list must not move (a call-back runs from its place in it).
    (updating_ ? added_ : timers_)
        .push_back(Timer{target, key, std::move(fn), std::max(0.0f, interval), repeat, std::max(0.0f, delay),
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
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (live(t) && t.target == target && t.key == key) kill(t);
}

void Scheduler::removeAllFrom(const Node* target) {
    if (!target->timerCount_) return;
    Node* n = const_cast<Node*>(target);
    ++n->timerEpoch_;
    n->timerCount_ = 0;
    anyDead_ = true;
}

bool Scheduler::has(const Node* target, const std::string& key) const {
    if (!target->timerCount_) return false;
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (live(t) && t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    for (Timer& t : timers_) {
        if (!live(t) || !t.target->running_) continue;
        t.elapsed += dt;
        double due = t.started ? t.interval : (t.delay > 0 ? t.delay : t.interval);
        if (t.elapsed + kEpsilon < due) continue;
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.started = true;
        float passed = static_cast<float>(due > 0 ? due : dt);
        bool last = t.repeatsLeft == 0;
        if (!last && t.repeatsLeft != Node::kRepeatForever) --t.repeatsLeft;
        // The call-back may unschedule its own timer (it is only marked dead until the sweep below)
        // or release the node; keep the node alive through the call.
        Node* target = t.target;
        target->retain();
        if (last) kill(t);
        t.fn(passed);
        target->release();
    }
    updating_ = false;
    if (!added_.empty()) {
        timers_.insert(timers_.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
        added_.clear();
    }
    if (anyDead_) {
        std::vector<Node*> drop;
        auto it = std::remove_if(timers_.begin(), timers_.end(), [&](Timer& t) {
            if (live(t)) return false;
            drop.push_back(t.target);
            return true;
        });
        timers_.erase(it, timers_.end());
        anyDead_ = false;
        for (Node* d : drop) d->release();
    }
}

void Scheduler::clear() {
    std::vector<Timer> old;
    old.swap(timers_);
    old.insert(old.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
    added_.clear();
    for (auto& t : old) {
        if (live(t)) --t.target->timerCount_;
        t.target->release();
    }
    anyDead_ = false;
}

}  // namespace eng

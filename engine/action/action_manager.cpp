#include "engine/action/action_manager.h"

#include <algorithm>

namespace eng {
namespace {
constexpr std::size_t kLookAhead = 16;
}  // namespace

ActionManager& ActionManager::get() {
    static ActionManager m;
    return m;
}

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    ++target->actionCount_;
    // An action run twice is advanced twice a frame through its chain, as it always was; what
    // the first run lent comes back before the second start.
    if (action->entries_)
        for (auto& e : entries_)
            if (e.action == action) giveBack(e);
    Entry& added = entries_.emplace_back();
    added.target = target, added.epoch = target->actionEpoch_, added.action = action;
    action->start(target);
    if (++action->entries_ == 1) adopt(entries_.back());
}

void ActionManager::adopt(Entry& e) {
    e.leaf = e.action->entries_ == 1 ? e.action->runningLeaf() : nullptr;
    if (e.leaf) e.leaf->lend(e.step);
}

void ActionManager::giveBack(Entry& e) {
    if (e.leaf) e.leaf->takeBack(e.step);
    e.leaf = nullptr;
}

void ActionManager::release(Entry& e) {
    --e.action->entries_;
    e.action->release();
    e.target->release();
}

void ActionManager::kill(Entry& e) {
    if (!live(e)) return;
    // Marked before stop, so a nested removal from there finds the entry not live and cannot lower
    // the count twice.
    e.dead = true;
    anyDead_ = true;
    --e.target->actionCount_;
    e.action->stop();
}

void ActionManager::remove(Action* action) {
    for (auto& e : entries_)
        if (live(e) && e.action == action) kill(e);
}

void ActionManager::removeAllFrom(const Node* target) {
    if (!target->actionCount_) return;
    Node* n = const_cast<Node*>(target);
    // With the epoch at 3, raising it to 4 ends all entries that hold 3 without walking the list,
    // while an action added afterwards stores 4 and runs.
    ++n->actionEpoch_;
    n->actionCount_ = 0;
    anyDead_ = true;
}

void ActionManager::removeByTag(const Node* target, int tag, bool all) {
    for (auto& e : entries_)
        if (live(e) && e.target == target && e.action->getTag() == tag) {
            kill(e);
            if (!all) return;
        }
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    for (auto& e : entries_)
        if (live(e) && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

void ActionManager::update(float dt) {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The nodes lie all over the heap: ask for one a few entries on early, so that waiting
        // for them overlaps.
        if (i + kLookAhead < n) __builtin_prefetch(entries_[i + kLookAhead].target);
        Entry& e = entries_[i];
        if (!live(e) || !e.target->running_) continue;
        // Most frames of most actions end nowhere near a step's end: only the lent step moves.
        if (e.leaf) {
            LentStep& s = e.step;
            const double elapsed = s.elapsed + dt;
            if (elapsed + IntervalAction::kDueEpsilon < s.duration) {
                s.elapsed = elapsed;
                const auto t = static_cast<float>(elapsed * s.perSecond);
                if (s.apply) s.apply(e.target, s, t);
                else e.leaf->update(t);
                continue;
            }
            giveBack(e);
        }
        Action* a = e.action;
        a->advance(dt);
        // entries_ may have grown (and moved) inside the call-backs.
        if (a->isDone()) kill(entries_[i]);
        else adopt(entries_[i]);
    }
    if (anyDead_) {
        std::vector<Entry> dead;
        auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return live(e); });
        dead.assign(it, entries_.end());
        entries_.erase(it, entries_.end());
        anyDead_ = false;
        for (auto& e : dead) release(e);
    }
}

void ActionManager::clear() {
    std::vector<Entry> old;
    old.swap(entries_);
    for (auto& e : old) {
        if (live(e)) --e.target->actionCount_;
        release(e);
    }
    anyDead_ = false;
}

}  // namespace eng

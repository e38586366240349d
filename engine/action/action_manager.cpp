#include "engine/action/action_manager.h"

#include <algorithm>

namespace eng {

ActionManager& ActionManager::get() {
    static ActionManager m;
    return m;
}

void ActionManager::add(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    ++target->actionCount_;
    entries_.push_back({action, target, nullptr, target->actionEpoch_});
    action->start(target);
    // An action run twice is advanced twice a frame through its chain, as it always was.
    if (++action->entries_ == 1) entries_.back().leaf = leafOf(action);
    else
        for (auto& e : entries_)
            if (e.action == action) e.leaf = nullptr;
}

void ActionManager::release(Entry& e) {
    --e.action->entries_;
    e.action->release();
    e.target->release();
}

void ActionManager::kill(Entry& e) {
    if (!live(e)) return;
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
        Entry& e = entries_[i];
        if (!live(e) || !e.target->running_) continue;
        // Most frames of most actions end nowhere near a step's end: only the step moves.
        if (e.leaf && e.leaf->advanceWithin(dt)) continue;
        Action* a = e.action;
        a->advance(dt);
        // entries_ may have grown (and moved) inside the call-backs.
        if (a->isDone()) kill(entries_[i]);
        else entries_[i].leaf = leafOf(a);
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

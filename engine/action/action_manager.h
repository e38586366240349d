#pragma once
// Running actions of every node in one list, in the order they were started.
#include <vector>

#include "engine/action/action.h"
#include "engine/node/node.h"

namespace eng {

class ActionManager {
public:
    static ActionManager& get();

    void add(Action* action, Node* target);
    void remove(Action* action);
    void removeAllFrom(const Node* target);
    void removeByTag(const Node* target, int tag, bool all);
    Action* byTag(const Node* target, int tag) const;
    // Advances the actions of running nodes. Actions started while it runs begin next frame.
    void update(float dt);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Node* target;  // retained
        // What advancing `action` comes down to until it ends, with its running state lent to
        // `step`: the manager steps it directly, and only an ending goes down the whole chain of
        // sequences and repeats. Null when the chain must be walked every frame (side-by-side
        // parts, or one action run twice).
        IntervalAction* leaf = nullptr;
        unsigned epoch = 0;
        bool dead = false;
        LentStep step;
        Action* action;  // retained
    };
    void kill(Entry& e);
    static bool live(const Entry& e) { return !e.dead && e.epoch == e.target->actionEpoch_; }
    static void adopt(Entry& e);
    static void giveBack(Entry& e);
    void release(Entry& e);
    std::vector<Entry> entries_;
    bool anyDead_ = false;
};

}  // namespace eng

#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/node/node.h"
#include "engine/ui/modal.h"

namespace eng {

// A node's place in the draw order as a path of steps from the scene down: at each level, where
// the next node stands in its parent's draw sequence (children with negative z, the parent itself,
// the other children), and last the node's own place in its own sequence. A child's place is told
// by what its parent sorts it by (z, then order of adding), so no sibling list is searched and a
// path costs only the node's depth. Comparing paths compares draw order without walking the
// scene.
struct EventDispatcher::Step {
    int tier;  // 0: drawn before its parent, 1: the parent itself, 2: drawn after it
    int z;
    unsigned arrival;
    auto operator<=>(const Step&) const = default;
};

bool EventDispatcher::drawPath(const Node* n, const Scene* scene, std::vector<Step>& out) {
    const std::size_t start = out.size();
    out.push_back({1, 0, 0});
    for (const Node* c = n; c != scene; c = c->getParent()) {
        if (!c->getParent()) {
            out.resize(start);
            return false;
        }
        out.push_back({c->localZ_ < 0 ? 0 : 2, c->localZ_, c->arrival_});
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    return true;
}

EventDispatcher& EventDispatcher::get() {
    // Never destroyed: nodes may still unregister from static destructors at exit.
    static EventDispatcher* d = [] {
        auto* made = new EventDispatcher;
        addResetHook([made] { made->reset(); });
        return made;
    }();
    return *d;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->node_) return;
    listener->node_ = node;
    listener->serial_ = ++serial_;
    ++node->listenerCount_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->node_) return;
    --listener->node_->listenerCount_;
    listener->node_ = nullptr;
    // The claim lists hold their own references, so a listener removed from inside its own call-back
    // lives until that call returns.
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node || node->listenerCount_ == 0) return;
    std::vector<Ptr<EventListener>> keep;
    std::vector<Ptr<EventListener>> gone;
    for (auto& l : listeners_) (l->node_ == node ? gone : keep).push_back(l);
    for (auto& l : gone) l->node_ = nullptr;
    node->listenerCount_ = 0;
    listeners_.swap(keep);
}

bool EventDispatcher::canReceive(const EventListener* l) { return l->node_ && l->enabled_ && l->node_->isRunning(); }

bool EventDispatcher::canReceiveTouch(const EventListener* l) { return canReceive(l) && !ModalLayer::blocks(l->node_); }

bool EventDispatcher::drawnAfter(const Node* a, const Node* b) {
    Scene* scene = Director::get().getRunningScene();
    std::vector<Step> pa, pb;
    if (!scene || !drawPath(a, scene, pa) || !drawPath(b, scene, pb)) return false;
    if (a->getGlobalZOrder() != b->getGlobalZOrder()) return a->getGlobalZOrder() > b->getGlobalZOrder();
    return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}

std::vector<Ptr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) const {
    std::vector<Ptr<EventListener>> out;
    Scene* scene = Director::get().getRunningScene();
    if (!scene) return out;
    // Every path in one buffer: a tap on a big scene makes no allocation per listener.
    struct Entry {
        Ptr<EventListener> listener;
        std::size_t at, length;
    };
    std::vector<Step> steps;
    std::vector<Entry> entries;
    for (auto& l : listeners_) {
        if (l->kind_ != kind || !l->node_->isRunning()) continue;
        const std::size_t at = steps.size();
        if (drawPath(l->node_, scene, steps)) entries.push_back({l, at, steps.size() - at});  // elsewhere: paused
    }
    std::stable_sort(entries.begin(), entries.end(), [&steps](const Entry& a, const Entry& b) {
        float za = a.listener->node_->getGlobalZOrder(), zb = b.listener->node_->getGlobalZOrder();
        if (za != zb) return za > zb;
        const Step* pa = steps.data() + a.at;
        const Step* pb = steps.data() + b.at;
        auto order = std::lexicographical_compare_three_way(pa, pa + a.length, pb, pb + b.length);
        if (order != 0) return order > 0;
        return a.listener->serial_ < b.listener->serial_;
    });
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(std::move(e.listener));
    return out;
}

namespace {
// Outside a dispatch no touch is being handled.
struct HandlingEnds {
    const Touch*& handling;
    ~HandlingEnds() { handling = nullptr; }
};
}  // namespace

void EventDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    HandlingEnds ends{handling_};
    // A finger that goes down again without having been lifted (an up lost with the window's focus)
    // ends its old touch as cancelled first, so nothing stays claimed for ever.
    std::vector<TouchPoint> stale;
    for (const TouchPoint& p : points)
        if (auto it = touches_.find(p.id); it != touches_.end()) stale.push_back({p.id, it->second->touch.location_});
    if (!stale.empty()) touchesCancelled(stale);

    std::vector<TouchState*> fresh;
    for (const TouchPoint& p : points) {
        if (touches_.count(p.id)) continue;  // the same finger twice in one event
        auto st = std::make_unique<TouchState>();
        st->touch.id_ = p.id;
        st->touch.location_ = st->touch.previous_ = st->touch.start_ = p.location;
        st->touch.startTime_ = Director::get().getTotalTime();
        fresh.push_back(st.get());
        touches_[p.id] = std::move(st);
    }
    if (fresh.empty()) return;

    std::vector<Ptr<EventListener>> single = ordered(EventListener::Kind::OneByOne);
    for (TouchState* st : fresh) {
        for (auto& l : single) {
            auto* one = static_cast<OneByOneTouchListener*>(l.get());
            if (!canReceiveTouch(one) || !one->onTouchBegan) continue;
            Ptr<Node> hold(one->node_);
            Event ev(one->node_);
            observe(one, &st->touch);
            if (!one->onTouchBegan(&st->touch, &ev)) continue;
            // A listener that went away inside its own began still swallows what it took, so the
            // tap that closed a page does not fall through to the screen below.
            if (one->node_) st->claimedBy.push_back(l);
            if (one->isSwallowTouches()) {
                st->swallowed = true;
                break;
            }
        }
    }

    Touches left;
    for (TouchState* st : fresh)
        if (!st->swallowed) left.push_back(&st->touch);
    if (left.empty()) return;
    for (auto& l : ordered(EventListener::Kind::AllAtOnce)) {
        auto* all = static_cast<AllAtOnceTouchListener*>(l.get());
        if (!canReceiveTouch(all) || !all->onTouchesBegan) continue;
        Ptr<Node> hold(all->node_);
        Event ev(all->node_);
        observe(all, left);
        all->onTouchesBegan(left, &ev);
    }
}

void EventDispatcher::touchesMoved(const std::vector<TouchPoint>& points) { continueTouches(points, Phase::Moved); }
void EventDispatcher::touchesEnded(const std::vector<TouchPoint>& points) { continueTouches(points, Phase::Ended); }
void EventDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
    continueTouches(points, Phase::Cancelled);
}

void EventDispatcher::continueTouches(const std::vector<TouchPoint>& points, Phase phase) {
    HandlingEnds ends{handling_};
    // Each state is held here, so a call-back that resets the dispatcher cannot pull it away.
    std::vector<std::unique_ptr<TouchState>> states;
    std::vector<TouchState*> live;
    const double shown = Director::get().getSceneShownTime();
    for (const TouchPoint& p : points) {
        auto it = touches_.find(p.id);
        if (it == touches_.end()) continue;  // began during a fade, or never began
        TouchState* st = it->second.get();
        if (st->touch.startTime_ < shown) {
            // Began on the screen before this one: the new screen never saw it go down.
            touches_.erase(it);
            continue;
        }
        st->touch.previous_ = st->touch.location_;
        st->touch.location_ = p.location;
        live.push_back(st);
        if (phase != Phase::Moved) {
            states.push_back(std::move(it->second));
            touches_.erase(it);
        }
    }
    if (live.empty()) return;

    for (TouchState* st : live) {
        std::vector<Ptr<EventListener>> claimants = st->claimedBy;
        for (auto& l : claimants) {
            auto* one = static_cast<OneByOneTouchListener*>(l.get());
            if (!canReceiveTouch(one)) continue;
            const auto& fn = phase == Phase::Moved   ? one->onTouchMoved
                             : phase == Phase::Ended ? one->onTouchEnded
                                                     : one->onTouchCancelled;
            if (!fn) continue;
            Ptr<Node> hold(one->node_);
            Event ev(one->node_);
            observe(one, &st->touch);
            fn(&st->touch, &ev);
        }
    }

    Touches left;
    for (TouchState* st : live)
        if (!st->swallowed) left.push_back(&st->touch);
    if (left.empty()) return;
    for (auto& l : ordered(EventListener::Kind::AllAtOnce)) {
        auto* all = static_cast<AllAtOnceTouchListener*>(l.get());
        if (!canReceiveTouch(all)) continue;
        const auto& fn = phase == Phase::Moved   ? all->onTouchesMoved
                         : phase == Phase::Ended ? all->onTouchesEnded
                                                 : all->onTouchesCancelled;
        if (!fn) continue;
        Ptr<Node> hold(all->node_);
        Event ev(all->node_);
        observe(all, left);
        fn(left, &ev);
    }
}

void EventDispatcher::keyPressed(KeyCode key) { keyEvent(key, false); }
void EventDispatcher::keyReleased(KeyCode key) { keyEvent(key, true); }

void EventDispatcher::keyEvent(KeyCode key, bool released) {
    for (auto& l : ordered(EventListener::Kind::Keyboard)) {
        auto* k = static_cast<KeyboardListener*>(l.get());
        if (!canReceive(k)) continue;
        const auto& fn = released ? k->onKeyReleased : k->onKeyPressed;
        if (!fn) continue;
        Ptr<Node> hold(k->node_);
        Event ev(k->node_);
        fn(key, &ev);
    }
}

void EventDispatcher::wheel(Vec2 at, Vec2 notches) {
    for (auto& l : ordered(EventListener::Kind::OneByOne)) {
        auto* one = static_cast<OneByOneTouchListener*>(l.get());
        if (!canReceive(one) || !one->onWheel) continue;
        Ptr<Node> hold(one->node_);
        Event ev(one->node_);
        if (one->onWheel(at, notches, &ev)) return;
    }
}

void EventDispatcher::forgetTouches() { touches_.clear(); }

void EventDispatcher::reset() {
    touches_.clear();
    observer_ = nullptr;
    handling_ = nullptr;
    std::vector<Ptr<EventListener>> old;
    old.swap(listeners_);
    for (auto& l : old) {
        if (l->node_) l->node_->listenerCount_ = 0;
        l->node_ = nullptr;
    }
    serial_ = 0;
}

}  // namespace eng

/*
 * Keeps a tree of nodes and works out from it where and in what order things are drawn. A parent
 * holds a reference on each child and the child a plain pointer back, so adding and detaching are
 * where ownership changes. Setters mark the cached local transform or the child order stale and
 * the next read rebuilds it, while world transforms are composed up the parent chain on demand.
 * Entering and leaving the scene passes down the subtree and keeps the paused time that puts
 * timers off. Actions, timers and listeners live in global managers; per-node counts let idle
 * nodes skip them.
 */
#include "engine/node/node.h"

#include <algorithm>
#include <atomic>

#include "engine/action/action_manager.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/portable_math.h"
#include "engine/node/scheduler.h"

namespace eng {
namespace {
std::atomic<long> g_liveNodes{0};
// One counter serves all parents; siblings only compare their numbers, so gaps between them do not
// matter.
unsigned g_arrival = 0;
}  // namespace

long Node::liveNodes() { return g_liveNodes.load(); }

Node* Node::create() { return make<Node>(); }

// A new node is not running yet, so its paused time starts at creation and the first onEnter adds
// the wait up to then.
Node::Node() : pausedSince_(Scheduler::get().now()) { ++g_liveNodes; }

// A child may outlive its parent when someone else holds a reference, so its back pointer is
// cleared before the release. Timers need no removal here: the scheduler holds a reference on its
// targets, so a node with an entry left there is not destroyed.
Node::~Node() {
    if (listenerCount_) EventDispatcher::get().removeEventListenersForTarget(this);
    for (Node* c : children_) {
        c->setParent(nullptr);
        c->release();
    }
    --g_liveNodes;
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int localZ) { addChild(child, localZ, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int localZ, int tag) {
    // A child that already has a parent is ignored without a word; to move a node, detach it
    // first.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->arrival_ = ++g_arrival;
    child->markTransformDirty();
    children_.push_back(child);
    childrenDirty_ = true;
    // Last, so an override of onEnter finds parent, z and child list already set. Under a parent
    // that is not running, the child enters later together with it.
    if (running_) child->onEnter();
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // Arrival numbers settle equal z: z values 0, 1, 0 added as arrivals 1, 2, 3 come out as
        // 1, 3, 2.
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    // The result refers to the live vector, so a loop that may add or remove children must walk a
    // copy.
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    for (Node* c : getChildren())
        if (Node* f = c->findByName(name)) return f;
    return nullptr;
}

void Node::forEachDescendant(const std::function<void(Node*)>& fn) {
    // Copy: the visitor may change the tree.
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) {
        fn(c);
        c->forEachDescendant(fn);
    }
}

std::size_t Node::countDescendants() const {
    std::size_t n = children_.size();
    for (Node* c : children_) n += c->countDescendants();
    return n;
}

// A node counts as its own ancestor, and null gives false.
bool Node::isAncestorOf(const Node* n) const {
    for (; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// The child leaves the list first, so code run by its onExit no longer finds it there, though its
// parent pointer still stands. The release comes last because it may destroy the child. With
// cleanup off its timers stay, held back while it is out of the scene, and go on once it is added
// again.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

// The parent's reference may be the last one, so a caller without its own must not touch the node
// afterwards.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// --- properties ------------------------------------------------------------------------------

void Node::markTransformDirty() { transformDirty_ = true; }
// These setters stale only this node's local matrix. Descendants need no mark, since their world
// transforms are multiplied afresh at each request.
void Node::setAnchorPoint(Vec2 a) { anchor_ = a, markTransformDirty(); }
void Node::setContentSize(Size s) { size_ = s, markTransformDirty(); }
void Node::setScaleX(float s) { scaleX_ = s, markTransformDirty(); }
void Node::setScaleY(float s) { scaleY_ = s, markTransformDirty(); }
void Node::setRotation(float d) { rotation_ = d, markTransformDirty(); }
void Node::setSkewX(float d) { skewX_ = d, markTransformDirty(); }
void Node::setSkewY(float d) { skewY_ = d, markTransformDirty(); }
void Node::setOpacity(int o) { opacity_ = std::clamp(o, 0, 255); }

// Cascading is the parent's choice: a parent with it on passes its displayed value down.
int Node::getDisplayedOpacity() const {
    // Opacity 200 under a cascading parent of 128 shows as 200 * 128 / 255 = 100, rounded down.
    // The first parent with cascading off ends the walk, whatever those above it have set.
    int o = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = o * p->opacity_ / 255;
    return o;
}

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_)
        c = {uint8_t(c.r * p->color_.r / 255), uint8_t(c.g * p->color_.g / 255), uint8_t(c.b * p->color_.b / 255)};
    return c;
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    arrival_ = ++g_arrival;
    if (parent_) parent_->childrenDirty_ = true;
}

// --- space -----------------------------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // translate(position) * rotate * skew * scale * translate(-anchor)
    Affine scale{scaleX_, 0, 0, scaleY_, 0, 0};
    Affine m = scale;
    // Most nodes never turn or lean: they skip the trigonometry, which is most of the cost of a
    // moving sprite.
    if (rotation_ != 0 || skewX_ != 0 || skewY_ != 0) {
        float r = degToRad(rotation_);
        float cr = portable::cos(r), sr = portable::sin(r);
        Affine rot{cr, -sr, sr, cr, 0, 0};  // clockwise in a y-up space
        Affine skew{1, portable::tan(degToRad(skewY_)), portable::tan(degToRad(skewX_)), 1, 0, 0};
        m = rot * skew * scale;
    }
    Vec2 ap = getAnchorPointInPoints();
    // Places the anchor point exactly on position_. Size 100 x 50, anchor (0.5, 0.5), scale 2 and
    // position (200, 100) give ap = (50, 25), so tx = 200 - 100 = 100 and ty = 100 - 50 = 50.
    m.tx = position_.x - (m.a * ap.x + m.c * ap.y);
    m.ty = position_.y - (m.b * ap.x + m.d * ap.y);
    transform_ = m;
    transformDirty_ = false;
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each parent multiplies from the left, so a point goes through the node's own transform first
    // and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Rect Node::getBoundingBox() const { return getNodeToParentTransform().apply(Rect(Vec2(), size_)); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
// The anchor offset is in the node's own unscaled units: taken off after the conversion into node
// space, added before the one out of it.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

// --- life ------------------------------------------------------------------------------------

void Node::onEnter() {
    // A node that left at 10 s and returns at 14 s adds 4 s here, and the scheduler moves its due
    // times by as much. The sum must come before running_ is set, or the test would skip it.
    if (!running_) pausedTotal_ += Scheduler::get().now() - pausedSince_;
    running_ = true;
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->onEnter();
}

void Node::onExit() {
    // The test keeps a second onExit from moving the start of the pause and losing the time before
    // it.
    if (running_) pausedSince_ = Scheduler::get().now();
    running_ = false;
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->onExit();
}

void Node::cleanup() {
    if (listenerCount_) EventDispatcher::get().removeEventListenersForTarget(this);
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* c : children_) c->cleanup();
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* a) {
    ActionManager::get().add(a, this);
    return a;
}
void Node::stopAllActions() {
    if (actionCount_) ActionManager::get().removeAllFrom(this);
}
void Node::stopAction(Action* a) { ActionManager::get().remove(a); }
void Node::stopActionByTag(int tag) { ActionManager::get().removeByTag(this, tag, false); }
void Node::stopAllActionsByTag(int tag) { ActionManager::get().removeByTag(this, tag, true); }
Action* Node::getActionByTag(int tag) { return ActionManager::get().byTag(this, tag); }
int Node::getNumberOfRunningActions() const { return actionCount_; }

// --- timers ----------------------------------------------------------------------------------

void Node::schedule(const std::string& key, TimerFn fn, float interval, unsigned repeat, float delay) {
    Scheduler::get().add(this, key, std::move(fn), interval, repeat, delay);
}
// Repeat 0 means no firing after the first; a delay of 0 makes it due at the scheduler's next
// update.
void Node::scheduleOnce(const std::string& key, TimerFn fn, float delay) { schedule(key, std::move(fn), 0, 0, delay); }
void Node::unschedule(const std::string& key) { Scheduler::get().remove(this, key); }
void Node::unscheduleAllCallbacks() {
    if (timerCount_) Scheduler::get().removeAllFrom(this);
}
bool Node::isScheduled(const std::string& key) const { return Scheduler::get().has(this, key); }
void Node::scheduleUpdate() {
    // Interval 0 fires on every frame with that frame's dt. The captured pointer stays valid
    // because the scheduler retains the node for as long as it keeps the timer.
    schedule("#update", [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { unschedule("#update"); }

// --- scene and layer -------------------------------------------------------------------------

Scene* Scene::create() { return make<Scene>(); }
Scene* Scene::createWith(Node* layer) {
    Scene* scene = create();
    if (layer) scene->addChild(layer);
    return scene;
}
// The size is read once, at construction.
Scene::Scene() { setContentSize(Director::get().getVisibleSize()); }

Layer* Layer::create() { return createAndInit<Layer>(); }
Layer::Layer() { setContentSize(Director::get().getVisibleSize()); }

}  // namespace eng

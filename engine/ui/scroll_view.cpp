/*
 * Scrolls by moving one inner container behind a fixed window, whose size is the view's own
 * content size. Touches from the view's own listener and those handed on by a control inside meet
 * in the same tracking code, which follows one finger at a time. A touch starts tracking, becomes
 * a drag past the threshold, and on release hands its velocity to a scheduled step that glides and
 * springs back until motion settles. Anything that starts a touch, turns the wheel, jumps or
 * resizes stops that motion first, so two sources never move the container at once.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/math/portable_math.h"
#include "engine/ui/modal.h"

namespace eng {
namespace {
constexpr float kInertiaDecay = 3;   // per second: a fling loses about 95 % of its speed in 1 s
constexpr float kSpringRate = 14;    // per second: a bounce settles in about a third of a second
constexpr float kSettledSpeed = 10;  // view units per second below which motion stops
const char* const kStepKey = "#scrollview";
}  // namespace

ScrollView* ScrollView::create() { return make<ScrollView>(); }

ScrollView::ScrollView() : inner_(Node::create()) {
    setAnchorPoint({0, 0});
    inner_->setAnchorPoint({0, 0});
    // The qualified call is needed: this class's own addChild forwards to inner_, which would add
    // the container to itself.
    Node::addChild(inner_, 0, -1);
    getTouchListener()->onWheel = [this](Vec2 at, Vec2 notches, Event*) { return onWheel(at, notches); };
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    // Works from the requested size, not the grown one, so a container stretched to a large view
    // can shrink again: with 100 requested, a view of 300 gives 300, and a later view of 80 gives
    // 100.
    setInnerContainerSize(requested_);
}

void ScrollView::setInnerContainerSize(Size s) {
    requested_ = s;
    Size view = Node::getContentSize();
    inner_->setContentSize({std::max(s.width, view.width), std::max(s.height, view.height)});
    stopMotion();
    Size in = inner_->getContentSize();
    // With y upwards, this offset lines up the two top edges: view 300 and container 1000 give
    // -700.
    inner_->setPosition(0, view.height - in.height);
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }
// Takes p as given, without the clamping that the wheel applies.
void ScrollView::setInnerContainerPosition(Vec2 p) { inner_->setPosition(p); }

Vec2 ScrollView::minOffset() const {
    Size view = Node::getContentSize(), in = inner_->getContentSize();
    // Capping at 0 keeps the low bound from exceeding the high one, which std::clamp requires.
    return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clamped(Vec2 p) const {
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::jumpToTop() { stopMotion(), inner_->setPositionY(minOffset().y); }
void ScrollView::jumpToBottom() { stopMotion(), inner_->setPositionY(0); }
void ScrollView::jumpToLeft() { stopMotion(), inner_->setPositionX(0); }
void ScrollView::jumpToRight() { stopMotion(), inner_->setPositionX(minOffset().x); }

bool ScrollView::isScrolling() const { return dragging_ || moving_; }

Rect ScrollView::getClipRectWorld() const {
    return getNodeToWorldTransform().apply(Rect(Vec2(), Node::getContentSize()));
}

bool ScrollView::clipRect(Rect& worldRect) const {
    worldRect = getClipRectWorld();
    return true;
}

// --- children --------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZ, int tag) { inner_->addChild(child, localZ, tag); }
const std::vector<Node*>& ScrollView::getChildren() const { return inner_->getChildren(); }
std::size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }
Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
void ScrollView::removeChild(Node* child, bool cleanup) { inner_->removeChild(child, cleanup); }
void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

// --- touches ---------------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* t) {
    // Must come before the tracking_ test, or a stale touch would make the view refuse this one.
    dropMissedTouch(t);
    if (!isEnabled() || !isTouchEnabled() || tracking_ || ModalLayer::blocks(this) || !hitTest(t->getLocation()))
        return false;
    startTracking(t);
    return true;
}

void ScrollView::onTouchMoved(Touch* t) { childTouchMoved(t); }
void ScrollView::onTouchEnded(Touch* t) { childTouchEnded(t); }
void ScrollView::onTouchCancelled(Touch* t) { childTouchCancelled(t); }

void ScrollView::childTouchBegan(Touch* t) {
    dropMissedTouch(t);
    // Unlike onTouchBegan, this makes no modal or hit test of its own.
    if (!isEnabled() || !isTouchEnabled() || tracking_) return;
    startTracking(t);
}

void ScrollView::childTouchMoved(Touch* t) {
    if (tracking_ && t->getId() == touchId_) follow(t);
}

void ScrollView::childTouchEnded(Touch* t) {
    if (tracking_ && t->getId() == touchId_) release();
}

void ScrollView::childTouchCancelled(Touch* t) {
    if (tracking_ && t->getId() == touchId_) release();
}

// A tracked touch whose end never came (the view was off the scene then) is over once the same
// finger is down anew or that finger is gone.
void ScrollView::dropMissedTouch(Touch* t) {
    if (tracking_ && (t->getId() == touchId_ || !EventDispatcher::get().isTouchActive(touchId_)))
        tracking_ = dragging_ = false;
}

// --- the mouse wheel -------------------------------------------------------------------------------

bool ScrollView::onWheel(Vec2 at, Vec2 notches) {
    if (!isEnabled() || !isTouchEnabled() || tracking_ || direction_ == Direction::None || ModalLayer::blocks(this) ||
        !hitTest(at))
        return false;
    // A notch down drags the content up, a notch right drags it left; a sideways-only view reads
    // a notch down as one to the right.
    Vec2 drag{-notches.x * kWheelStep, -notches.y * kWheelStep};
    if (!vertical() && notches.x == 0) drag.x = notches.y * kWheelStep;
    // Subtracting two converted points cancels the translation and leaves the drag in view units,
    // with scale and rotation accounted for.
    Vec2 d = convertToNodeSpace(at + drag) - convertToNodeSpace(at);
    if (!horizontal()) d.x = 0;
    if (!vertical()) d.y = 0;
    stopMotion();
    inner_->setPosition(clamped(inner_->getPosition() + d));
    return true;
}

void ScrollView::startTracking(Touch* t) {
    stopMotion();
    tracking_ = true;
    dragging_ = false;
    touchId_ = t->getId();
    velocity_ = {};
}

bool ScrollView::follow(Touch* t) {
    Vec2 from = t->getPreviousLocation();
    if (!dragging_) {
        // Exactly 10 points still counts as a tap; a direction of None never becomes a drag.
        if (direction_ == Direction::None || t->getLocation().distance(t->getStartLocation()) <= kDragThreshold)
            return false;
        dragging_ = true;
        from = t->getStartLocation();  // the content catches up with the finger
    }
    Vec2 d = convertToNodeSpace(t->getLocation()) - convertToNodeSpace(from);
    if (!horizontal()) d.x = 0;
    if (!vertical()) d.y = 0;
    Vec2 p = inner_->getPosition();
    Vec2 lo = minOffset();
    auto moveAxis = [&](float pos, float delta, float low) {
        // Judged on the position before the move: with bounce, a step that crosses the edge counts
        // in full and the next is halved, so 2 moved by 10 becomes 7.
        bool outside = pos < low || pos > 0;
        return bounce_ ? pos + (outside ? delta * 0.5f : delta) : std::clamp(pos + delta, low, 0.0f);
    };
    inner_->setPosition(moveAxis(p.x, d.x, lo.x), moveAxis(p.y, d.y, lo.y));
    float dt = Director::get().getAnimationInterval();
    // Smooths jitter by weighting the newest move at 70 %: from rest, 10 units at an interval of
    // 1/60 s give 600 * 0.7 = 420.
    velocity_ = velocity_ * 0.3f + (d / dt) * 0.7f;
    return true;
}

void ScrollView::release() {
    tracking_ = false;
    touchId_ = -1;
    if (!dragging_) return;
    dragging_ = false;
    // The step is still scheduled with zero velocity, because a container pulled past its edge has
    // to spring back.
    if (!inertia_) velocity_ = {};
    moving_ = true;
    schedule(kStepKey, [this](float dt) { step(dt); });
}

void ScrollView::stopMotion() {
    moving_ = false;
    velocity_ = {};
    unschedule(kStepKey);
}

void ScrollView::step(float dt) {
    Vec2 p = inner_->getPosition() + velocity_ * dt;
    Vec2 lo = minOffset();
    // Exponentials of dt make the slowdown independent of frame rate; at 1/60 s the factors are
    // about 0.95 and 0.79.
    float decay = portable::exp(-kInertiaDecay * dt), spring = portable::exp(-kSpringRate * dt);
    auto settleAxis = [&](float& pos, float& v, float low) {
        v *= decay;
        if (pos >= low && pos <= 0) return;
        float edge = std::clamp(pos, low, 0.0f);
        if (!bounce_) {
            pos = edge, v = 0;
            return;
        }
        v *= spring;
        pos = edge + (pos - edge) * spring;
        // The spring only approaches the edge, so this snap lets the in-bounds test below succeed
        // and end the motion.
        if (std::fabs(pos - edge) < 0.5f) pos = edge, v = 0;
    };
    settleAxis(p.x, velocity_.x, lo.x);
    settleAxis(p.y, velocity_.y, lo.y);
    inner_->setPosition(p);
    if (velocity_.length() < kSettledSpeed && clamped(p) == p) stopMotion();
}

}  // namespace eng

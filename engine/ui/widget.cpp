/*
 * Turns touches into highlight changes and a click. The constructor registers a listener that
 * calls the onTouch methods, which subclasses may override. While a touch lasts, the nearest
 * scroll view above gets the events too, and once it reports a drag, scrolledAway_ bars the click
 * and the highlight until the touch ends or is cancelled.
 */
#include "engine/ui/widget.h"

#include "engine/input/event_dispatcher.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/modal.h"
#include "engine/ui/scroll_view.h"

namespace eng {

// Cascading, so fading or tinting a control fades or tints its images.
Widget::Widget() : listener_(OneByOneTouchListener::create()) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    if (!on) setHighlighted(false);
}

void Widget::setHighlighted(bool on) {
    // An unchanged state returns early, so onPressStateChanged() runs on real changes only.
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

bool Widget::hitTest(Vec2 world) const {
    return isShownInTree(this) && hitsContent(this, world) && insideClips(this, world);
}

ScrollView* Widget::enclosingScrollView() const {
    for (Node* a = getParent(); a; a = a->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(a)) return sv;
    return nullptr;
}

bool Widget::onTouchBegan(Touch* t) {
    if (!enabled_ || !touchEnabled_ || ModalLayer::blocks(this) || !hitTest(t->getLocation())) return false;
    scrolledAway_ = false;
    setHighlighted(true);
    if (ScrollView* sv = enclosingScrollView()) sv->childTouchBegan(t);
    return true;
}

void Widget::onTouchMoved(Touch* t) {
    if (ScrollView* sv = enclosingScrollView()) {
        // The view sees the move first, so a drag that starts with this very event already counts.
        sv->childTouchMoved(t);
        if (sv->isDragging()) scrolledAway_ = true;
    }
    setHighlighted(!scrolledAway_ && enabled_ && hitTest(t->getLocation()));
}

void Widget::onTouchEnded(Touch* t) {
    if (ScrollView* sv = enclosingScrollView()) sv->childTouchEnded(t);
    // Decided before the flag it reads is cleared below.
    bool fire = !scrolledAway_ && enabled_ && hitTest(t->getLocation());
    setHighlighted(false);
    scrolledAway_ = false;
    if (fire && click_) {
        // The callback may remove this control or set another click callback, so a reference to
        // the node and a copy of the function are held until it returns.
        Ptr<Node> hold(this);
        ClickCallback cb = click_;
        cb(this);
    }
}

void Widget::onTouchCancelled(Touch* t) {
    if (ScrollView* sv = enclosingScrollView()) sv->childTouchCancelled(t);
    setHighlighted(false);
    scrolledAway_ = false;
}

}  // namespace eng

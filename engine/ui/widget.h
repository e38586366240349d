#pragma once
// Base of the touchable controls (image buttons, scroll views): a swallowing one-by-one listener of
// its own, an enabled switch, a touch switch, and a hit test in the control's own space that a
// hidden ancestor or a scroll view's edge cuts off.
//
// A control inside a scroll view hands its touch to the view as well: once the finger has moved
// past a small distance the view scrolls and the control lets go without firing.
#include <functional>

#include "engine/input/event_listener.h"
#include "engine/node/node.h"

namespace eng {

class ScrollView;

class Widget : public Node {
public:
    using ClickCallback = std::function<void(Node* sender)>;

    Widget();
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on) { listener_->setSwallowTouches(on); }
    bool isSwallowTouches() const { return listener_->isSwallowTouches(); }
    // Fires on a release inside the control that began on it, unless a scroll took the touch.
    void addClickEventListener(ClickCallback cb) { click_ = std::move(cb); }
    bool isHighlighted() const { return highlighted_; }
    // Shown, inside its content rect and inside every scroll view around it.
    virtual bool hitTest(Vec2 world) const;
    OneByOneTouchListener* getTouchListener() const { return listener_.get(); }

protected:
    virtual bool onTouchBegan(Touch* t);
    virtual void onTouchMoved(Touch* t);
    virtual void onTouchEnded(Touch* t);
    virtual void onTouchCancelled(Touch* t);
    virtual void onPressStateChanged() {}
    void setHighlighted(bool on);

private:
    ScrollView* enclosingScrollView() const;

    Ptr<OneByOneTouchListener> listener_;
    ClickCallback click_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    bool scrolledAway_ = false;  // the enclosing view took this touch for a scroll
};

}  // namespace eng

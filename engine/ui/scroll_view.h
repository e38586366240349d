#pragma once
// A scrolling view: a window of `content size` (the view size, in the units of the view's parent,
// anchored at its bottom-left corner) onto an inner container that can be larger. Children added to
// the view go into the inner container. Drawing and touches are clipped to the view: the renderer
// reads clipRect(), the controls inside test getClipRectWorld() before they take a touch.
//
// A touch that begins inside the view is swallowed by it, or by the control inside that it begins
// on; once the finger has moved past kDragThreshold the view scrolls and no control inside fires.
#include <vector>

#include "engine/ui/widget.h"

namespace eng {

class ScrollView : public Widget {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    static constexpr float kDragThreshold = 10;  // world points a finger may wander and still tap

    static ScrollView* create();
    ScrollView();

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The view size; the inner container is kept at least as large.
    void setContentSize(Size s) override;
    // Smaller than the view grows to the view. Shows the start (left) and the top afterwards.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    // The container's position in the view (0 or less on each axis when it is in bounds).
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 p);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    // With bounce the container follows the finger past its ends (at half speed) and springs back.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    // No scroll bar is ever drawn; the switch is kept for the scenes that turn it off.
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    bool isDragging() const { return dragging_; }
    bool isScrolling() const;

    // The view's rect in world space (axis-aligned box of the transformed view).
    Rect getClipRectWorld() const;
    // For the renderer: everything under the view is clipped to this world rect.
    bool clipRect(Rect& worldRect) const override;

    // --- children live in the inner container ---------------------------------------------------
    using Node::addChild;
    void addChild(Node* child, int localZ, int tag) override;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);

    // --- touches handed on by a control inside -------------------------------------------------
    void childTouchBegan(Touch* t);
    void childTouchMoved(Touch* t);
    void childTouchEnded(Touch* t);
    void childTouchCancelled(Touch* t);

    // The mouse wheel over the view scrolls it by kWheelStep world points a notch, as a drag
    // would (a view that scrolls only sideways takes the common up-and-down wheel too).
    static constexpr float kWheelStep = 60;
    bool onWheel(Vec2 at, Vec2 notches);

protected:
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;

private:
    bool follow(Touch* t);
    void startTracking(Touch* t);
    void dropMissedTouch(Touch* t);
    void release();
    void step(float dt);
    void stopMotion();
    Vec2 minOffset() const;  // the lowest container position on each axis (max is 0)
    Vec2 clamped(Vec2 p) const;
    bool horizontal() const { return direction_ == Direction::Horizontal || direction_ == Direction::Both; }
    bool vertical() const { return direction_ == Direction::Vertical || direction_ == Direction::Both; }

    Node* inner_;  // child of the view
    Size requested_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true;
    int touchId_ = -1;
    bool tracking_ = false, dragging_ = false, moving_ = false;
    Vec2 velocity_;  // view units per second
};

}  // namespace eng

#pragma once
// The scene graph: every thing on screen is a Node in a tree under the running Scene.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"

namespace eng {

class Action;
class DrawContext;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;

    // --- tree ---------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    // The one overload that does the work; a container that keeps its children elsewhere (a scroll
    // view's inner container) overrides it.
    virtual void addChild(Node* child, int localZ, int tag);
    Node* getParent() const { return parent_; }
    // Children in draw order: local z, then order of adding.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (tests and tools).
    Node* findByName(const std::string& name);
    void forEachDescendant(const std::function<void(Node*)>& fn);
    std::size_t countDescendants() const;
    // cleanup stops the actions and timers of the removed subtree; removal is safe from inside the
    // node's own call-backs (they hold a reference until they return).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    bool isAncestorOf(const Node* n) const;

    // --- properties ---------------------------------------------------------------------------
    // Inline: every moving action calls it every frame.
    void setPosition(Vec2 p) { position_ = p, transformDirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    void setScale(float s) { setScaleX(s), setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx), setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, positive clockwise.
    void setRotation(float deg);
    float getRotation() const { return rotation_; }
    void setSkewX(float deg);
    void setSkewY(float deg);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    // A hidden node hides its whole subtree.
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // The node's own opacity, read back exactly; children follow only with cascading on.
    virtual void setOpacity(int o);
    int getOpacity() const { return opacity_; }
    int getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    // Negative draws before the parent; equal z keeps the order of adding. Changing it moves the
    // node behind its new equals, as adding it again would.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Draw key over the whole scene: higher draws later, ties keep tree order.
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    // Free slot for the game's own per-node data.
    void setUserData(void* p) { userData_ = p; }
    void* getUserData() const { return userData_; }

    // --- space ------------------------------------------------------------------------------
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    // Axis-aligned box of the transformed content rect in the parent's space (hidden nodes too).
    virtual Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;

    // --- life ----------------------------------------------------------------------------------
    // True while the node is in the running scene; only then do its timers and actions run.
    bool isRunning() const { return running_; }
    // Seconds of the scheduler's clock this node has spent not running, up to `now`.
    double pausedTime(double now) const { return pausedTotal_ + (running_ ? 0 : now - pausedSince_); }
    virtual void onEnter();
    virtual void onExit();
    // Stops every action and timer of the node and its subtree.
    virtual void cleanup();

    // --- actions -------------------------------------------------------------------------------
    Action* runAction(Action* a);
    void stopAllActions();
    void stopAction(Action* a);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    int getNumberOfRunningActions() const;

    // --- timers --------------------------------------------------------------------------------
    // A timer is identified by its key; scheduling a key that is already scheduled changes nothing.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    using TimerFn = std::function<void(float)>;
    void schedule(const std::string& key, TimerFn fn, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(const std::string& key, TimerFn fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float) {}

    // Member-function forms: schedule(&Bath::checkSchedule, 0.1f) keys the timer by the method.
    template <class T>
    void schedule(void (T::*m)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule(
            methodKey(m), [self, m](float dt) { (self->*m)(dt); }, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*m)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce(
            methodKey(m), [self, m](float dt) { (self->*m)(dt); }, delay);
    }
    template <class T>
    void unschedule(void (T::*m)(float)) {
        unschedule(methodKey(m));
    }
    template <class T>
    bool isScheduled(void (T::*m)(float)) const {
        return isScheduled(methodKey(m));
    }
    template <class M>
    static std::string methodKey(M m) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&m);
        std::string key = "#m:";
        for (std::size_t i = 0; i < sizeof m; ++i)
            key += static_cast<char>('a' + (bytes[i] & 15)), key += static_cast<char>('a' + (bytes[i] >> 4));
        return key + typeid(M).name();
    }

    // --- drawing --------------------------------------------------------------------------------
    // Emits this node's own quads; the renderer walks the tree and orders them.
    virtual void draw(DrawContext&, const Affine& /*world*/) {}
    // A node that clips what its subtree draws (a scroll view) sets the world rect and says true;
    // the renderer intersects it with any clip around it.
    virtual bool clipRect(Rect& /*worldRect*/) const { return false; }

    static long liveNodes();

private:
    friend class Scheduler;
    friend class ActionManager;
    friend class Action;
    friend class EventDispatcher;
    void sortChildren() const;
    void markTransformDirty();
    void setParent(Node* p) { parent_ = p; }
    void detachChild(std::size_t index, bool cleanup);

    // What the timers and actions of every node touch each frame, together at the front.
    bool running_ = false;
    mutable bool transformDirty_ = true;
    // Stopping everything on a node bumps its epoch instead of searching the global lists, so
    // removing a large subtree costs the same as removing one node; stale entries are swept later.
    unsigned timerEpoch_ = 0;
    unsigned actionEpoch_ = 0;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    unsigned arrival_ = 0;

    Vec2 anchor_;
    Size size_;
    float skewX_ = 0, skewY_ = 0;
    mutable Affine transform_;
    bool visible_ = true;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    int opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;
    void* userData_ = nullptr;
    double pausedSince_;  // when it last stopped running, on the scheduler's clock
    double pausedTotal_ = 0;
    int timerCount_ = 0;
    int actionCount_ = 0;
    int listenerCount_ = 0;  // input listeners registered on this node; they go when it is cleaned up
};

class Scene : public Node {
public:
    static Scene* create();
    // A new scene holding `layer` (a screen's usual factory); a failed layer gives an empty scene.
    static Scene* createWith(Node* layer);
    Scene();
};

// A full-screen node; every screen and pop-up of the game is one.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    virtual bool init() { return true; }
};

// Typical factory for game classes: make, init, and hand back null if init failed.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* t = make<T>(std::forward<Args>(args)...);
    return t->init() ? t : nullptr;
}

}  // namespace eng

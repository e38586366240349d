#pragma once
// Timed changes of a node. Each action advances by the frame's delta and reports the time it did
// not use, so the next step of a sequence starts with it: two 0.2 s moves end at 0.4 s exactly.
// Actions are used once: build a new one for every run.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"

namespace eng {

class Node;
class IntervalAction;

class Action : public Ref {
public:
    // Called when the action begins on its target: captures start values.
    virtual void start(Node* target);
    // Advances by dt; returns the part of dt left over once the action has finished.
    virtual float advance(float dt) = 0;
    virtual float getDuration() const { return 0; }
    // Stopped from outside (stopAllActions, the node's removal): nothing more of it runs, not even
    // the rest of a sequence whose call-back stopped it.
    virtual void stop() { done_ = true; }
    bool isDone() const { return done_; }
    // True once everything on the target was stopped (stopAllActions, the node's removal) after
    // this action began: composite actions test it between steps.
    bool stoppedFromOutside() const;
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    // The one timed action that advancing this one comes down to until that one ends (a
    // sequence's current step, what a repeat repeats), so the action manager can step it
    // directly; null when it is more than one (side by side) or nothing timed.
    virtual IntervalAction* runningLeaf() { return nullptr; }

protected:
    friend class ActionManager;
    Node* target_ = nullptr;
    unsigned epoch_ = 0;
    bool done_ = false;
    int tag_ = -1;
    int entries_ = 0;  // runs of it in the action manager (one, unless it was run twice)
};

// An action that happens at once, taking no time.
class InstantAction : public Action {
public:
    float advance(float dt) override;

protected:
    virtual void fire() = 0;
};

// The running state of one timed step, kept by the action manager while it steps the step
// directly (see runningLeaf), so that a frame that ends no step reads one record per action and
// no action object. The slots mean what the lending kind says; apply moves the target from them,
// and a kind that gives none is moved by its own update.
struct LentStep {
    double elapsed = 0;
    double duration = 0;
    double perSecond = 0;  // 1 / duration
    void (*apply)(Node* target, LentStep& step, float t) = nullptr;
    Vec2 a, b, c;
};

// An action spread over a duration; subclasses map progress t in [0, 1] to the target.
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float advance(float dt) override;
    float getDuration() const override { return duration_; }
    virtual void update(float t) = 0;
    IntervalAction* runningLeaf() override { return done_ ? nullptr : this; }
    // Hands the running state to the action manager, which then steps it until the step ends;
    // takeBack returns it before the action itself advances or starts again.
    void lend(LentStep& step);
    void takeBack(const LentStep& step);
    // Frame deltas are float sums of 1/60; this lets an action that is due within rounding
    // finish in this frame instead of the next.
    static constexpr double kDueEpsilon = 1e-4;

protected:
    // A kind that can be moved without its object puts its state in the slots and sets apply.
    virtual void lendState(LentStep&) {}
    // What of it apply changes.
    virtual void takeBackState(const LentStep&) {}
    float duration_;
    double elapsed_ = 0;
};

// --- movement --------------------------------------------------------------------------------
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float d, Vec2 to);
    MoveTo(float d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node* t) override;
    void update(float t) override;

protected:
    void lendState(LentStep& s) override;
    Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float d, Vec2 by);
    MoveBy(float d, Vec2 by) : IntervalAction(d), by_(by) {}
    void start(Node* t) override;
    void update(float t) override;

protected:
    void lendState(LentStep& s) override;
    void takeBackState(const LentStep& s) override;

private:
    Vec2 from_, by_, previous_;
};

class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float d, Vec2 by, float height, int jumps);
    JumpBy(float d, Vec2 by, float h, int jumps) : IntervalAction(d), by_(by), height_(h), jumps_(jumps) {}
    void start(Node* t) override;
    void update(float t) override;

protected:
    Vec2 from_, by_, previous_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, Vec2 to, float height, int jumps);
    JumpTo(float d, Vec2 to, float h, int jumps) : JumpBy(d, Vec2(), h, jumps), to_(to) {}
    void start(Node* t) override;

private:
    Vec2 to_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override;
    void update(float t) override;

protected:
    void lendState(LentStep& s) override;
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float s);
    static ScaleBy* create(float d, float sx, float sy);
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    void start(Node* t) override;

private:
    float byX_, byY_;
};

class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float d, float deg);
    RotateTo(float d, float deg) : IntervalAction(d), to_(deg) {}
    void start(Node* t) override;
    void update(float t) override;

protected:
    void lendState(LentStep& s) override;

private:
    float from_ = 0, diff_ = 0, to_;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float d, float deg);
    RotateBy(float d, float deg) : IntervalAction(d), by_(deg) {}
    void start(Node* t) override;
    void update(float t) override;

private:
    float from_ = 0, by_;
};

// --- looks -----------------------------------------------------------------------------------
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float d, int opacity);
    FadeTo(float d, int o) : IntervalAction(d), to_(o) {}
    void start(Node* t) override;
    void update(float t) override;

protected:
    void lendState(LentStep& s) override;

private:
    int from_ = 255, to_;
};

struct FadeIn {
    static FadeTo* create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static FadeTo* create(float d) { return FadeTo::create(d, 0); }
};

class TintTo : public IntervalAction {
public:
    static TintTo* create(float d, Color3B c);
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b) { return create(d, Color3B{r, g, b}); }
    TintTo(float d, Color3B c) : IntervalAction(d), to_(c) {}
    void start(Node* t) override;
    void update(float t) override;

private:
    Color3B from_, to_;
};

class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float d);
    explicit DelayTime(float d) : IntervalAction(d) {}
    void update(float) override {}

protected:
    void lendState(LentStep& s) override;
};

// --- instant ---------------------------------------------------------------------------------
class Show : public InstantAction {
public:
    static Show* create();

protected:
    void fire() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();

protected:
    void fire() override;
};

class Place : public InstantAction {
public:
    static Place* create(Vec2 p);
    explicit Place(Vec2 p) : p_(p) {}

protected:
    void fire() override;

private:
    Vec2 p_;
};

class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void fire() override;

private:
    std::function<void()> fn_;
};

// Removes the target from its parent (and stops everything on it).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();

protected:
    void fire() override;
};

// --- composition -----------------------------------------------------------------------------
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> steps);
    static Sequence* create(const std::vector<Action*>& steps);
    template <class... A>
    static Sequence* create(Action* first, A*... rest) {
        return create({first, rest...});
    }
    ~Sequence() override;
    void start(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    float getDuration() const override;
    IntervalAction* runningLeaf() override;

private:
    std::vector<Action*> steps_;
    std::size_t current_ = 0;
};

// Runs its actions side by side; lasts as long as the longest.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> parts);
    template <class... A>
    static Spawn* create(Action* first, A*... rest) {
        return create({first, rest...});
    }
    ~Spawn() override;
    void start(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    float getDuration() const override;

private:
    std::vector<Action*> parts_;
};

class Repeat : public Action {
public:
    static Repeat* create(Action* inner, unsigned times);
    ~Repeat() override;
    void start(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    float getDuration() const override { return inner_->getDuration() * times_; }
    IntervalAction* runningLeaf() override { return done_ ? nullptr : inner_->runningLeaf(); }

private:
    Action* inner_ = nullptr;
    unsigned times_ = 1, count_ = 0;
    bool instant_ = false;
};

// Never finishes; an inner action that takes no time runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* inner);
    ~RepeatForever() override;
    void start(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    IntervalAction* runningLeaf() override { return done_ ? nullptr : inner_->runningLeaf(); }

private:
    Action* inner_ = nullptr;
    bool instant_ = false;
};

// --- easing ----------------------------------------------------------------------------------
namespace ease {
float bounceOut(float t);
float backIn(float t);
float backOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float elasticOut(float t);
}  // namespace ease

// Runs an interval action under a time curve.
class Ease : public IntervalAction {
public:
    static Ease* create(IntervalAction* inner, std::function<float(float)> curve);
    ~Ease() override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Ease(IntervalAction* inner, std::function<float(float)> curve);
    IntervalAction* inner_;
    std::function<float(float)> curve_;
};

struct EaseBounceOut {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::bounceOut); }
};
struct EaseBackIn {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::backIn); }
};
struct EaseBackOut {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::backOut); }
};
struct EaseSineIn {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::sineIn); }
};
struct EaseSineOut {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::sineOut); }
};
struct EaseSineInOut {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::sineInOut); }
};
struct EaseIn {
    static Ease* create(IntervalAction* a, float rate);
};
struct EaseOut {
    static Ease* create(IntervalAction* a, float rate);
};
struct EaseInOut {
    static Ease* create(IntervalAction* a, float rate);
};
struct EaseElasticOut {
    static Ease* create(IntervalAction* a) { return Ease::create(a, ease::elasticOut); }
};

}  // namespace eng

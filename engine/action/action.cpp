/*
 * Changes nodes over time or at once, and combines such actions into chains, groups, repeats and
 * eased curves. start binds an action to its target and resets its progress; advance then takes a
 * slice of time and returns the part it did not use, so a composite can spend the rest in the same
 * frame. Interval actions turn elapsed time into a fraction for update. Some can also lend their
 * state to a LentStep and take it back, with the same helpers doing the work either way.
 * Composites retain their children and release them when destroyed.
 */
#include "engine/action/action.h"

#include <algorithm>
#include <cmath>

#include "engine/math/portable_math.h"
#include "engine/node/node.h"

namespace eng {
namespace {
// Takes a reference for a composite to hold; the composite's destructor gives it back. Null passes
// through.
Action* keep(Action* a) {
    if (a) a->retain();
    return a;
}
// Rounds to the nearest whole number: 0 to 255 at t = 0.5 is 127.5 and gives 128. A plain cast
// would cut it to 127.
int lerpInt(int a, int b, float t) { return static_cast<int>(std::lround(a + (b - a) * t)); }
// The bytes widen to int first, so a falling channel gets a proper negative difference.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(lerpInt(a, b, t)); }

// What the kinds that can be lent do to their target, the same from their own fields or from the
// action manager's slots.
void moveTo(Node* n, Vec2 from, Vec2 to, float t) { n->setPosition(t >= 1 ? to : Vec2::lerp(from, to, t)); }
// Relative moves stack: whatever else moved the node since the last frame is kept, so two MoveBy
// in a Spawn add up.
void moveBy(Node* n, Vec2& from, Vec2 by, Vec2& previous, float t) {
    // What others did to the node since the last call shifts the starting point. With from 0, by
    // 100 and t = 0.5 the node is put at 50; if something pushes it to 60, from becomes 10 and t =
    // 0.6 puts it at 70.
    from += n->getPosition() - previous;
    previous = from + by * t;
    n->setPosition(previous);
}
// At the end the target value is set as it is, because from + (to - from) * t can miss it by a
// rounding error.
void scaleTo(Node* n, Vec2 from, Vec2 to, float t) {
    n->setScaleX(t >= 1 ? to.x : from.x + (to.x - from.x) * t);
    n->setScaleY(t >= 1 ? to.y : from.y + (to.y - from.y) * t);
}
void rotateTo(Node* n, float from, float diff, float to, float t) { n->setRotation(t >= 1 ? to : from + diff * t); }
void fadeTo(Node* n, int from, int to, float t) { n->setOpacity(lerpInt(from, to, std::min(t, 1.0f))); }
}  // namespace

// Notes the target's actionEpoch_, against which stoppedFromOutside compares later. Clearing done_
// lets the same action run again, which the repeats rely on. The target is not retained here.
void Action::start(Node* target) {
    target_ = target;
    epoch_ = target ? target->actionEpoch_ : 0;
    done_ = false;
}

// True once the target's epoch has moved on from the one noted in start. Composites ask this after
// a child has run, because the child may have run any code.
bool Action::stoppedFromOutside() const { return target_ && target_->actionEpoch_ != epoch_; }

// Takes no time, so all of dt goes back to the caller. done_ is set before fire(), so code called
// from there already finds the action finished.
float InstantAction::advance(float dt) {
    if (done_) return dt;
    done_ = true;
    fire();
    return dt;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// Copies the timing and the kind's own state into the step. `apply` is cleared first, so a kind
// whose lendState sets no function leaves null there and not a leftover from earlier use.
void IntervalAction::lend(LentStep& step) {
    step.elapsed = elapsed_;
    step.duration = duration_;
    // Zero for an action without duration, which avoids a division by zero.
    step.perSecond = duration_ > 0 ? 1.0 / duration_ : 0;
    step.apply = nullptr;
    lendState(step);
}

// The counterpart of lend: brings back the time that passed in the step and whatever state the
// kind changes as it runs.
void IntervalAction::takeBack(const LentStep& step) {
    elapsed_ = step.elapsed;
    takeBackState(step);
}

float IntervalAction::advance(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A time within kDueEpsilon of the end counts as the end, so rounding in the sum does not cost
    // another frame. A zero duration also ends here, before the division below.
    if (elapsed_ + kDueEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        // Duration 1 with 0.9 elapsed and dt = 0.25 gives back 0.15. The max covers an end reached
        // through the epsilon, where the difference is slightly negative.
        return static_cast<float>(std::max(0.0, elapsed_ - duration_));
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

// --- movement --------------------------------------------------------------------------------
MoveTo* MoveTo::create(float d, Vec2 to) { return make<MoveTo>(d, to); }
// The position is read at start and not at creation, so a move inside a Sequence sets out from
// where the step before it left the node.
void MoveTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->getPosition();
}
void MoveTo::update(float t) { moveTo(target_, from_, to_, t); }
void MoveTo::lendState(LentStep& s) {
    s.a = from_, s.b = to_;
    s.apply = [](Node* n, LentStep& s, float t) { moveTo(n, s.a, s.b, t); };
}

MoveBy* MoveBy::create(float d, Vec2 by) { return make<MoveBy>(d, by); }
void MoveBy::start(Node* t) {
    IntervalAction::start(t);
    from_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) { moveBy(target_, from_, by_, previous_, t); }
// The function changes s.a and s.c in place through references, so the slots hold the current
// values while the action is lent.
void MoveBy::lendState(LentStep& s) {
    s.a = from_, s.b = by_, s.c = previous_;
    s.apply = [](Node* n, LentStep& s, float t) { moveBy(n, s.a, s.b, s.c, t); };
}
// Only these two change during a move; by_ is still the action's own.
void MoveBy::takeBackState(const LentStep& s) { from_ = s.a, previous_ = s.c; }

JumpBy* JumpBy::create(float d, Vec2 by, float h, int jumps) { return make<JumpBy>(d, by, h, jumps); }
void JumpBy::start(Node* t) {
    IntervalAction::start(t);
    from_ = previous_ = t->getPosition();
}
void JumpBy::update(float t) {
    // The same correction as in moveBy, so a jump also adds up with other movement.
    from_ += target_->getPosition() - previous_;
    // The fraction within the current jump. With 2 jumps, t = 0.25 gives 0.5, and 4 * 0.5 * 0.5 =
    // 1 puts the node at full height. From t = 1 on it is 0, so the node lands.
    float frac = t >= 1 ? 0 : std::fmod(t * static_cast<float>(jumps_), 1.0f);
    previous_ = from_ + by_ * t + Vec2(0, height_ * 4 * frac * (1 - frac));
    target_->setPosition(previous_);
}

JumpTo* JumpTo::create(float d, Vec2 to, float h, int jumps) { return make<JumpTo>(d, to, h, jumps); }
void JumpTo::start(Node* t) {
    JumpBy::start(t);
    // Needs from_, so it comes after JumpBy::start. It is worked out anew at each start: a
    // repeated JumpTo that begins at its goal hops on the spot.
    by_ = to_ - from_;
}

ScaleTo* ScaleTo::create(float d, float s) { return make<ScaleTo>(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy); }
void ScaleTo::start(Node* t) {
    IntervalAction::start(t);
    fromX_ = t->getScaleX();
    fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) { scaleTo(target_, {fromX_, fromY_}, {toX_, toY_}, t); }
void ScaleTo::lendState(LentStep& s) {
    s.a = {fromX_, fromY_}, s.b = {toX_, toY_};
    s.apply = [](Node* n, LentStep& s, float t) { scaleTo(n, s.a, s.b, t); };
}

ScaleBy* ScaleBy::create(float d, float s) { return make<ScaleBy>(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) { return make<ScaleBy>(d, sx, sy); }
// The goal is the current scale times the factor, taken afresh at each start. Repeating a factor
// of 2 from scale 1 therefore goes to 2, then 4.
void ScaleBy::start(Node* t) {
    ScaleTo::start(t);
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

RotateTo* RotateTo::create(float d, float deg) { return make<RotateTo>(d, deg); }
void RotateTo::start(Node* t) {
    IntervalAction::start(t);
    // Turn the short way round, as a hand would.
    from_ = std::fmod(t->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20: the node turns on through 360 and
    // not back through 180. Once finished, rotateTo sets to_ as given, so the rotation reads 10
    // and not 370.
    diff_ = std::fmod(to_, 360.0f) - from_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(float t) { rotateTo(target_, from_, diff_, to_, t); }
void RotateTo::lendState(LentStep& s) {
    // Two plain floats share one vector slot here; the function below unpacks them in the same
    // order.
    s.a = {from_, diff_}, s.b = {to_, 0};
    s.apply = [](Node* n, LentStep& s, float t) { rotateTo(n, s.a.x, s.a.y, s.b.x, t); };
}

RotateBy* RotateBy::create(float d, float deg) { return make<RotateBy>(d, deg); }
void RotateBy::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->getRotation();
}
// Set from the starting angle without wrapping, so 720 makes two full turns. Unlike MoveBy, it
// overwrites any rotation made by others meanwhile.
void RotateBy::update(float t) { target_->setRotation(from_ + by_ * t); }

// --- looks -----------------------------------------------------------------------------------
FadeTo* FadeTo::create(float d, int o) { return make<FadeTo>(d, o); }
void FadeTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) { fadeTo(target_, from_, to_, t); }
// Opacities are small whole numbers: floats hold them exactly.
void FadeTo::lendState(LentStep& s) {
    s.a = {static_cast<float>(from_), 0}, s.b = {static_cast<float>(to_), 0};
    s.apply = [](Node* n, LentStep& s, float t) { fadeTo(n, static_cast<int>(s.a.x), static_cast<int>(s.b.x), t); };
}

TintTo* TintTo::create(float d, Color3B c) { return make<TintTo>(d, c); }
void TintTo::start(Node* t) {
    IntervalAction::start(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    // An easing curve may pass 1, and a channel would then wrap: 0 to 255 at 1.2 is 306, which as
    // a byte is 50.
    t = std::min(t, 1.0f);
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

DelayTime* DelayTime::create(float d) { return make<DelayTime>(d); }
void DelayTime::lendState(LentStep& s) {
    // A delay has nothing to apply, but it still sets a function, so `apply` is not left null as
    // lend set it.
    s.apply = [](Node*, LentStep&, float) {};
}

// --- instant ---------------------------------------------------------------------------------
Show* Show::create() { return make<Show>(); }
void Show::fire() { target_->setVisible(true); }
Hide* Hide::create() { return make<Hide>(); }
void Hide::fire() { target_->setVisible(false); }
Place* Place::create(Vec2 p) { return make<Place>(p); }
void Place::fire() { target_->setPosition(p_); }
CallFunc* CallFunc::create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
void CallFunc::fire() {
    // Calling an empty std::function throws, so an action made without one does nothing.
    if (fn_) fn_();
}
RemoveSelf* RemoveSelf::create() { return make<RemoveSelf>(); }
void RemoveSelf::fire() { target_->removeFromParent(true); }

// --- composition -----------------------------------------------------------------------------
Sequence* Sequence::create(std::initializer_list<Action*> steps) { return create(std::vector<Action*>(steps)); }
// Null steps are left out, so a caller can pass an optional step without testing it.
Sequence* Sequence::create(const std::vector<Action*>& steps) {
    Sequence* s = make<Sequence>();
    for (Action* a : steps)
        if (a) s->steps_.push_back(keep(a));
    return s;
}
Sequence::~Sequence() {
    for (Action* a : steps_) a->release();
}
// Only the first step starts now. Each later one starts when its turn comes and so reads the node
// as it is then.
void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
}
// Passes unused time from step to step: two steps of 0.5 with dt = 0.7 finish the first and put
// 0.2 into the second. Members are read after a step has run, so the caller must keep the sequence
// alive throughout. An empty sequence finishes at once and returns all of dt.
float Sequence::advance(float dt) {
    if (done_) return dt;
    while (current_ < steps_.size()) {
        dt = steps_[current_]->advance(dt);
        if (!steps_[current_]->isDone()) return 0;
        // A step's call-back may have stopped this very sequence.
        if (done_ || stoppedFromOutside()) return 0;
        if (++current_ < steps_.size()) steps_[current_]->start(target_);
    }
    done_ = true;
    return dt;
}
void Sequence::stop() {
    Action::stop();
    for (Action* a : steps_) a->stop();
}
// Goes down through nested composites to the interval action now in progress; null when the
// sequence is finished or has no steps.
IntervalAction* Sequence::runningLeaf() {
    return done_ || current_ >= steps_.size() ? nullptr : steps_[current_]->runningLeaf();
}
float Sequence::getDuration() const {
    float d = 0;
    for (Action* a : steps_) d += a->getDuration();
    return d;
}

Spawn* Spawn::create(std::initializer_list<Action*> parts) {
    Spawn* s = make<Spawn>();
    for (Action* a : parts)
        if (a) s->parts_.push_back(keep(a));
    return s;
}
Spawn::~Spawn() {
    for (Action* a : parts_) a->release();
}
void Spawn::start(Node* target) {
    Action::start(target);
    for (Action* a : parts_) a->start(target);
}
// Each unfinished part gets the full dt, since they run side by side. The time left is the
// smallest remainder of those that end now: parts of 0.3 and 0.5 with dt = 0.6 leave 0.3 and 0.1,
// so 0.1 is returned.
float Spawn::advance(float dt) {
    if (done_) return dt;
    float left = dt;
    bool all = true;
    for (Action* a : parts_) {
        // A part that ended in an earlier frame must not lower or raise the remainder of this one.
        if (a->isDone()) continue;
        float l = a->advance(dt);
        if (stoppedFromOutside()) return 0;
        if (a->isDone()) left = std::min(left, l);
        else all = false;
    }
    if (!all) return 0;
    done_ = true;
    return left;
}
void Spawn::stop() {
    Action::stop();
    for (Action* a : parts_) a->stop();
}
float Spawn::getDuration() const {
    float d = 0;
    for (Action* a : parts_) d = std::max(d, a->getDuration());
    return d;
}

// The inner action must not be null: start asks it for its duration straight away.
Repeat* Repeat::create(Action* inner, unsigned times) {
    Repeat* r = make<Repeat>();
    r->inner_ = keep(inner);
    r->times_ = times;
    return r;
}
Repeat::~Repeat() {
    if (inner_) inner_->release();
}
void Repeat::start(Node* target) {
    Action::start(target);
    count_ = 0;
    instant_ = inner_->getDuration() <= 0;
    // With zero rounds the inner action is never started, so it leaves no mark on the node.
    if (times_ == 0) done_ = true;
    else inner_->start(target);
}
void Repeat::stop() {
    Action::stop();
    inner_->stop();
}
// Spends dt over as many rounds as it covers: an inner action of 0.5 with dt = 1.2 completes two
// rounds and puts 0.2 into the third.
float Repeat::advance(float dt) {
    if (done_) return dt;
    for (;;) {
        dt = inner_->advance(dt);
        if (!inner_->isDone() || done_ || stoppedFromOutside()) return 0;
        if (++count_ >= times_) {
            done_ = true;
            return dt;
        }
        // Restarted even when no time is left, so the next frame finds the inner action ready to
        // advance.
        inner_->start(target_);
        // A repeat of something that takes no time finishes all its rounds now; a timed one only
        // continues while time is left over.
        if (dt <= 0 && !instant_) return 0;
    }
}

RepeatForever* RepeatForever::create(Action* inner) {
    RepeatForever* r = make<RepeatForever>();
    r->inner_ = keep(inner);
    return r;
}
RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}
void RepeatForever::start(Node* target) {
    Action::start(target);
    instant_ = inner_->getDuration() <= 0;
    inner_->start(target);
}
void RepeatForever::stop() {
    Action::stop();
    inner_->stop();
}
// Never sets done_ itself, so a step placed after it in a Sequence does not get its turn by time
// alone. The guard limits one call to 1000 rounds, and time left beyond that is dropped.
float RepeatForever::advance(float dt) {
    if (done_) return dt;
    for (int guard = 0; guard < 1000; ++guard) {
        dt = inner_->advance(dt);
        if (!inner_->isDone() || done_ || stoppedFromOutside()) return 0;
        inner_->start(target_);
        // An inner action without duration runs once per frame; it uses up no time, so going on
        // would only spin until the guard.
        if (instant_ || dt <= 0) return 0;
    }
    return 0;
}

// --- easing ----------------------------------------------------------------------------------
namespace ease {
// Four parabolas joined at height 1. The factor 7.5625 is 2.75 squared, so the first reaches 1 at
// t = 1 / 2.75. Each later one moves t to the middle of its arc and dips less: to 0.75, 0.9375 and
// 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// Pulls back before it sets off: at t = 0.5 the result is about -0.088. It still ends at 1.
float backIn(float t) {
    const float k = 1.70158f;
    return t * t * ((k + 1) * t - k);
}
// backIn mirrored: it passes the goal, about 1.088 at t = 0.5, and settles back to 1.
float backOut(float t) {
    const float k = 1.70158f;
    t -= 1;
    return t * t * ((k + 1) * t + k) + 1;
}
float sineIn(float t) { return 1 - portable::cos(t * kPi / 2); }
float sineOut(float t) { return portable::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (portable::cos(kPi * t) - 1); }
float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
// Both halves give 0.5 at t = 0.5, so the curve has no step in the middle.
float quadInOut(float t) { return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1; }
float elasticOut(float t) {
    // The formula does not quite end on 1: at t = 1 it gives about 1.0005. The ends are therefore
    // returned as they are.
    if (t <= 0 || t >= 1) return t;
    const float period = 0.3f;
    return portable::pow(2.0f, -10 * t) * portable::sin((t - period / 4) * kPi * 2 / period) + 1;
}
}  // namespace ease

Ease::Ease(IntervalAction* inner, std::function<float(float)> curve)
    : IntervalAction(inner->getDuration()), inner_(inner), curve_(std::move(curve)) {
    inner_->retain();
}
// The new object goes to the autorelease pool, so whoever wants to hold it has to retain it, as
// the composites do through keep.
Ease* Ease::create(IntervalAction* inner, std::function<float(float)> curve) {
    Ease* e = new Ease(inner, std::move(curve));
    AutoreleasePool::add(e);
    return e;
}
Ease::~Ease() { inner_->release(); }
// The inner action is started so that it reads its starting state, but afterwards only its update
// is called. The time is counted by the Ease alone.
void Ease::start(Node* target) {
    IntervalAction::start(target);
    inner_->start(target);
}
void Ease::stop() {
    IntervalAction::stop();
    inner_->stop();
}
// The end is passed on as exactly 1, whatever the curve returns there, so the inner action lands
// on its goal.
void Ease::update(float t) { inner_->update(t >= 1 ? 1.0f : curve_(t)); }

Ease* EaseIn::create(IntervalAction* a, float rate) {
    return Ease::create(a, [rate](float t) { return portable::pow(t, rate); });
}
// The inverse power of EaseIn: with rate 2, t = 0.5 gives about 0.71 here and 0.25 there. The rate
// must not be zero.
Ease* EaseOut::create(IntervalAction* a, float rate) {
    return Ease::create(a, [rate](float t) { return portable::pow(t, 1 / rate); });
}
Ease* EaseInOut::create(IntervalAction* a, float rate) {
    return Ease::create(a, [rate](float t) {
        // Doubling t gives each half its own range of 0 to 1. With rate 2, t = 0.25 gives 0.125
        // and t = 0.75 gives 0.875.
        t *= 2;
        return t < 1 ? 0.5f * portable::pow(t, rate) : 1 - 0.5f * portable::pow(2 - t, rate);
    });
}

}  // namespace eng

#pragma once
// Frame animation: a sprite shows a list of separate images in turn, a fixed delay each.
//   sprite->runAction(RepeatForever::create(Animate::create(Animation::create(files, 0.5f))));
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/ref.h"

namespace eng {

class Texture;

class Animation : public Ref {
public:
    // Loads every frame now (through the texture cache); a missing one is reported and skipped.
    static Animation* create(const std::vector<std::string>& files, float delayPerFrame);
    // Files from a printf pattern with one %d, first..last: ("face%d.png", 1, 5).
    static Animation* createFromPattern(const std::string& pattern, int first, int last, float delayPerFrame);
    ~Animation() override;
    float getDelayPerUnit() const { return delay_; }
    std::size_t frameCount() const { return frames_.size(); }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    Texture* frame(std::size_t i) const { return frames_[i]; }

private:
    std::vector<Texture*> frames_;  // retained
    float delay_ = 0;
};

// Shows the frames once over the animation's duration; the last frame stays.
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    ~Animate() override;
    void start(Node* target) override;
    void update(float t) override;

private:
    Animation* animation_;
    int shown_ = -1;
};

}  // namespace eng

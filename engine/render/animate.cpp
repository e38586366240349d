/*
 * Loads image files into a retained list of textures and steps a sprite through them as an
 * action's progress runs from 0 to 1. The animation holds a reference on each texture and the
 * action holds one on the animation. The frame index comes from progress alone, and the sprite is
 * touched only when that index changes.
 */
#include "engine/render/animate.h"

#include <cmath>
#include <cstdio>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

Animation* Animation::create(const std::vector<std::string>& files, float delayPerFrame) {
    auto* a = make<Animation>();
    a->delay_ = delayPerFrame;
    // A skipped file shortens the animation: 5 files at 0.5 s with one missing last 2 s.
    for (const auto& f : files)
        if (Texture* t = TextureCache::get().addImage(f)) {
            t->retain();
            a->frames_.push_back(t);
        }
    return a;
}

Animation* Animation::createFromPattern(const std::string& pattern, int first, int last, float delayPerFrame) {
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i) {
        char buf[512];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        files.emplace_back(buf);
    }
    return create(files, delayPerFrame);
}

Animation::~Animation() {
    for (Texture* t : frames_) t->release();
}

Animate* Animate::create(Animation* animation) { return make<Animate>(animation); }

Animate::Animate(Animation* animation)
    : IntervalAction(animation ? animation->getDuration() : 0), animation_(animation) {
    if (animation_) animation_->retain();
}

Animate::~Animate() {
    if (animation_) animation_->release();
}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    // Forgets the last run's index, so that update(0) sets the first frame again.
    shown_ = -1;
    update(0);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->frameCount() == 0) return;
    std::size_t n = animation_->frameCount();
    // Frame k shows from k * delay on; t == 1 is the last frame, not one past it.
    auto k = static_cast<std::size_t>(std::floor(t * static_cast<float>(n) + 1e-4f));
    // With 4 frames, t = 0.5 shows frame 2, and t = 1 gives 4, clamped to 3.
    if (k >= n) k = n - 1;
    if (static_cast<int>(k) == shown_) return;
    shown_ = static_cast<int>(k);
    sprite->setTextureResetRect(animation_->frame(k));
}

}  // namespace eng

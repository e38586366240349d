/*
 * Draws a sub-rectangle of a sprite whose size follows a percentage. shownRange() turns
 * percentage, midpoint and change rate into a range per axis; the node rect and the texture rect
 * are both scaled from it, so image and position stay in step. draw() combines them with the tints
 * of the node and the sprite.
 */
#include "engine/ui/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite.h"

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = make<ProgressTimer>();
    p->setSprite(sprite);
    return p;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setSprite(Sprite* s) {
    if (s == sprite_) return;
    // Retained before the old sprite is released, in case that release would drop the last
    // reference to the new one.
    if (s) s->retain();
    if (sprite_) sprite_->release();
    sprite_ = s;
    setContentSize(s ? s->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)}; }
void ProgressTimer::setBarChangeRate(Vec2 r) { rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)}; }

void ProgressTimer::setPercentage(float p) {
    // std::clamp would let a NaN through, as its comparisons with NaN are all false.
    if (std::isnan(p)) {
        logError("progress timer: percentage is not a number; kept at %g", double(percentage_));
        return;
    }
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

void ProgressTimer::shownRange(float& x0, float& x1, float& y0, float& y1) const {
    float a = percentage_ / 100;
    auto axis = [a](float mid, float rate, float& lo, float& hi) {
        // At 25 percent with midpoint 0.5, rate 1 gives f = 0.25 and the range 0.375 to 0.625;
        // rate 0 gives f = 1 and the range 0 to 1.
        float f = rate * a + (1 - rate);  // the fraction of the axis on show
        lo = mid * (1 - f);
        hi = mid + (1 - mid) * f;
    };
    axis(midpoint_.x, rate_.x, x0, x1);
    axis(midpoint_.y, rate_.y, y0, y1);
}

Rect ProgressTimer::getUncoveredRect() const {
    float x0, x1, y0, y1;
    shownRange(x0, x1, y0, y1);
    Size s = getContentSize();
    return {x0 * s.width, y0 * s.height, (x1 - x0) * s.width, (y1 - y0) * s.height};
}

Rect ProgressTimer::getUncoveredTextureRect() const {
    if (!sprite_) return {};
    float x0, x1, y0, y1;
    shownRange(x0, x1, y0, y1);
    Rect r = sprite_->getTextureRect();
    // Texture rows run down from the image's top, the node's y runs up.
    return {r.minX() + x0 * r.size.width, r.minY() + (1 - y1) * r.size.height, (x1 - x0) * r.size.width,
            (y1 - y0) * r.size.height};
}

void ProgressTimer::draw(DrawContext& ctx, const Affine& world) {
    if (!sprite_ || !sprite_->getTexture()) return;
    Rect shown = getUncoveredRect();
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    Affine at = world * Affine{1, 0, 0, 1, shown.minX(), shown.minY()};
    Color3B c = getDisplayedColor(), sc = sprite_->getColor();
    // Opacities multiply on a 0 to 255 scale: 128 and 128 give 64.
    int opacity = getDisplayedOpacity() * sprite_->getOpacity() / 255;
    Color4B tint{uint8_t(c.r * sc.r / 255), uint8_t(c.g * sc.g / 255), uint8_t(c.b * sc.b / 255), uint8_t(opacity)};
    ctx.addSprite(sprite_->getTexture(), getUncoveredTextureRect(), shown.size, at, tint);
}

}  // namespace eng

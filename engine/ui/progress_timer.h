#pragma once
// A bar that shows part of a sprite: the percentage (0 to 100) uncovers the sprite from its
// midpoint outwards along the axes whose change rate is 1 (rate 0 keeps that axis whole). Midpoint
// (0, y) with rate (1, 0) fills from the left, (1, y) from the right, (0.5, y) from the centre.
//
// The percentage is stored as given (clamped to 0..100), so it reads back exactly what was set:
// stepping it by 2 from 0 meets 60 exactly.
#include "engine/math/geometry.h"
#include "engine/node/node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r);
    Vec2 getBarChangeRate() const { return rate_; }
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    // The sprite whose image the bar shows (held, not a child); the content size follows it.
    void setSprite(Sprite* s);
    Sprite* getSprite() const { return sprite_; }

    // The part of the content rect on show, in the timer's own space.
    Rect getUncoveredRect() const;
    // The same part as a sub-rect of the sprite's texture (pixels, y down), ready to draw.
    Rect getUncoveredTextureRect() const;

    void draw(DrawContext& ctx, const Affine& world) override;

private:
    // The shown fraction [lo, hi] of each axis, 0..1, y up.
    void shownRange(float& x0, float& x1, float& y0, float& y1) const;

    Sprite* sprite_ = nullptr;  // retained
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace eng

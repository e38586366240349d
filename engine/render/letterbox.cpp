/*
 * Centres a scaled picture in a target and maps points back through that rect; fit() keeps both
 * sides at least 1, so toWorld() can divide by them.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

Letterbox Letterbox::fit(Size picture, Size target) {
    const int tw = std::max(1, static_cast<int>(std::lround(target.width)));
    const int th = std::max(1, static_cast<int>(std::lround(target.height)));
    // Negated tests also catch NaN.
    if (!(picture.width > 0) || !(picture.height > 0)) return {0, 0, tw, th};
    const double scale = std::min(tw / double(picture.width), th / double(picture.height));
    const int w = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, tw);
    // 1000x1 into 100x100 rounds to height 0, raised to 1.
    const int h = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, th);
    // 4x3 in 100x80 gives 100x75 at y 2, the odd pixel going below.
    return {(tw - w) / 2, (th - h) / 2, w, h};
}

bool Letterbox::toWorld(Vec2 target, Size world, Vec2& out) const {
    const float u = (target.x - x) / float(width), v = (target.y - y) / float(height);
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    const float cu = std::clamp(u, 0.0f, 1.0f), cv = std::clamp(v, 0.0f, 1.0f);
    // v runs down, so v = 0 gives world.height.
    out = {cu * world.width, (1 - cv) * world.height};
    return inside;
}

}  // namespace eng

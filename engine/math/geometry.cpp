/*
 * Inverts affine transforms, boxes transformed rectangles and prints geometry types as text.
 */
#include "engine/math/geometry.h"

#include <algorithm>

namespace eng {

Affine Affine::inverse() const {
    float det = determinant();
    // A scale of 1e-7 on both axes gives a determinant near 1e-14 and already counts as singular.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, -1e9f, -1e9f};
    float inv = 1.0f / det;
    // The new translation is the old one put through the inverted matrix and negated: scale 2 with
    // tx 10 gives a = 0.5 and tx = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Affine::apply(const Rect& r) const {
    // Rotation or skew can make any corner the extreme one, so all four are compared.
    Vec2 p[4] = {apply(Vec2(r.minX(), r.minY())), apply(Vec2(r.maxX(), r.minY())), apply(Vec2(r.minX(), r.maxY())),
                 apply(Vec2(r.maxX(), r.maxY()))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << "Vec2(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << "Size(" << s.width << ", " << s.height << ")";
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "Rect(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}
std::ostream& operator<<(std::ostream& os, const Color3B& c) {
    // Cast to int because a stream prints uint8_t as a character.
    return os << "Color3B(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
std::ostream& operator<<(std::ostream& os, const Affine& t) {
    return os << "Affine(" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ", " << t.tx << ", " << t.ty << ")";
}

}  // namespace eng

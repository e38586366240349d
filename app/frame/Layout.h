#pragma once
// The one vocabulary scenes and pop-ups share for placing things on any screen: design points in
// the 1024 x 768 design, the layout factors of the visible size, the offset placement P (uniform
// scale s plus the scene's horizontal offset (sx - s) * k) and the full placement F, a prop
// described as one row of a scene's prop table, and the small hit helpers that go with them.
#include <functional>
#include <string>

#include "engine/action/action.h"
#include "engine/math/geometry.h"
#include "engine/node/node.h"
#include "engine/render/sprite.h"

struct DesignPoint {
    float x = 0, y = 0;
};

struct Layout {
    float sx = 1, sy = 1, s = 1, xo = 0;

    // The factors of the visible size for a scene whose offset factor is k, against the landscape
    // design or another one (the portrait strip's 768 x 1024).
    static Layout ofScreen(float offsetK = 0, eng::Size design = {1024, 768});

    eng::Vec2 P(float x, float y) const { return {x * s + xo, y * sy}; }
    eng::Vec2 F(float x, float y) const { return {x * sx, y * sy}; }
    eng::Vec2 P(DesignPoint d) const { return P(d.x, d.y); }
    eng::Vec2 F(DesignPoint d) const { return F(d.x, d.y); }
};

// One row of a prop table. The point is placed by P or F, or taken as it stands in the parent's
// own space (Local); the scale is a factor of s, of (sx, sy), or of nothing (One). What a row
// changes from the usual sprite it names: {.scale = 0.75f, .z = 11, .visible = false}.
enum class At { P, F, Local };
enum class By { S, Screen, One };
struct PropLook {
    float scale = 1;
    int z = 0;
    bool visible = true;
};
struct Prop {
    const char* name;
    const char* file;
    At place = At::P;
    DesignPoint at{};
    By by = By::S;
    PropLook look{};
};

// Builds the sprite of a row under `parent`.
eng::Sprite* makeProp(const Layout& layout, const Prop& row, eng::Node* parent);

// --- small helpers ----------------------------------------------------------------------------------
inline bool hit(const eng::Node* n, eng::Vec2 p) { return n && n->getBoundingBox().contains(p); }
inline bool overlap(const eng::Node* a, const eng::Node* b) {
    return a && b && a->getBoundingBox().intersects(b->getBoundingBox());
}
// The middle of a node in its own space (where a child burst goes).
inline eng::Vec2 centreOf(const eng::Node* n) {
    eng::Size c = n->getContentSize();
    return {c.width / 2, c.height / 2};
}
inline eng::CallFunc* then(std::function<void()> fn) { return eng::CallFunc::create(std::move(fn)); }
// printf with one number, for the "%d" file and key patterns.
std::string format(const char* pattern, int n);

#pragma once
// A picture of fixed size shown whole in a target of any size: scaled to fit, centred, the rest of
// the target left as bands. A window draws the game through it and maps the mouse back through it,
// so a click lands where the picture under it was drawn.
#include "engine/math/geometry.h"

namespace eng {

struct Letterbox {
    // The picture's rect in the target's pixels, y down, in whole pixels.
    int x = 0, y = 0, width = 1, height = 1;

    static Letterbox fit(Size picture, Size target);
    // A target point (y down) to the picture's world points (y up, `world` units across the
    // picture). A point in a band is put on the nearest edge of the picture and answers false.
    bool toWorld(Vec2 target, Size world, Vec2& out) const;
};

}  // namespace eng

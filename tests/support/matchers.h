#pragma once
// Matchers for the engine's values; a failure prints them as `Vec2(168, 705)`.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/math/geometry.h"

// A point within `tolerance` of `expected` on each axis.
MATCHER_P2(Vec2NearBy, expected, tolerance,
           "is within " + ::testing::PrintToString(tolerance) + " of " + ::testing::PrintToString(expected)) {
    return std::fabs(arg.x - expected.x) <= tolerance && std::fabs(arg.y - expected.y) <= tolerance;
}
inline auto Vec2Near(eng::Vec2 expected, float tolerance = 0.01f) { return Vec2NearBy(expected, tolerance); }
// A point within `dx` of `expected` across and `dy` along (a hint hand bobbing up and down).
MATCHER_P3(Vec2Within, expected, dx, dy,
           "is within (" + ::testing::PrintToString(dx) + ", " + ::testing::PrintToString(dy) + ") of " +
               ::testing::PrintToString(expected)) {
    return std::fabs(arg.x - expected.x) <= dx && std::fabs(arg.y - expected.y) <= dy;
}

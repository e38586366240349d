#pragma once
// The tests every touchable control makes before it takes a touch.
#include "engine/math/geometry.h"

namespace eng {

class Node;

// The node and every ancestor are visible: a hidden parent hides its controls from touches too.
bool isShownInTree(const Node* n);
// The world point lies in the node's content rect, tested in the node's own space, so rotated,
// scaled and skewed nodes are hit where they are drawn.
bool hitsContent(const Node* n, Vec2 world);
// The world point lies inside every clipping ancestor (scroll views): a control scrolled out of
// its view cannot be touched.
bool insideClips(const Node* n, Vec2 world);

}  // namespace eng

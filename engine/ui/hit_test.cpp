/*
 * Answers whether a node can be touched at a world point, from visibility, content rect and
 * clipping, by walking up the parents where ancestors matter.
 */
#include "engine/ui/hit_test.h"

#include "engine/node/node.h"
#include "engine/ui/scroll_view.h"

namespace eng {

bool isShownInTree(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool hitsContent(const Node* n, Vec2 world) {
    Size s = n->getContentSize();
    return Rect(Vec2(), s).contains(n->convertToNodeSpace(world));
}

bool insideClips(const Node* n, Vec2 world) {
    // Starts at the parent, so a scroll view is not limited by its own clip rect.
    for (const Node* a = n ? n->getParent() : nullptr; a; a = a->getParent())
        if (auto* sv = dynamic_cast<const ScrollView*>(a))
            if (!sv->getClipRectWorld().contains(world)) return false;
    return true;
}

}  // namespace eng

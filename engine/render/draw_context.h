#pragma once
// What a frame draws: textured quads in world space, gathered by walking the scene tree.
#include <limits>
#include <vector>

#include "engine/math/geometry.h"

namespace eng {

class Node;
class Texture;

// How a quad mixes with what is under it: straight alpha, or added light (sparks, glows).
enum class Blend : uint8_t { Alpha, Add };

struct Quad {
    Texture* texture = nullptr;  // null: a flat coloured quad
    Vec2 corners[4];             // world space: bottom-left, bottom-right, top-left, top-right
    // Texture coordinates, v down as in the image: the top corners (2, 3) take v0, the bottom
    // corners (0, 1) v1; the left corners (0, 2) take u0, the right ones u1.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color4B color;  // tint and opacity
    float globalZ = 0;
    int clip = -1;  // index into DrawContext::clips, -1 for none
    Blend blend = Blend::Alpha;
};

class DrawContext {
public:
    void addQuad(const Quad& q) {
        quads.push_back(q);
        quads.back().globalZ = globalZ;
        quads.back().clip = clip;
        noteZ();
    }
    // Emits a texture sub-rect (in the texture's pixels, y down) as a quad of `size` in the node's
    // space under the world transform.
    void addSprite(Texture* tex, const Rect& texRect, Size size, const Affine& world, Color4B color, bool flipX = false,
                   bool flipY = false);
    // A flat colour over a world-space rect (fades, debug boxes).
    void addRect(const Rect& world, Color4B color);

    // Walks a visible subtree in draw order: children with negative local z, the node itself, the
    // rest of its children. `parentWorld` places the node as its parent would.
    void visit(Node* node, const Affine& parentWorld);
    // Puts the quads in their final order: global z first, tree order among equals.
    void finish();
    void clear();

    std::vector<Quad> quads;
    std::vector<Rect> clips;  // world-space clip rects (scroll views)
    float globalZ = 0;        // set by the traversal for the node being drawn
    int clip = -1;

private:
    // Quads mostly arrive already in global-z order (a layer drawn over everything is drawn last):
    // the sort runs only when one arrives below the highest z so far.
    void noteZ() {
        if (globalZ < topZ_) outOfOrder_ = true;
        else topZ_ = globalZ;
    }
    float topZ_ = -std::numeric_limits<float>::infinity();
    bool outOfOrder_ = false;
};

}  // namespace eng

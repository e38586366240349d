/*
 * Gathers a frame's quads by walking the node tree and then puts them in global-z order. visit
 * sets the current globalZ and clip before a node draws, and the add methods stamp both onto each
 * quad, so drawing code need not pass them. The walk only appends clip rects, so indices stored in
 * earlier quads stay valid.
 */
#include "engine/render/draw_context.h"

#include <algorithm>

#include "engine/node/node.h"
#include "engine/render/texture.h"

namespace eng {

void DrawContext::addSprite(Texture* tex, const Rect& r, Size size, const Affine& world, Color4B color, bool flipX,
                            bool flipY) {
    // Built in place from the corner and the two edge vectors: the hot path of every sprite.
    quads.emplace_back();
    Quad& q = quads.back();
    q.texture = tex;
    Vec2 o{world.tx, world.ty};
    Vec2 ex{world.a * size.width, world.b * size.width}, ey{world.c * size.height, world.d * size.height};
    q.corners[0] = o;
    q.corners[1] = o + ex;
    q.corners[2] = o + ey;
    q.corners[3] = o + ex + ey;
    // Turns pixels into fractions: x 64 to 96 in a texture 256 wide gives u 0.25 to 0.375. Without
    // a usable size the quad keeps its default 0 to 1.
    if (tex && tex->getPixelsWide() > 0 && tex->getPixelsHigh() > 0) {
        float iw = 1.0f / float(tex->getPixelsWide()), ih = 1.0f / float(tex->getPixelsHigh());
        q.u0 = r.minX() * iw, q.u1 = r.maxX() * iw;
        q.v0 = r.minY() * ih, q.v1 = r.maxY() * ih;
    }
    if (flipX) std::swap(q.u0, q.u1);
    if (flipY) std::swap(q.v0, q.v1);
    q.color = color;
    q.globalZ = globalZ;
    q.clip = clip;
    // This quad did not go through addQuad, so its z must be noted here or finish could skip a
    // sort it needs.
    noteZ();
}

void DrawContext::addRect(const Rect& r, Color4B color) {
    Quad q;
    q.corners[0] = {r.minX(), r.minY()};
    q.corners[1] = {r.maxX(), r.minY()};
    q.corners[2] = {r.minX(), r.maxY()};
    q.corners[3] = {r.maxX(), r.maxY()};
    q.color = color;
    addQuad(q);
}

namespace {
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rects that do not overlap get size zero, not a negative one: spans 0..10 and 20..30 give x0
    // = 20, x1 = 10, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void DrawContext::visit(Node* node, const Affine& parentWorld) {
    if (!node->isVisible()) return;
    Affine world = parentWorld * node->getNodeToParentTransform();

    int outerClip = clip;
    Rect r;
    if (node->clipRect(r)) {
        clips.push_back(outerClip >= 0 ? intersection(clips[static_cast<std::size_t>(outerClip)], r) : r);
        clip = static_cast<int>(clips.size()) - 1;
    }

    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first non-negative z, so it relies on the children being sorted by local z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], world);
    // Set after the first loop because the children visited there left their own value in globalZ.
    globalZ = node->getGlobalZOrder();
    node->draw(*this, world);
    for (; i < children.size(); ++i) visit(children[i], world);

    clip = outerClip;
}

void DrawContext::finish() {
    if (outOfOrder_)
        std::stable_sort(quads.begin(), quads.end(),
                         [](const Quad& a, const Quad& b) { return a.globalZ < b.globalZ; });
    outOfOrder_ = false;
    topZ_ = quads.empty() ? -std::numeric_limits<float>::infinity() : quads.back().globalZ;
}

void DrawContext::clear() {
    quads.clear();
    clips.clear();
    globalZ = 0;
    clip = -1;
    topZ_ = -std::numeric_limits<float>::infinity();
    outOfOrder_ = false;
}

}  // namespace eng

#include "engine/render/draw_context.h"

#include "engine/render/texture.h"

namespace eng {

void DrawContext::addSprite(Texture* tex, const Rect& r, Size size, const Affine& world, Color4B color, bool flipX,
                            bool flipY) {
    Quad q;
    q.texture = tex;
    q.corners[0] = world.apply({0, 0});
    q.corners[1] = world.apply({size.width, 0});
    q.corners[2] = world.apply({0, size.height});
    q.corners[3] = world.apply({size.width, size.height});
    if (tex && tex->getPixelsWide() > 0 && tex->getPixelsHigh() > 0) {
        float w = float(tex->getPixelsWide()), h = float(tex->getPixelsHigh());
        q.u0 = r.minX() / w, q.u1 = r.maxX() / w;
        q.v0 = r.minY() / h, q.v1 = r.maxY() / h;
    }
    if (flipX) std::swap(q.u0, q.u1);
    if (flipY) std::swap(q.v0, q.v1);
    q.color = color;
    addQuad(q);
}

}  // namespace eng

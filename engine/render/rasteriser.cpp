#include "engine/render/rasteriser.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_context.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

// SDL's software triangles work in fixed point: a corner millions of pixels off the target
// overflows them, and the triangle's box is then allocated whole (gigabytes for one particle).
// A quad reaching beyond this many target sizes past an edge is cut to that band first, which
// changes nothing on the target itself.
constexpr float kGuardBand = 2;

bool finite(const SDL_FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// SDL turns a texture coordinate into a texel by truncating u * size, and a rectangle's width by
// truncating u1 * size - u0 texels, which one build of it fuses into one rounding and another
// does not. A coordinate meant to fall on a texel edge (a sprite's sub-rect: k / size, rarely
// exact in binary) could then land a hair below k on one processor and on k on another, and the
// picture shifts by a texel. Such coordinates are moved a little inside the texel they mean, so
// every build truncates them to k; the texture's own edges (0 and 1) are exact and stay.
float onTexel(float u, float size) {
    const float t = u * size, k = std::nearbyint(t);
    if (k <= 0 || k >= size || std::fabs(t - k) > 1e-3f) return u;
    return (k + 1.0f / 256) / size;
}

// SDL's software triangles interpolate texture coordinates in 32-bit fixed point: a turned
// picture both big on screen and big in texels overflows it, and the texel read lands outside the
// picture (a tilted 1920 x 1080 photo drawn across the screen faulted). A turned quad is drawn in
// pieces small enough that twice a piece's area in pixels times its span in texels stays under
// this, some twenty times below where the overflow begins; art of ordinary size is one piece.
constexpr double kMostAreaTimesTexels = double(1 << 25);

bool alongAxes(const SDL_Vertex v[4]) {
    const SDL_FPoint &a = v[0].position, &b = v[1].position, &c = v[2].position, &d = v[3].position;
    return (a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x) ||
           (a.x == b.x && c.x == d.x && a.y == c.y && b.y == d.y);
}

// How many pieces a side of the quad v (corners bottom-left, bottom-right, top-left, top-right) is
// cut into, for a picture of w x h texels.
int piecesPerSide(const SDL_Vertex v[4], int w, int h) {
    if (alongAxes(v)) return 1;  // drawn as a copy of texels, not as triangles
    auto sub = [](SDL_FPoint p, SDL_FPoint q) { return SDL_FPoint{p.x - q.x, p.y - q.y}; };
    SDL_FPoint e1 = sub(v[1].position, v[0].position), e2 = sub(v[2].position, v[0].position);
    double area2 = std::abs(double(e1.x) * e2.y - double(e1.y) * e2.x);
    double span = std::max({std::abs(v[1].tex_coord.x - v[0].tex_coord.x) * double(w),
                            std::abs(v[2].tex_coord.y - v[0].tex_coord.y) * double(h),
                            std::abs(v[2].tex_coord.x - v[0].tex_coord.x) * double(w),
                            std::abs(v[1].tex_coord.y - v[0].tex_coord.y) * double(h)});
    double load = area2 * span / kMostAreaTimesTexels;
    if (!(load > 1)) return 1;
    // Both the area and the span shrink with the pieces.
    return static_cast<int>(std::min(std::ceil(std::cbrt(load)), 64.0));
}

// The point at (s, t) across the quad, position and texture coordinate alike.
SDL_Vertex across(const SDL_Vertex v[4], float s, float t) {
    auto mix = [&](float a, float b, float c) { return a + (b - a) * s + (c - a) * t; };
    SDL_Vertex out = v[0];
    out.position = {mix(v[0].position.x, v[1].position.x, v[2].position.x),
                    mix(v[0].position.y, v[1].position.y, v[2].position.y)};
    out.tex_coord = {mix(v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x),
                     mix(v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y)};
    return out;
}

// Sutherland-Hodgman against one edge of the band: keeps the side where inside(v) holds, with the
// texture coordinates carried along the cut edges.
template <class Inside, class Cut>
std::size_t clipEdge(const SDL_Vertex* in, std::size_t n, SDL_Vertex* out, Inside inside, Cut cut) {
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            float t = cut(a, b);
            SDL_Vertex v = a;
            v.position = {a.position.x + (b.position.x - a.position.x) * t,
                          a.position.y + (b.position.y - a.position.y) * t};
            v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                           a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
            out[m++] = v;
        }
    }
    return m;
}

// The quad (corners in the order bottom-left, bottom-right, top-left, top-right) cut to `band`,
// as a convex polygon of up to 8 corners in order around it.
std::size_t clipToBand(const SDL_Vertex quad[4], const SDL_FRect& band, SDL_Vertex out[8]) {
    SDL_Vertex a[8] = {quad[0], quad[1], quad[3], quad[2]}, b[8];
    float x0 = band.x, y0 = band.y, x1 = band.x + band.w, y1 = band.y + band.h;
    std::size_t n = 4;
    n = clipEdge(
        a, n, b, [=](const SDL_Vertex& v) { return v.position.x >= x0; },
        [=](const SDL_Vertex& p, const SDL_Vertex& q) { return (x0 - p.position.x) / (q.position.x - p.position.x); });
    n = clipEdge(
        b, n, a, [=](const SDL_Vertex& v) { return v.position.x <= x1; },
        [=](const SDL_Vertex& p, const SDL_Vertex& q) { return (x1 - p.position.x) / (q.position.x - p.position.x); });
    n = clipEdge(
        a, n, b, [=](const SDL_Vertex& v) { return v.position.y >= y0; },
        [=](const SDL_Vertex& p, const SDL_Vertex& q) { return (y0 - p.position.y) / (q.position.y - p.position.y); });
    n = clipEdge(
        b, n, out, [=](const SDL_Vertex& v) { return v.position.y <= y1; },
        [=](const SDL_Vertex& p, const SDL_Vertex& q) { return (y1 - p.position.y) / (q.position.y - p.position.y); });
    return n;
}

}  // namespace

Rasteriser::Rasteriser(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Rasteriser::~Rasteriser() {
    if (!renderer_) return;
    Texture::forgetRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
}

Affine Rasteriser::worldToPixels(Size world, Size pixels) {
    float kx = world.width > 0 ? pixels.width / world.width : 1;
    float ky = world.height > 0 ? pixels.height / world.height : 1;
    return {kx, 0, 0, -ky, 0, pixels.height};
}

void Rasteriser::clear(Color4B c) {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::size_t Rasteriser::addQuad(const SDL_Vertex v[4], bool inBand, const SDL_FRect& band) {
    if (inBand) {
        vertices_.insert(vertices_.end(), v, v + 4);
        return 1;
    }
    // The cut polygon goes as a fan of triangles, each a quad whose last two corners are one, so it
    // rides in the same batch and index pattern as every other quad.
    SDL_Vertex poly[8];
    std::size_t n = clipToBand(v, band, poly);
    for (std::size_t k = 1; k + 1 < n; ++k)
        vertices_.insert(vertices_.end(), {poly[0], poly[k], poly[k + 1], poly[k + 1]});
    return n >= 3 ? n - 2 : 0;
}

void Rasteriser::draw(const DrawContext& ctx, const Affine& toPixels, const Texture* skip) {
    batches_ = 0;
    if (!renderer_) return;
    const std::vector<Quad>& quads = ctx.quads;
    vertices_.clear();
    vertices_.reserve(quads.size() * 4);

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_FRect band{-kGuardBand * outW, -kGuardBand * outH, (1 + 2 * kGuardBand) * outW,
                         (1 + 2 * kGuardBand) * outH};
    auto inBand = [&](const SDL_FPoint& p) {
        return p.x >= band.x && p.y >= band.y && p.x <= band.x + band.w && p.y <= band.y + band.h;
    };

    Batch batch;
    std::size_t batchStart = 0, inBatch = 0;
    Texture* lastTexture = nullptr;  // runs of one texture look their binding up once
    SDL_Texture* lastBinding = nullptr;
    for (const Quad& q : quads) {
        if (q.texture && q.texture == skip) continue;
        if (q.color.a == 0) continue;
        if (q.texture != lastTexture) {
            lastTexture = q.texture;
            lastBinding = q.texture ? q.texture->bindingFor(renderer_) : nullptr;
        }
        if (q.texture && !lastBinding) continue;
        Batch b{lastBinding, q.clip, q.blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND};
        if (inBatch && !(b == batch)) {
            flush(batch, ctx, toPixels, batchStart, inBatch);
            batchStart = vertices_.size() / 4, inBatch = 0;
        }
        batch = b;
        SDL_Color col{q.color.r, q.color.g, q.color.b, q.color.a};
        const float w = q.texture ? float(q.texture->getPixelsWide()) : 1,
                    h = q.texture ? float(q.texture->getPixelsHigh()) : 1;
        const float u0 = onTexel(q.u0, w), u1 = onTexel(q.u1, w), v0 = onTexel(q.v0, h), v1 = onTexel(q.v1, h);
        const float us[4] = {u0, u1, u0, u1};
        const float vs[4] = {v1, v1, v0, v0};
        SDL_Vertex v[4];
        bool inside = true, drawable = true;
        for (int k = 0; k < 4; ++k) {
            Vec2 p = toPixels.apply(q.corners[k]);
            v[k] = {{p.x, p.y}, col, {us[k], vs[k]}};
            inside = inside && inBand(v[k].position);
            drawable = drawable && finite(v[k].position);
        }
        if (!drawable) continue;  // a corner at infinity or not a number lies nowhere
        // Quads are parallelograms, so a piece's corners lie where the whole's map puts them.
        const int pieces = q.texture ? piecesPerSide(v, q.texture->getPixelsWide(), q.texture->getPixelsHigh()) : 1;
        const float overlapS =
            0.75f / std::max(1.0f, std::hypot(v[1].position.x - v[0].position.x, v[1].position.y - v[0].position.y));
        const float overlapT =
            0.75f / std::max(1.0f, std::hypot(v[2].position.x - v[0].position.x, v[2].position.y - v[0].position.y));
        for (int i = 0; i < pieces; ++i)
            for (int j = 0; j < pieces; ++j) {
                SDL_Vertex piece[4];
                if (pieces == 1) {
                    std::copy(v, v + 4, piece);
                } else {
                    // Inner edges overlap by a pixel: SDL's triangles leave gaps along shared ones.
                    float s0 = std::max(0.0f, float(i) / pieces - overlapS),
                          s1 = std::min(1.0f, float(i + 1) / pieces + overlapS);
                    float t0 = std::max(0.0f, float(j) / pieces - overlapT),
                          t1 = std::min(1.0f, float(j + 1) / pieces + overlapT);
                    piece[0] = across(v, s0, t0), piece[1] = across(v, s1, t0);
                    piece[2] = across(v, s0, t1), piece[3] = across(v, s1, t1);
                }
                bool pieceInside =
                    inside || std::all_of(piece, piece + 4, [&](const SDL_Vertex& p) { return inBand(p.position); });
                inBatch += addQuad(piece, pieceInside, band);
            }
    }
    if (inBatch) flush(batch, ctx, toPixels, batchStart, inBatch);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Rasteriser::flush(const Batch& b, const DrawContext& ctx, const Affine& toPixels, std::size_t first,
                       std::size_t count) {
    const int clip = b.clip;
    // The index pattern is the same for every quad run, so it grows once and is shared.
    if (indices_.size() < count * 6) {
        std::size_t have = indices_.size() / 6;
        indices_.resize(count * 6);
        for (std::size_t i = have; i < count; ++i) {
            int b = static_cast<int>(i * 4);
            int* o = &indices_[i * 6];
            o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b + 2, o[4] = b + 1, o[5] = b + 3;
        }
    }
    if (clip >= 0 && static_cast<std::size_t>(clip) < ctx.clips.size()) {
        Rect r = toPixels.apply(ctx.clips[static_cast<std::size_t>(clip)]);
        int x0 = static_cast<int>(std::floor(r.minX() + 0.5f)), y0 = static_cast<int>(std::floor(r.minY() + 0.5f));
        int x1 = static_cast<int>(std::floor(r.maxX() + 0.5f)), y1 = static_cast<int>(std::floor(r.maxY() + 0.5f));
        if (x1 <= x0 || y1 <= y0) return;  // clipped away entirely; SDL would read an empty rect as "no clip"
        SDL_Rect sr{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(renderer_, &sr);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // Textures share their blend mode between batches, flat quads take the renderer's.
    if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
    else SDL_SetRenderDrawBlendMode(renderer_, b.blend);
    SDL_RenderGeometry(renderer_, b.texture, &vertices_[first * 4], static_cast<int>(count * 4), indices_.data(),
                       static_cast<int>(count * 6));
    ++batches_;
}

}  // namespace eng

#include "engine/render/rasteriser.h"

#include <cmath>

#include "engine/render/draw_context.h"
#include "engine/render/texture.h"

namespace eng {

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

void Rasteriser::draw(const DrawContext& ctx, const Affine& toPixels, const Texture* skip) {
    batches_ = 0;
    if (!renderer_) return;
    const std::vector<Quad>& quads = ctx.quads;
    vertices_.clear();
    vertices_.reserve(quads.size() * 4);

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
        const float us[4] = {q.u0, q.u1, q.u0, q.u1};
        const float vs[4] = {q.v1, q.v1, q.v0, q.v0};
        for (int k = 0; k < 4; ++k) {
            Vec2 p = toPixels.apply(q.corners[k]);
            vertices_.push_back({{p.x, p.y}, col, {us[k], vs[k]}});
        }
        ++inBatch;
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

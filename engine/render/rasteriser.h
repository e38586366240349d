#pragma once
// Turns a DrawContext into SDL_RenderGeometry calls on one SDL renderer: one call for every run of
// quads that share a texture and a clip, so a scene of one atlas costs one call.
#include <SDL.h>

#include <vector>

#include "engine/math/geometry.h"

namespace eng {

class DrawContext;
class Texture;

class Rasteriser {
public:
    // Owns the renderer: destroys it (after every texture let go of its copies).
    explicit Rasteriser(SDL_Renderer* renderer);
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // Draws the quads with world points mapped to pixels by `toPixels`. Quads of `skip` are left
    // out (a canvas cannot draw itself into itself).
    void draw(const DrawContext& ctx, const Affine& toPixels, const Texture* skip = nullptr);
    void clear(Color4B c);
    int batchesLastDraw() const { return batches_; }

    // y up, world units to pixels: the map of a target `pixels` big showing `world` units.
    static Affine worldToPixels(Size world, Size pixels);

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        int clip = -1;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool operator==(const Batch&) const = default;
    };
    // Adds the quad (cut to the band unless it lies within it); how many quads that made.
    std::size_t addQuad(const SDL_Vertex v[4], bool inBand, const SDL_FRect& band);
    void flush(const Batch& b, const DrawContext& ctx, const Affine& toPixels, std::size_t first, std::size_t count);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int batches_ = 0;
};

}  // namespace eng

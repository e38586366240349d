#pragma once
// Small pictures made in code for render tests, so they do not depend on the generated assets.
#include <SDL.h>

#include <ostream>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"
#include "engine/render/texture.h"

namespace eng {
inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "Color4B(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace eng

namespace pictures {

// A w x h texture of one colour, owned by the pool like any new object.
inline eng::Texture* solid(int w, int h, eng::Color4B c, const char* key = "") {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    auto* t = new eng::Texture(s, key);
    eng::AutoreleasePool::add(t);
    return t;
}

// One pixel of a surface, y up from the bottom row as the engine counts.
inline eng::Color4B pixel(SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    Uint32 v = *reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4);
    eng::Color4B c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Channels within `tol` of each other.
inline bool near(eng::Color4B a, eng::Color4B b, int tol = 2) {
    auto d = [tol](int x, int y) { return x - y <= tol && y - x <= tol; };
    return d(a.r, b.r) && d(a.g, b.g) && d(a.b, b.b) && d(a.a, b.a);
}

}  // namespace pictures

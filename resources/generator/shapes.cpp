/*
 * Draws shapes in software, pixel by pixel, into a 32-bit surface that each Picture creates, owns
 * and frees. The shape methods work out how much of a pixel they cover, mostly by testing its
 * centre at (x + 0.5, y + 0.5), and hand that to blend, which clips and mixes the colour in. Later
 * calls paint over earlier ones, so call order is stacking order. clear and blit bypass blend and
 * replace pixels outright. savePng comes last and writes whatever the surface then holds.
 */
#include "shapes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "font.h"

namespace gen {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Colour parseColour(const std::string& hex, Colour fallback) {
    // The length and digit checks come first because strtoul alone would accept signs, blanks and
    // partial numbers. "FF8000" gives 255, 128, 0.
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return fallback;
    unsigned v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
}

// RGBA32 means the bytes lie in memory as R, G, B, A on any byte order; blend indexes p[0] to p[3]
// on that basis.
Picture::Picture(int w, int h) : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
    if (s_) SDL_memset(s_->pixels, 0, static_cast<std::size_t>(s_->pitch) * static_cast<std::size_t>(h));
}

Picture::~Picture() { SDL_FreeSurface(s_); }

// A failed surface counts as 0 x 0, so the bounds tests in blend and clear turn drawing into a
// no-op.
int Picture::w() const { return s_ ? s_->w : 0; }
int Picture::h() const { return s_ ? s_->h : 0; }

// Source-over mixing with colour stored unmultiplied by alpha, hence the division by oa. Opaque
// red at coverage 0.5 on an empty pixel stays pure red with alpha 128.
void Picture::blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= w() || y >= h() || coverage <= 0) return;
    auto* p = static_cast<uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    float a = c.a / 255.0f * std::min(1.0f, coverage);
    float da = p[3] / 255.0f;
    float oa = a + da * (1 - a);
    // Zero alpha over an empty pixel would otherwise divide by zero.
    if (oa <= 0) return;
    auto mix = [&](uint8_t src, uint8_t dst) {
        return static_cast<uint8_t>(std::lround((src * a + dst * da * (1 - a)) / oa));
    };
    p[0] = mix(c.r, p[0]), p[1] = mix(c.g, p[1]), p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Picture::ellipse(float cx, float cy, float rx, float ry, Colour c) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
    int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // 1 on the outline, less inside. Scaled by the smaller radius it gives exact pixels
            // for a circle: at radius 10, a centre 10 away gets coverage 0.5. On a long ellipse
            // the soft band widens towards the long ends.
            float d = std::sqrt(dx * dx + dy * dy);
            // Distance from the edge in pixels, roughly, for a one-pixel soft edge.
            float edge = (1 - d) * std::min(rx, ry);
            blend(x, y, c, std::clamp(edge + 0.5f, 0.0f, 1.0f));
        }
}

void Picture::rect(float x0, float y0, float x1, float y1, Colour c) {
    // Rounds outwards and paints at full coverage: x from 1.2 to 3.1 fills columns 1, 2 and 3.
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) blend(x, y, c, 1);
}

void Picture::lowerHalfEllipse(float cx, float cy, float rx, float ry, Colour c) {
    for (int y = int(cy); y <= int(cy + ry); ++y) {
        float dy = (y + 0.5f - cy) / ry;
        // Past the bottom the square root below would be of a negative number.
        if (dy > 1) break;
        float half = rx * std::sqrt(1 - dy * dy);
        for (int x = int(cx - half - 1); x <= int(cx + half + 1); ++x)
            blend(x, y, c, std::clamp(half - std::fabs(x + 0.5f - cx) + 0.5f, 0.0f, 1.0f));
    }
}

void Picture::arc(float cx, float cy, float rx, float ry, float a0, float a1, float thickness, Colour c) {
    float length = std::fabs(a1 - a0) / 360 * 2 * kPi * std::max(rx, ry);
    // Discs sit about a third of the thickness apart, so they merge into a stroke. A half turn at
    // radius 30 and thickness 12 is 94 pixels long and takes 23 steps.
    int steps = std::max(2, int(length / std::max(1.0f, thickness / 3)));
    for (int i = 0; i <= steps; ++i) {
        float a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
        ellipse(cx + std::cos(a) * rx, cy - std::sin(a) * ry, thickness / 2, thickness / 2, c);
    }
}

void Picture::glow(float cx, float cy, float r, Colour c) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            // Coverage is 0.375 halfway out; near the centre it exceeds 1 and blend caps it.
            if (d < 1) blend(x, y, c, (1 - d) * (1 - d) * 1.5f);
        }
}

void Picture::star(float cx, float cy, float outer, float inner, Colour c) {
    // Inside test against the ten-sided outline, sampled per pixel.
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        // Corners start straight up and alternate between outer and inner radius every 36 degrees.
        float a = (90 + i * 36) * kPi / 180, r = i % 2 ? inner : outer;
        px[i] = cx + std::cos(a) * r, py[i] = cy - std::sin(a) * r;
    }
    for (int y = int(cy - outer - 1); y <= int(cy + outer + 1); ++y)
        for (int x = int(cx - outer - 1); x <= int(cx + outer + 1); ++x) {
            float tx = x + 0.5f, ty = y + 0.5f;
            bool in = false;
            // Each edge crossed to the right of the point flips the answer; j starts at 9 to close
            // the outline. The first test also rules out level edges, whose division would be by
            // zero.
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((py[i] > ty) != (py[j] > ty) && tx < (px[j] - px[i]) * (ty - py[i]) / (py[j] - py[i]) + px[i])
                    in = !in;
            if (in) blend(x, y, c, 1);
        }
}

void Picture::line(float x0, float y0, float x1, float y1, float thickness, Colour c) {
    // Stamped discs would pile up their soft edges; a per-pixel distance to the segment does not.
    float r = thickness / 2;
    int bx0 = int(std::floor(std::min(x0, x1) - r - 1)), bx1 = int(std::ceil(std::max(x0, x1) + r + 1));
    int by0 = int(std::floor(std::min(y0, y1) - r - 1)), by1 = int(std::ceil(std::max(y0, y1) + r + 1));
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // Clamping to the segment makes the round ends; a zero-length line becomes a disc.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
            float d = std::hypot(px - t * dx, py - t * dy);
            blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
        }
}

void Picture::ring(float cx, float cy, float r, float thickness, Colour c) {
    for (int y = int(cy - r - thickness); y <= int(cy + r + thickness); ++y)
        for (int x = int(cx - r - thickness); x <= int(cx + r + thickness); ++x) {
            // Distance from the circle of radius r, which is the middle of the stroke, so half the
            // thickness lies on either side.
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            blend(x, y, c, std::clamp(thickness / 2 - d + 0.5f, 0.0f, 1.0f));
        }
}

void Picture::text(float cx, float cy, const std::string& s, int scale, Colour c) {
    // The last character needs no gap after it, so one dot column comes off.
    const int width = (int(s.size()) * kAdvanceX - 1) * scale, height = kGlyphH * scale;
    const int x0 = int(std::lround(cx - width / 2.0f)), y0 = int(std::lround(cy - height / 2.0f));
    for (std::size_t i = 0; i < s.size(); ++i)
        for (int gy = 0; gy < kGlyphH; ++gy)
            for (int gx = 0; gx < kGlyphW; ++gx)
                if (glyphPixel(s[i], gx, gy)) {
                    int px = x0 + (int(i) * kAdvanceX + gx) * scale, py = y0 + gy * scale;
                    rect(float(px), float(py), float(px + scale), float(py + scale), c);
                }
}

void Picture::clear(int x0, int y0, int x1, int y1) {
    for (int y = std::max(y0, 0); y < std::min(y1, h()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, w()); ++x)
            SDL_memset(static_cast<uint8_t*>(s_->pixels) + y * s_->pitch + x * 4, 0, 4);
}

void Picture::blit(const Picture& src, int x, int y) {
    SDL_Rect to{x, y, src.w(), src.h()};
    // Copies alpha as it is instead of blending, so transparent source pixels also overwrite. The
    // mode stays set on the source surface.
    SDL_SetSurfaceBlendMode(src.s_, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src.s_, nullptr, s_, &to);
}

bool Picture::savePng(const std::string& path) const {
    if (!s_) return false;
    std::string tmp = path + ".part";
    if (IMG_SavePNG(s_, tmp.c_str()) != 0) {
        std::fprintf(stderr, "asset_gen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    // With an error code, a failed rename returns false instead of throwing.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace gen

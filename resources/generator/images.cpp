// PNG and JPEG pictures: a flat colour of the name's own, a darker border to show the edges, and the
// file name written across it. Flags: transparent (nothing visible: hidden detectors and hit boxes),
// overlay (clear inside, only a border and the name: art meant to lie over other art), light (pale,
// for art the game tints), plain (the colour alone, no border or name: a page the player paints on),
// dot (a soft round dot of the colour on clear: a brush the game stamps and tints), color=RRGGBB,
// hole=X0,Y0,X1,Y1 (a clear window, y up from the bottom), sides=N (clear bands N pixels wide at the
// left and right edges: art that waits beside the screen in a frame of the screen's size),
// border=tb (the border on the top and bottom only: a panel whose sides may stand past the screen's
// edges), tick=F (a mark across the picture at F of its width: a target on a bar), draw=KIND (a drawing of that kind
// instead, drawings.cpp).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "drawings.h"
#include "font.h"
#include "generator.h"

namespace gen {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba fromHsv(float h, float s, float v) {
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    auto u = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
    return {u(r), u(g), u(b), 255};
}

Rgba colourFor(const Entry& e) {
    std::string hex = e.value("color");
    if (hex.size() == 6) {
        unsigned v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
    }
    uint32_t h = stableHash(e.file);
    float hue = static_cast<float>(h % 360);
    float sat = e.has("light") ? 0.12f + (h >> 9) % 10 / 100.0f : 0.45f + (h >> 9) % 40 / 100.0f;
    float val = e.has("light") ? 1.0f : 0.65f + (h >> 17) % 30 / 100.0f;
    return fromHsv(hue, sat, val);
}

}  // namespace

Colour entryColour(const Entry& e) {
    Rgba c = colourFor(e);
    return {c.r, c.g, c.b, 255};
}

namespace {

class Canvas {
public:
    Canvas(int w, int h) : s_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Canvas() { SDL_FreeSurface(s_); }
    bool ok() const { return s_ != nullptr; }
    SDL_Surface* surface() const { return s_; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }

    void fill(int x0, int y0, int x1, int y1, Rgba c) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w()), y1 = std::min(y1, h());
        for (int y = y0; y < y1; ++y) {
            auto* row = static_cast<uint8_t*>(s_->pixels) + y * s_->pitch;
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = row + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
    }
    void frame(int thickness, Rgba c) {
        fill(0, 0, w(), thickness, c);
        fill(0, h() - thickness, w(), h(), c);
        fill(0, 0, thickness, h(), c);
        fill(w() - thickness, 0, w(), h(), c);
    }
    void text(int x, int y, const std::string& s, int scale, Rgba c) {
        for (std::size_t i = 0; i < s.size(); ++i)
            for (int gy = 0; gy < kGlyphH; ++gy)
                for (int gx = 0; gx < kGlyphW; ++gx)
                    if (glyphPixel(s[i], gx, gy)) {
                        int px = x + (static_cast<int>(i) * kAdvanceX + gx) * scale, py = y + gy * scale;
                        fill(px, py, px + scale, py + scale, c);
                    }
    }

    // A disc filling the picture, its edge softened over about one pixel.
    void dot(Rgba c) {
        const float cx = w() / 2.0f, cy = h() / 2.0f, r = std::min(cx, cy);
        for (int y = 0; y < h(); ++y) {
            auto* row = static_cast<uint8_t*>(s_->pixels) + y * s_->pitch;
            for (int x = 0; x < w(); ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                float cover = std::clamp(r - d, 0.0f, 1.0f);
                uint8_t* p = row + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = static_cast<uint8_t>(std::lround(cover * 255));
            }
        }
    }

private:
    SDL_Surface* s_;
};

// The name in as few lines and as large as fit, centred; on art too small for all of it, as much
// of its start as fits.
void writeName(Canvas& cv, const std::string& fullName, Rgba ink, Rgba backing, bool atTop) {
    int margin = cv.w() >= 24 ? 3 : 0;
    int perLine = (cv.w() - 2 * margin) / kAdvanceX;
    int maxLines = (cv.h() - 2 * margin + 2) / kAdvanceY;
    if (perLine < 1 || maxLines < 1) return;  // too small for any text
    std::size_t room = static_cast<std::size_t>(perLine * maxLines);
    std::string name = fullName.size() > room ? fullName.substr(0, room) : fullName;
    int lines =
        static_cast<int>((name.size() + static_cast<std::size_t>(perLine) - 1) / static_cast<std::size_t>(perLine));
    perLine = static_cast<int>((name.size() + static_cast<std::size_t>(lines) - 1) / static_cast<std::size_t>(lines));
    int scale = 1;
    while (scale < 6 && perLine * kAdvanceX * (scale + 1) <= (cv.w() - 2 * margin) * 4 / 5 &&
           lines * kAdvanceY * (scale + 1) <= (cv.h() - 2 * margin) * 3 / 5)
        ++scale;
    int blockW = perLine * kAdvanceX * scale, blockH = lines * kAdvanceY * scale;
    // Overlays keep their middle clear (it is often a window onto other art): the name goes on top.
    int x0 = (cv.w() - blockW) / 2, y0 = atTop ? margin + 2 : (cv.h() - blockH) / 2;
    if (atTop) cv.fill(x0 - scale, y0 - scale, x0 + blockW + scale, y0 + blockH, backing);
    for (int l = 0; l < lines; ++l) {
        std::string part = name.substr(static_cast<std::size_t>(l * perLine), static_cast<std::size_t>(perLine));
        int lx = (cv.w() - static_cast<int>(part.size()) * kAdvanceX * scale) / 2;
        cv.text(lx, y0 + l * kAdvanceY * scale, part, scale, ink);
    }
}

bool writeDrawing(const Entry& e, const std::string& path) {
    const Drawing* draw = drawingFor(e.value("draw"));
    if (!draw || e.extension() != "png") {
        std::fprintf(stderr, "%s: %s: no drawing \"%s\" for a .%s file\n", e.source.c_str(), e.file.c_str(),
                     e.value("draw").c_str(), e.extension().c_str());
        return false;
    }
    Picture pic(e.width, e.height);
    return pic.ok() && (*draw)(pic, e) && pic.savePng(path);
}

bool writeImage(const Entry& e, const std::string& path) {
    if (e.width <= 0 || e.height <= 0) {
        std::fprintf(stderr, "%s: %s needs a size WxH\n", e.source.c_str(), e.file.c_str());
        return false;
    }
    if (!e.value("draw").empty()) return writeDrawing(e, path);
    bool jpeg = e.extension() != "png";
    Canvas cv(e.width, e.height);
    if (!cv.ok()) return false;
    Rgba base = colourFor(e);
    Rgba dark{uint8_t(base.r * 3 / 5), uint8_t(base.g * 3 / 5), uint8_t(base.b * 3 / 5), 255};
    int lum = (base.r * 299 + base.g * 587 + base.b * 114) / 1000;
    Rgba ink = lum > 140 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    int border = std::clamp(std::min(e.width, e.height) / 40, 1, 4);

    if (e.has("transparent") && !jpeg) {
        cv.fill(0, 0, e.width, e.height, {0, 0, 0, 0});
    } else if (e.has("plain")) {
        cv.fill(0, 0, e.width, e.height, base);
    } else if (e.has("dot") && !jpeg) {
        cv.fill(0, 0, e.width, e.height, {0, 0, 0, 0});
        cv.dot(base);
    } else if (e.has("overlay") && !jpeg) {
        cv.fill(0, 0, e.width, e.height, {0, 0, 0, 0});
        cv.frame(std::max(border, 2), base);
        writeName(cv, e.file, ink, base, true);
    } else {
        cv.fill(0, 0, e.width, e.height, base);
        cv.frame(border, dark);
        if (e.value("border") == "tb") {
            cv.fill(0, border, border, e.height - border, base);
            cv.fill(e.width - border, border, e.width, e.height - border, base);
        }
        writeName(cv, e.file, ink, base, false);
    }
    std::string hole = e.value("hole");
    if (!hole.empty() && !jpeg) {
        int x0, y0, x1, y1;
        if (std::sscanf(hole.c_str(), "%d,%d,%d,%d", &x0, &y0, &x1, &y1) == 4)
            cv.fill(x0, e.height - y1, x1, e.height - y0, {0, 0, 0, 0});
    }
    // A mark across the whole height at that share of the width (a target on a bar).
    if (float tick = std::strtof(e.value("tick").c_str(), nullptr); tick > 0 && tick < 1) {
        int x = int(std::lround(tick * e.width));
        cv.fill(x - 4, 0, x + 4, e.height, {60, 60, 60, 255});
        cv.fill(x - 2, 0, x + 2, e.height, {255, 255, 255, 255});
    }
    int sides = std::atoi(e.value("sides").c_str());
    if (sides > 0 && !jpeg) {
        cv.fill(0, 0, sides, e.height, {0, 0, 0, 0});
        cv.fill(e.width - sides, 0, e.width, e.height, {0, 0, 0, 0});
    }

    int rc;
    if (jpeg) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(cv.surface(), SDL_PIXELFORMAT_RGB24, 0);
        rc = rgb ? IMG_SaveJPG(rgb, path.c_str(), 90) : -1;
        SDL_FreeSurface(rgb);
    } else {
        rc = IMG_SavePNG(cv.surface(), path.c_str());
    }
    if (rc != 0) std::fprintf(stderr, "%s: %s\n", e.source.c_str(), SDL_GetError());
    return rc == 0;
}

WriterRegistration images({"png", "jpg", "jpeg"}, writeImage);

}  // namespace
}  // namespace gen

#pragma once
// A small raster for the generated particle images and skeleton pages: soft-edged ellipses,
// rectangles and strokes on a transparent RGBA picture, saved as PNG.
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace gen {

struct Colour {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Parses RRGGBB; `fallback` when the text is not six hex digits.
Colour parseColour(const std::string& hex, Colour fallback);

class Picture {
public:
    Picture(int w, int h);  // fully transparent
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return s_ != nullptr; }
    int w() const;
    int h() const;

    // Coordinates in pixels, y down. Edges are smoothed over about one pixel.
    void ellipse(float cx, float cy, float rx, float ry, Colour c);
    void rect(float x0, float y0, float x1, float y1, Colour c);
    // The half of an ellipse below its centre line (a laughing mouth, a bowl).
    void lowerHalfEllipse(float cx, float cy, float rx, float ry, Colour c);
    // A thick line through the points of an arc of the ellipse (cx, cy, rx, ry) from a0 to a1
    // degrees (0 to the right, counter-clockwise as seen on screen).
    void arc(float cx, float cy, float rx, float ry, float a0, float a1, float thickness, Colour c);
    // A soft round glow: opaque in the middle, fading to the edge.
    void glow(float cx, float cy, float r, Colour c);
    void star(float cx, float cy, float outer, float inner, Colour c);
    // A thick straight stroke with round ends.
    void line(float x0, float y0, float x1, float y1, float thickness, Colour c);
    // A circle's outline.
    void ring(float cx, float cy, float r, float thickness, Colour c);
    // Text in the generator's bitmap font, `scale` pixels a font dot, centred on (cx, cy).
    void text(float cx, float cy, const std::string& s, int scale, Colour c);
    // Makes a rectangle clear again.
    void clear(int x0, int y0, int x1, int y1);
    // Copies `src` with its top-left corner at (x, y).
    void blit(const Picture& src, int x, int y);

    // Written beside and renamed, so a stopped build leaves no broken file.
    bool savePng(const std::string& path) const;

private:
    void blend(int x, int y, Colour c, float coverage);
    SDL_Surface* s_;
};

}  // namespace gen

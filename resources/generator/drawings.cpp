// The drawings of draw=KIND lines. Points given on a line (tip=, end=, spots=, canal=) are in the
// picture's pixels with y up from the bottom, as the game places things in a picture; the painters
// below work y down.
#include "drawings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace gen {
namespace {

const Colour kInk{52, 38, 40, 255}, kWhite{255, 255, 255, 255}, kSkin{255, 214, 184, 255};
const Colour kSkinEdge{222, 160, 128, 255}, kLips{214, 78, 92, 255}, kMouthInside{140, 40, 56, 255};
const Colour kTear{120, 196, 255, 235}, kCheek{255, 160, 160, 200};

Colour shade(Colour c, float k) {
    auto f = [k](uint8_t v) { return uint8_t(std::clamp(v * k, 0.0f, 255.0f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}
Colour alpha(Colour c, uint8_t a) { return {c.r, c.g, c.b, a}; }

// "1,2;3,4" -> {{1,2},{3,4}}: groups by ';', numbers by ','.
std::vector<std::vector<float>> groups(const std::string& text) {
    std::vector<std::vector<float>> out;
    std::stringstream all(text);
    for (std::string group; std::getline(all, group, ';');) {
        std::vector<float> g;
        std::stringstream nums(group);
        for (std::string n; std::getline(nums, n, ',');) g.push_back(std::strtof(n.c_str(), nullptr));
        if (!g.empty()) out.push_back(g);
    }
    return out;
}

bool bad(const Entry& e, const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", e.source.c_str(), e.file.c_str(), what);
    return false;
}

// A point of the line's `key=X,Y` (y up) in the painters' y-down pixels.
bool pointOf(const Entry& e, const char* key, float& x, float& y) {
    auto g = groups(e.value(key));
    if (g.size() != 1 || g[0].size() != 2) return false;
    x = g[0][0], y = e.height - g[0][1];
    return true;
}

int number(const Entry& e, const char* key, int fallback) {
    std::string v = e.value(key);
    return v.empty() ? fallback : std::atoi(v.c_str());
}

// A board: the line's colour with a darker border, as flat art is.
void board(Picture& p, Colour c) {
    p.rect(0, 0, p.w(), p.h(), shade(c, 0.6f));
    const float b = std::clamp(std::min(p.w(), p.h()) / 40.0f, 1.0f, 4.0f);
    p.rect(b, b, p.w() - b, p.h() - b, c);
}

// --- the babies lying on the changing table ------------------------------------------------------

struct LyingFace {
    float leftX, rightX, eyeY;  // y down
};

// The eyes of the lying babies, where the scene puts their crying particles.
LyingFace lyingFace(const Entry& e) {
    const bool girl = e.value("baby") == "girl";
    const float lx = girl ? 93 : 104, rx = girl ? 205 : 199, y = girl ? 309.5f : 306.5f;
    return {lx, rx, e.height - y};
}

void lyingEyes(Picture& p, const LyingFace& f, bool open, float r) {
    for (float x : {f.leftX, f.rightX}) {
        if (open) {
            p.ellipse(x, f.eyeY, r, r * 1.1f, kWhite);
            p.ellipse(x, f.eyeY + r * 0.15f, r * 0.68f, r * 0.75f, kInk);
            p.ellipse(x - r * 0.25f, f.eyeY - r * 0.3f, r * 0.22f, r * 0.22f, kWhite);
        } else {
            p.arc(x, f.eyeY - r * 0.3f, r, r * 0.7f, 200, 340, 5, kInk);
        }
    }
}

bool drawLying(Picture& p, const Entry& e) {
    const bool girl = e.value("baby") == "girl", sleeping = e.has("sleeping");
    const LyingFace f = lyingFace(e);
    const float w = p.w(), h = p.h(), cx = (f.leftX + f.rightX) / 2;
    const float headRx = std::min((f.rightX - f.leftX) / 2 + 50, w / 2 - 24), headRy = headRx * 0.95f;
    const float headCy = f.eyeY + 14;
    Colour cloth = girl ? Colour{240, 122, 170, 255} : Colour{92, 150, 232, 255};
    Colour hair = girl ? Colour{196, 138, 64, 255} : Colour{122, 80, 44, 255};
    // Legs up at the bottom, the bare middle where the diaper goes, arms beside the body.
    for (float s : {-1.f, 1.f}) {
        p.ellipse(w / 2 + s * 58, h - 46, 34, 44, kSkinEdge);
        p.ellipse(w / 2 + s * 58, h - 46, 30, 40, kSkin);
        p.ellipse(w / 2 + s * 112, headCy + headRy + 70, 24, 62, shade(cloth, 0.8f));
        p.ellipse(w / 2 + s * 116, headCy + headRy + 128, 20, 20, kSkin);
    }
    const float bodyTop = headCy + headRy - 20, bodyBottom = h - 60;
    p.ellipse(w / 2, (bodyTop + bodyBottom) / 2, 100, (bodyBottom - bodyTop) / 2, kSkinEdge);
    p.ellipse(w / 2, (bodyTop + bodyBottom) / 2, 96, (bodyBottom - bodyTop) / 2 - 4, kSkin);
    p.ellipse(w / 2, bodyTop + (bodyBottom - bodyTop) * 0.32f, 98, (bodyBottom - bodyTop) * 0.3f, cloth);
    // The head, ears and hair.
    for (float s : {-1.f, 1.f}) p.ellipse(cx + s * headRx, headCy, 22, 26, kSkinEdge);
    p.ellipse(cx, headCy, headRx, headRy, kSkinEdge);
    p.ellipse(cx, headCy, headRx - 4, headRy - 4, kSkin);
    if (girl) {
        p.ellipse(cx + 30, headCy - headRy + 6, 26, 16, {232, 64, 120, 255});
        p.ellipse(cx + 76, headCy - headRy + 14, 26, 16, {232, 64, 120, 255});
        p.ellipse(cx + 53, headCy - headRy + 10, 9, 10, kWhite);
    } else {
        p.arc(cx, headCy - headRy + 30, headRx * 0.5f, 26, 40, 140, 12, hair);
    }
    p.ellipse(f.leftX - 14, f.eyeY + 34, 16, 9, kCheek);
    p.ellipse(f.rightX + 14, f.eyeY + 34, 16, 9, kCheek);
    lyingEyes(p, f, !sleeping, 19);
    const float mouthY = f.eyeY + 52;
    if (sleeping) p.ellipse(cx, mouthY, 8, 6, kLips);
    else p.arc(cx, mouthY - 12, 22, 16, 200, 340, 6, kLips);
    return true;
}

// The crying faces laid over the lying baby: skin over the calm face, then the expression.
bool drawLyingFace(Picture& p, const Entry& e) {
    const LyingFace f = lyingFace(e);
    const float cx = (f.leftX + f.rightX) / 2, mouthY = f.eyeY + 52;
    const int expr = number(e, "expr", 1);
    if (expr < 1 || expr > 3) return bad(e, "expr= must be 1, 2 or 3");
    p.ellipse(cx, f.eyeY + 22, (f.rightX - f.leftX) / 2 + 30, 62, kSkin);
    lyingEyes(p, f, expr == 2, 19);
    if (expr == 2) {  // eyes open and wet, the mouth turned down
        for (float x : {f.leftX, f.rightX}) p.ellipse(x + 8, f.eyeY + 24, 5, 8, kTear);
        p.arc(cx, mouthY + 10, 22, 14, 20, 160, 6, kLips);
    } else {  // eyes squeezed shut, the mouth open in a wail
        const float open = expr == 3 ? 1.4f : 1.0f;
        p.ellipse(cx, mouthY + 2, 20 * open, 16 * open, kLips);
        p.ellipse(cx, mouthY + 3, 15 * open, 11 * open, kMouthInside);
        for (float x : {f.leftX, f.rightX}) p.line(x, f.eyeY + 8, x + (x < cx ? -3 : 3), f.eyeY + 34, 6, kTear);
    }
    return true;
}

// --- what the standing babies carry -----------------------------------------------------------

// Two streams hanging from the top edge at streams=X1,X2 (the eyes, seen from where the picture
// stands), each ending in a drop.
bool drawTears(Picture& p, const Entry& e) {
    auto g = groups(e.value("streams"));
    if (g.size() != 1 || g[0].empty()) return bad(e, "streams=X1,X2 names where the tears run");
    const float h = p.h();
    for (float x : g[0]) {
        for (int i = 0; i < 12; ++i) {
            float t = i / 11.0f;
            p.ellipse(x, 2 + t * (h - 22), 3 + 3 * t, 4, kTear);
        }
        p.ellipse(x, h - 10, 7, 9, kTear);
        p.ellipse(x - 2, h - 13, 2, 3, alpha(kWhite, 200));
    }
    return true;
}

// Glasses whose lenses lie on the eyes: lens=DX,CY,GAP,R (from the middle, y down, in pixels).
bool drawGlasses(Picture& p, const Entry& e) {
    auto g = groups(e.value("lens"));
    if (g.size() != 1 || g[0].size() != 4) return bad(e, "lens=DX,CY,GAP,R places the lenses");
    const float cx = p.w() / 2.0f + g[0][0], cy = g[0][1], half = g[0][2] / 2, r = g[0][3];
    const Colour frame = shade(entryColour(e), 0.75f);
    for (float s : {-1.f, 1.f}) {
        p.ellipse(cx + s * half, cy, r, r * 0.9f, {200, 230, 255, 90});
        p.ring(cx + s * half, cy, r, 6, frame);
        p.line(cx + s * (half + r), cy - 4, s < 0 ? 2.f : p.w() - 2.f, cy - 10, 5, frame);
    }
    p.arc(cx, cy + 2, half - r, 10, 20, 160, 5, frame);
    return true;
}

// A paint brush on clear, its bristles' tip at the lower left (where the hint points).
bool drawBrush(Picture& p, const Entry&) {
    const float w = p.w(), h = p.h();
    // Thin, so the board it stands beside stays in view behind it.
    p.line(w * 0.42f, h * 0.6f, w * 0.9f, h * 0.12f, w * 0.06f, {168, 112, 60, 255});
    p.line(w * 0.3f, h * 0.72f, w * 0.44f, h * 0.58f, w * 0.1f, {190, 196, 206, 255});
    p.line(w * 0.17f, h * 0.94f, w * 0.3f, h * 0.74f, w * 0.09f, {230, 60, 120, 255});
    return true;
}

// A thought bubble: a white cloud for the wish in its middle, two small puffs trailing down left.
bool drawBubble(Picture& p, const Entry&) {
    const float w = p.w(), h = p.h();
    const Colour edge{150, 170, 200, 255};
    p.ellipse(w * 0.53f, h * 0.41f, w * 0.46f, h * 0.38f, edge);
    p.ellipse(w * 0.53f, h * 0.41f, w * 0.46f - 4, h * 0.38f - 4, kWhite);
    p.ellipse(w * 0.12f, h * 0.85f, 10, 10, edge);
    p.ellipse(w * 0.12f, h * 0.85f, 7, 7, kWhite);
    p.ellipse(w * 0.05f, h * 0.95f, 6, 6, edge);
    p.ellipse(w * 0.05f, h * 0.95f, 4, 4, kWhite);
    return true;
}

// The shower: a thin hose along the top from the left end to its head at the right end (where the
// bath sprays from, about 26 below the top), the rest clear.
bool drawShower(Picture& p, const Entry&) {
    const float w = p.w(), y = 22;
    p.line(0, y, w - 80, y, 12, {150, 160, 176, 255});
    p.rect(w - 90, y - 12, w - 66, y + 12, {120, 130, 146, 255});
    p.ellipse(w - 40, y + 4, 34, 18, {170, 180, 196, 255});
    for (int i = 0; i < 5; ++i) p.ellipse(w - 60 + i * 10, y + 16, 3, 3, {80, 90, 110, 255});
    return true;
}

// Dirt or foam: a few soft, see-through blobs of the line's colour.
bool drawBlobs(Picture& p, const Entry& e) {
    const float w = p.w(), h = p.h();
    const Colour c = alpha(entryColour(e), uint8_t(number(e, "alpha", 170)));
    const float spots[][3] = {
        {0.5f, 0.5f, 0.3f}, {0.3f, 0.4f, 0.2f}, {0.7f, 0.42f, 0.2f}, {0.38f, 0.66f, 0.18f}, {0.64f, 0.66f, 0.18f}};
    for (auto& s : spots) p.ellipse(w * s[0], h * s[1], w * s[2], h * s[2] * 1.1f, c);
    if (e.has("foam"))
        for (auto& s : spots) p.ring(w * s[0], h * s[1], std::min(w, h) * s[2] * 0.6f, 3, alpha(kWhite, 230));
    return true;
}

// --- the doctor's boards -------------------------------------------------------------------------

// The ear board: an ear with its canal drawn darker through the corridor pieces, canal=X0,Y0,X1,Y1;...
bool drawEarBoard(Picture& p, const Entry& e) {
    board(p, entryColour(e));
    const float w = p.w(), h = p.h();
    p.ellipse(w / 2, h / 2, w * 0.47f, h * 0.45f, kSkinEdge);
    p.ellipse(w / 2, h / 2, w * 0.47f - 6, h * 0.45f - 6, kSkin);
    auto rects = groups(e.value("canal"));
    if (rects.empty()) return bad(e, "canal=X0,Y0,X1,Y1;... lists the canal's pieces");
    for (int pass = 0; pass < 2; ++pass)
        for (auto& r : rects) {
            if (r.size() != 4) return bad(e, "each canal piece is X0,Y0,X1,Y1");
            const float grow = pass == 0 ? 8 : 0;
            p.rect(r[0] - grow, h - r[3] - grow, r[2] + grow, h - r[1] + grow,
                   pass == 0 ? Colour{150, 84, 70, 255} : Colour{196, 118, 100, 255});
        }
    return true;
}

// The belly board: a round belly with a navel and faint rings where it is ticklish, spots=X,Y;...
bool drawBellyBoard(Picture& p, const Entry& e) {
    board(p, entryColour(e));
    const float w = p.w(), h = p.h();
    p.ellipse(w / 2, h / 2, w * 0.44f, h * 0.44f, kSkinEdge);
    p.ellipse(w / 2, h / 2, w * 0.44f - 6, h * 0.44f - 6, kSkin);
    p.ellipse(w / 2, h * 0.58f, 12, 14, kSkinEdge);
    auto spots = groups(e.value("spots"));
    if (spots.empty()) return bad(e, "spots=X,Y;... lists the ticklish spots");
    for (auto& s : spots) {
        if (s.size() != 2) return bad(e, "each spot is X,Y");
        p.ring(s[0], h - s[1], 46, 5, {230, 130, 130, 120});
        p.ring(s[0], h - s[1], 28, 4, {230, 130, 130, 90});
    }
    return true;
}

// --- the play room and the colouring book ---------------------------------------------------------

// Seventeen simple figures in thick lines, clear inside, for the child to colour (n=1..17).
bool drawOutline(Picture& p, const Entry& e) {
    const int n = number(e, "n", 0);
    const float w = p.w(), h = p.h(), cx = w / 2, cy = h / 2, t = 9;
    const Colour k = kInk;
    auto circle = [&](float x, float y, float r) { p.ring(x, y, r, t, k); };
    auto seg = [&](float x0, float y0, float x1, float y1) { p.line(x0, y0, x1, y1, t, k); };
    auto box = [&](float x0, float y0, float x1, float y1) {
        seg(x0, y0, x1, y0), seg(x1, y0, x1, y1), seg(x1, y1, x0, y1), seg(x0, y1, x0, y0);
    };
    switch (n) {
    case 1:  // sun
        circle(cx, cy, 110);
        for (int i = 0; i < 12; ++i) {
            float a = i * 3.14159f / 6;
            seg(cx + std::cos(a) * 140, cy + std::sin(a) * 140, cx + std::cos(a) * 200, cy + std::sin(a) * 200);
        }
        break;
    case 2:  // flower
        for (int i = 0; i < 6; ++i) {
            float a = (i + 0.5f) * 3.14159f / 3;
            circle(cx + std::cos(a) * 95, cy - 60 + std::sin(a) * 95, 50);
        }
        circle(cx, cy - 60, 40);
        seg(cx, cy + 100, cx, h - 20);
        break;
    case 3:  // house
        box(cx - 160, cy - 20, cx + 160, h - 30);
        seg(cx - 190, cy - 10, cx, 30), seg(cx, 30, cx + 190, cy - 10);
        box(cx - 40, h - 150, cx + 40, h - 30);
        box(cx + 70, cy + 30, cx + 130, cy + 90);
        break;
    case 4:  // fish
        p.ring(cx - 30, cy, 150, t, k);
        seg(cx + 110, cy, cx + 250, cy - 100), seg(cx + 250, cy - 100, cx + 250, cy + 100),
            seg(cx + 250, cy + 100, cx + 110, cy);
        circle(cx - 110, cy - 40, 18);
        break;
    case 5:  // star
        for (int i = 0; i < 10; ++i) {
            float a0 = (90 + i * 36) * 3.14159f / 180, a1 = (90 + (i + 1) * 36) * 3.14159f / 180;
            float r0 = i % 2 ? 90 : 210, r1 = i % 2 ? 210 : 90;
            seg(cx + std::cos(a0) * r0, cy - std::sin(a0) * r0, cx + std::cos(a1) * r1, cy - std::sin(a1) * r1);
        }
        break;
    case 6:  // balloon
        p.ring(cx, cy - 50, 140, t, k);
        seg(cx, cy + 100, cx - 30, h - 20);
        break;
    case 7:  // tree
        circle(cx, cy - 60, 150);
        box(cx - 40, cy + 90, cx + 40, h - 20);
        break;
    case 8:  // car
        box(cx - 230, cy + 20, cx + 230, cy + 130);
        seg(cx - 130, cy + 20, cx - 80, cy - 80), seg(cx - 80, cy - 80, cx + 100, cy - 80),
            seg(cx + 100, cy - 80, cx + 150, cy + 20);
        circle(cx - 130, cy + 160, 45), circle(cx + 130, cy + 160, 45);
        break;
    case 9:  // cat's face
        circle(cx, cy + 20, 170);
        seg(cx - 150, cy - 60, cx - 140, cy - 200), seg(cx - 140, cy - 200, cx - 60, cy - 140);
        seg(cx + 150, cy - 60, cx + 140, cy - 200), seg(cx + 140, cy - 200, cx + 60, cy - 140);
        circle(cx - 60, cy - 10, 22), circle(cx + 60, cy - 10, 22);
        break;
    case 10:  // butterfly
        circle(cx - 120, cy - 70, 90), circle(cx + 120, cy - 70, 90);
        circle(cx - 100, cy + 100, 65), circle(cx + 100, cy + 100, 65);
        p.arc(cx, cy, 18, 150, 0, 360, t, k);
        break;
    case 11:  // boat
        seg(cx - 230, cy + 60, cx + 230, cy + 60), seg(cx - 230, cy + 60, cx - 150, cy + 170),
            seg(cx - 150, cy + 170, cx + 150, cy + 170), seg(cx + 150, cy + 170, cx + 230, cy + 60);
        seg(cx + 20, cy + 60, cx + 20, 30), seg(cx + 20, 30, cx + 180, cy + 20),
            seg(cx + 180, cy + 20, cx + 20, cy + 20);
        break;
    case 12:  // apple
        circle(cx, cy + 20, 170);
        seg(cx, cy - 150, cx + 20, cy - 210);
        p.ring(cx + 60, cy - 190, 30, t, k);
        break;
    case 13:  // snowman
        circle(cx, cy + 125, 105), circle(cx, cy - 105, 80);
        break;
    case 14:  // heart
        p.arc(cx - 85, cy - 50, 90, 90, 0, 200, t, k);
        p.arc(cx + 85, cy - 50, 90, 90, -20, 180, t, k);
        seg(cx - 173, cy - 20, cx, cy + 190), seg(cx + 173, cy - 20, cx, cy + 190);
        break;
    case 15:  // rocket
        box(cx - 70, cy - 100, cx + 70, cy + 150);
        seg(cx - 70, cy - 100, cx, cy - 210), seg(cx, cy - 210, cx + 70, cy - 100);
        seg(cx - 70, cy + 60, cx - 150, cy + 180), seg(cx - 150, cy + 180, cx - 70, cy + 150);
        seg(cx + 70, cy + 60, cx + 150, cy + 180), seg(cx + 150, cy + 180, cx + 70, cy + 150);
        circle(cx, cy - 60, 30);
        break;
    case 16:  // cloud and rain
        circle(cx - 110, cy - 40, 80), circle(cx, cy - 90, 100), circle(cx + 110, cy - 40, 80);
        for (float x : {cx - 120, cx - 40, cx + 40, cx + 120}) seg(x, cy + 80, x - 20, cy + 160);
        break;
    case 17:  // teddy bear's face
        circle(cx, cy + 20, 160);
        circle(cx - 140, cy - 130, 55), circle(cx + 140, cy - 130, 55);
        circle(cx, cy + 90, 50);
        break;
    default: return bad(e, "n= must be 1 to 17");
    }
    return true;
}

// A brush size: a disc growing with size=1..4, ringed when selected.
bool drawSizeDisc(Picture& p, const Entry& e) {
    const int k = number(e, "size", 0);
    if (k < 1 || k > 4) return bad(e, "size= must be 1 to 4");
    const float c = p.w() / 2.0f, r = 3.0f + 3.5f * k;
    if (e.has("ringed")) {
        p.ellipse(c, c, c - 1, c - 1, {255, 200, 60, 255});
        p.ellipse(c, c, c - 5, c - 5, kWhite);
    }
    p.ellipse(c, c, r, r, {60, 60, 70, 255});
    return true;
}

// A pattern stamp n=1..29, white on pale grey (the game tints it, so the marks show in the chosen
// colour on a deeper shade of it): stripes, dots, checks, stars, rings or zigzags, in five densities.
bool drawPattern(Picture& p, const Entry& e) {
    const int n = number(e, "n", 0);
    if (n < 1 || n > 29) return bad(e, "n= must be 1 to 29");
    const int kind = (n - 1) % 6, density = 2 + (n - 1) / 6;
    const float w = p.w(), h = p.h(), step = w / density;
    p.rect(0, 0, w, h, {170, 170, 170, 255});
    switch (kind) {
    case 0:
        for (int i = -density; i <= 2 * density; ++i) p.line(i * step, 0, i * step + h, h, step * 0.35f, kWhite);
        break;
    case 1:
        for (int y = 0; y < density; ++y)
            for (int x = 0; x < density; ++x)
                p.ellipse((x + 0.5f) * step, (y + 0.5f) * step, step * 0.3f, step * 0.3f, kWhite);
        break;
    case 2:
        for (int y = 0; y < density; ++y)
            for (int x = 0; x < density; ++x)
                if ((x + y) % 2 == 0) p.rect(x * step, y * step, (x + 1) * step, (y + 1) * step, kWhite);
        break;
    case 3:
        for (int y = 0; y < density; ++y)
            for (int x = 0; x < density; ++x)
                p.star((x + 0.5f) * step, (y + 0.5f) * step, step * 0.45f, step * 0.2f, kWhite);
        break;
    case 4:
        for (int y = 0; y < density; ++y)
            for (int x = 0; x < density; ++x) p.ring((x + 0.5f) * step, (y + 0.5f) * step, step * 0.3f, 3, kWhite);
        break;
    default:
        for (int y = 0; y < density; ++y)
            for (int x = 0; x < density; ++x) {
                float x0 = x * step, y0 = (y + 0.7f) * step;
                p.line(x0, y0, x0 + step / 2, y0 - step * 0.4f, 4, kWhite);
                p.line(x0 + step / 2, y0 - step * 0.4f, x0 + step, y0, 4, kWhite);
            }
    }
    return true;
}

// A letter to match, letter=A: large on a flat tile, or with round on a round object.
bool drawLetter(Picture& p, const Entry& e) {
    const std::string letter = e.value("letter");
    if (letter.size() != 1) return bad(e, "letter= takes one letter");
    const Colour c = entryColour(e);
    const float w = p.w(), h = p.h();
    if (e.has("round")) {
        p.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, shade(c, 0.6f));
        p.ellipse(w / 2, h / 2, w / 2 - 8, h / 2 - 8, c);
    } else {
        board(p, c);
    }
    const int scale = int(std::min(w * 0.6f / 5, h * 0.6f / 7));
    const int lum = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    const Colour ink = lum > 150 ? kInk : kWhite;
    p.text(w / 2 + scale / 2.0f, h / 2 + scale / 2.0f, letter, scale, alpha(lum > 150 ? kWhite : kInk, 160));
    p.text(w / 2, h / 2, letter, scale, ink);
    return true;
}

// A toy: bright and round, with a star on it.
bool drawToy(Picture& p, const Entry& e) {
    const float w = p.w(), h = p.h(), r = std::min(w, h) / 2 - 3;
    const Colour c = entryColour(e);
    p.ellipse(w / 2, h / 2, r, r, shade(c, 0.7f));
    p.ellipse(w / 2, h / 2, r - 4, r - 4, c);
    p.star(w / 2, h / 2, r * 0.55f, r * 0.24f, {255, 240, 120, 255});
    p.ellipse(w / 2 - r * 0.45f, h / 2 - r * 0.5f, r * 0.18f, r * 0.12f, alpha(kWhite, 200));
    return true;
}

// Rubbish: a grey crumpled lump with creases.
bool drawRubbish(Picture& p, const Entry& e) {
    const float w = p.w(), h = p.h();
    const uint32_t seed = stableHash(e.file);
    const Colour grey{150, 150, 146, 255}, dark{96, 96, 92, 255};
    for (int i = 0; i < 7; ++i) {
        float a = i * 0.9f + (seed % 7);
        float x = w / 2 + std::cos(a) * w * 0.2f, y = h / 2 + std::sin(a) * h * 0.18f;
        p.ellipse(x, y, w * 0.22f, h * 0.2f, dark);
        p.ellipse(x, y, w * 0.22f - 3, h * 0.2f - 3, grey);
    }
    for (int i = 0; i < 4; ++i) {
        float a = i * 1.7f + (seed % 5);
        p.line(w / 2, h / 2, w / 2 + std::cos(a) * w * 0.3f, h / 2 + std::sin(a) * h * 0.28f, 3, dark);
    }
    return true;
}

// A cradle part's silhouette, part 1..4 (the canopy, the two ends, the rocker), in the box
// (x0, y0, w, h) of the picture, y down.
void cradleSilhouette(Picture& p, int part, float x0, float y0, float w, float h, Colour c) {
    const Colour edge = shade(c, 0.6f);
    for (auto [k, in] : {std::pair{edge, 0.f}, std::pair{c, 4.f}}) {
        if (part == 1) {  // an arch
            p.rect(x0 + in, y0 + h * 0.45f, x0 + w - in, y0 + h - in, k);
            p.ellipse(x0 + w / 2, y0 + h * 0.45f + 1, w / 2 - in, h * 0.45f - in, k);
        } else if (part == 4) {  // a wide low arc
            p.lowerHalfEllipse(x0 + w / 2, y0 + in, w * 0.48f - in, h * 0.9f - in, k);
        } else {  // a tall rounded post
            p.rect(x0 + w * 0.2f + in, y0 + h * 0.15f, x0 + w * 0.8f - in, y0 + h - in, k);
            p.ellipse(x0 + w / 2, y0 + h * 0.15f, w * 0.3f - in, h * 0.12f - in, k);
        }
    }
}

// A cradle part, part=1..4, the same shape for the part and its thumbnail, in the line's colour.
bool drawCradlePart(Picture& p, const Entry& e) {
    const int part = number(e, "part", 0);
    if (part < 1 || part > 4) return bad(e, "part= must be 1 to 4");
    cradleSilhouette(p, part, 0, 0, p.w(), p.h(), entryColour(e));
    return true;
}

// The cradle's outline: each part's silhouette, faint, in its own colour where it goes:
// places=X,Y,W,H;... (y down, in the order of the parts) and colors=RRGGBB,...
bool drawCradleOutline(Picture& p, const Entry& e) {
    auto places = groups(e.value("places"));
    std::vector<std::string> colours;
    std::stringstream ss(e.value("colors"));
    for (std::string c; std::getline(ss, c, ',');) colours.push_back(c);
    if (places.size() != 4 || colours.size() != 4) return bad(e, "places= and colors= name the four parts");
    for (int part : {4, 1, 2, 3}) {
        auto& b = places[part - 1];
        if (b.size() != 4) return bad(e, "each place is X,Y,W,H");
        cradleSilhouette(p, part, b[0], b[1], b[2], b[3], alpha(parseColour(colours[part - 1], {}), 110));
    }
    return true;
}

// A diaper, its tabs at the upper corners: state=3 both fastened, 1 the left one open, 2 both open.
bool drawDiaper(Picture& p, const Entry& e) {
    const int state = number(e, "state", 0);
    if (state < 1 || state > 3) return bad(e, "state= must be 1, 2 or 3");
    const float w = p.w(), h = p.h();
    const Colour body{246, 246, 250, 255}, edge{180, 186, 200, 255}, tab = entryColour(e);
    p.rect(w * 0.12f, h * 0.12f, w * 0.88f, h * 0.5f, edge);
    p.lowerHalfEllipse(w / 2, h * 0.45f, w * 0.38f, h * 0.5f, edge);
    p.rect(w * 0.12f + 3, h * 0.12f + 3, w * 0.88f - 3, h * 0.5f, body);
    p.lowerHalfEllipse(w / 2, h * 0.45f, w * 0.38f - 3, h * 0.5f - 3, body);
    const bool leftOpen = state != 3, rightOpen = state == 2;
    for (bool left : {true, false}) {
        const bool open = left ? leftOpen : rightOpen;
        const float x0 = left ? (open ? 0 : w * 0.12f) : (open ? w * 0.78f : w * 0.66f);
        p.rect(x0, h * 0.14f, x0 + w * 0.22f, h * 0.36f, shade(tab, 0.7f));
        p.rect(x0 + 2, h * 0.14f + 2, x0 + w * 0.22f - 2, h * 0.36f - 2, tab);
    }
    return true;
}

// The hint hand: a pointing hand on clear, its fingertip at tip=X,Y marked with a ring.
bool drawHand(Picture& p, const Entry& e) {
    float tx, ty;
    if (!pointOf(e, "tip", tx, ty)) return bad(e, "tip=X,Y names the fingertip");
    const float w = p.w(), h = p.h();
    const float px = w * 0.6f, py = h * 0.7f;  // the palm
    p.line(tx, ty, px - 10, py - 20, 26, kSkinEdge);
    p.line(tx, ty, px - 10, py - 20, 20, kSkin);
    p.ellipse(px, py, w * 0.34f, h * 0.2f, kSkinEdge);
    p.ellipse(px, py, w * 0.34f - 3, h * 0.2f - 3, kSkin);
    for (int i = 0; i < 3; ++i) p.arc(px + 6, py - 12 + i * 14, w * 0.2f, 6, 200, 340, 3, kSkinEdge);
    p.ring(tx, ty, 11, 4, {255, 80, 60, 255});
    return true;
}

// Flat art with one or two words written large (what a button does, what a bubble opens):
// label=WORDS, ~ for a blank and | between lines; "round" for a round button.
bool drawLabel(Picture& p, const Entry& e) {
    std::string text = e.value("label");
    if (text.empty()) return bad(e, "label= holds the words");
    std::replace(text.begin(), text.end(), '~', ' ');
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l, '|');) lines.push_back(l);
    const Colour c = entryColour(e);
    if (e.has("round")) {
        p.ellipse(p.w() / 2.0f, p.h() / 2.0f, p.w() / 2.0f - 2, p.h() / 2.0f - 2, shade(c, 0.6f));
        p.ellipse(p.w() / 2.0f, p.h() / 2.0f, p.w() / 2.0f - 7, p.h() / 2.0f - 7, c);
    } else {
        board(p, c);
    }
    std::size_t longest = 1;
    for (auto& l : lines) longest = std::max(longest, l.size());
    const float room = e.has("round") ? 0.7f : 0.86f;
    const float tall = e.has("high") ? 0.4f : 0.7f;
    int scale = int(std::min(p.w() * room / (longest * 6.0f), p.h() * tall / (lines.size() * 9.0f)));
    scale = std::max(scale, 1);
    const int lum = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    const Colour ink = lum > 150 ? kInk : kWhite;
    // "high": a page's question, above the buttons on its lower half.
    const float middle = e.has("high") ? p.h() * 0.36f : p.h() / 2.0f;
    const float lineH = 9.0f * scale, top = middle - lineH * (lines.size() - 1) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) p.text(p.w() / 2.0f, top + i * lineH, lines[i], scale, ink);
    return true;
}

// A tool: a handle from the far corner to its working end at end=X,Y, the end drawn and ringed.
bool drawTool(Picture& p, const Entry& e) {
    float ex, ey;
    if (!pointOf(e, "end", ex, ey)) return bad(e, "end=X,Y names the working end");
    const float w = p.w(), h = p.h();
    const float hx = ex < w / 2 ? w - 8 : 8, hy = ey < h / 2 ? h - 8 : 8;  // the handle's far end
    const Colour c = entryColour(e);
    const float thick = std::max(8.0f, std::min(w, h) * 0.16f);
    p.line(hx, hy, ex, ey, thick + 4, shade(c, 0.6f));
    p.line(hx, hy, ex, ey, thick, c);
    const std::string kind = e.value("end_kind", "tip");
    const Colour metal{200, 206, 216, 255}, edge{110, 116, 130, 255};
    const float r = std::min(w, h) * 0.2f;
    if (kind == "blade") {
        p.line(ex, ey, ex + (hx - ex) * 0.3f, ey + (hy - ey) * 0.3f, thick * 1.6f, edge);
        p.line(ex, ey, ex + (hx - ex) * 0.3f, ey + (hy - ey) * 0.3f, thick * 1.2f, metal);
    } else if (kind == "bowl") {
        p.ellipse(ex, ey, r, r * 0.7f, edge), p.ellipse(ex, ey, r - 3, r * 0.7f - 3, metal);
    } else if (kind == "head") {
        p.ellipse(ex, ey, r * 1.2f, r * 0.8f, {90, 150, 220, 255});
        for (int i = -2; i <= 2; ++i) p.line(ex + i * r * 0.4f, ey, ex + i * r * 0.5f, ey + r, 4, {90, 150, 220, 255});
    } else {  // a soft tip, as of a swab
        p.ellipse(ex, ey, std::max(6.0f, r * 0.6f), std::max(6.0f, r * 0.6f), kWhite);
    }
    p.ring(ex, ey, std::max(8.0f, r * 0.7f), 3, {255, 80, 60, 255});
    return true;
}

// A pacifier seen from the front: a shield of the line's colour, the ring to hold it by in front.
bool drawPacifier(Picture& p, const Entry& e) {
    const float w = p.w(), h = p.h();
    const Colour c = entryColour(e);
    p.ellipse(w / 2, h / 2, w * 0.46f, h * 0.4f, shade(c, 0.7f));
    p.ellipse(w / 2, h / 2, w * 0.46f - 3, h * 0.4f - 3, c);
    p.ring(w / 2, h / 2 + h * 0.05f, std::min(w, h) * 0.28f, 6, {255, 255, 255, 235});
    p.ellipse(w / 2, h / 2, w * 0.08f, h * 0.1f, shade(c, 0.8f));
    return true;
}

// A bubble's front: a thin rim and a shine, clear inside, over the picture of what it opens.
bool drawBubbleRim(Picture& p, const Entry&) {
    const float c = p.w() / 2.0f, r = p.w() / 2.0f - 4;
    p.ring(c, c, r, 5, {255, 255, 255, 200});
    p.arc(c, c, r * 0.78f, r * 0.78f, 110, 160, 8, {255, 255, 255, 170});
    return true;
}

const std::map<std::string, Drawing>& drawings() {
    static const std::map<std::string, Drawing> all = {
        {"lying", drawLying},
        {"lying_face", drawLyingFace},
        {"tears", drawTears},
        {"glasses", drawGlasses},
        {"brush", drawBrush},
        {"bubble", drawBubble},
        {"shower", drawShower},
        {"blobs", drawBlobs},
        {"ear_board", drawEarBoard},
        {"belly_board", drawBellyBoard},
        {"outline", drawOutline},
        {"size_disc", drawSizeDisc},
        {"pattern", drawPattern},
        {"letter", drawLetter},
        {"toy", drawToy},
        {"rubbish", drawRubbish},
        {"cradle_part", drawCradlePart},
        {"diaper", drawDiaper},
        {"hand", drawHand},
        {"label", drawLabel},
        {"tool", drawTool},
        {"cradle_outline", drawCradleOutline},
        {"pacifier", drawPacifier},
        {"bubble_rim", drawBubbleRim},
    };
    return all;
}

}  // namespace

const Drawing* drawingFor(const std::string& kind) {
    auto it = drawings().find(kind);
    return it == drawings().end() ? nullptr : &it->second;
}

}  // namespace gen

// Particle descriptions (".plist"): an emitter of one of a few styles, in the manifest line's
// colour, bursting for the line's duration ("0.5s") or running endlessly ("endless"), and a
// small white picture beside it ("<name>_particle.png") that the particles tint.
//   activitySelection.plist  0.5s  style=stars  color=ffd040
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "generator.h"
#include "shapes.h"

namespace gen {
namespace {

enum class Shape { Star, Disc, Ring, Drop, Heart, Glow };

// The table below fills these fields by position, so a field added or moved in the middle shifts
// the values of every row.
struct Style {
    Shape shape;
    int count;  // particles alive at once
    // In seconds. An endless emitter divides count by life, so life must not be 0.
    float life, lifeVar;
    // An angleVar of 180 either way covers the full circle.
    float angle, angleVar, speed, speedVar;
    float gravityY;
    // Size at birth and at death: stars shrink from 36 to 8, smoke grows from 40 to 90.
    float size, sizeEnd;
    float posVarX, posVarY;
    // Turn reached at the end of life. 0 also keeps the particle upright from the start, which
    // drops and tears need.
    float spinEnd;
    bool additive;
};

// Burst styles send everything out in the first frames; endless ones keep a steady stream.
const std::map<std::string, Style>& styles() {
    static const std::map<std::string, Style> s = {
        {"stars", {Shape::Star, 40, 0.8f, 0.3f, 90, 180, 220, 80, -150, 36, 8, 10, 10, 360, true}},
        {"sparkle", {Shape::Glow, 60, 1.0f, 0.4f, 90, 180, 120, 60, -60, 28, 4, 60, 40, 0, true}},
        {"rain", {Shape::Glow, 80, 1.6f, 0.4f, 270, 10, 160, 40, -120, 26, 6, 400, 10, 0, true}},
        {"fireworks", {Shape::Star, 70, 0.9f, 0.2f, 90, 180, 320, 60, -200, 24, 4, 4, 4, 180, true}},
        {"bubbles", {Shape::Ring, 30, 1.2f, 0.4f, 90, 60, 90, 40, 60, 40, 56, 40, 20, 0, false}},
        {"drops", {Shape::Drop, 30, 0.7f, 0.2f, 90, 50, 200, 60, -600, 22, 14, 10, 6, 0, false}},
        {"tears", {Shape::Drop, 12, 0.9f, 0.2f, 270, 20, 60, 20, -300, 18, 12, 4, 2, 0, false}},
        {"stream", {Shape::Drop, 60, 0.8f, 0.1f, 270, 6, 260, 30, -400, 20, 16, 8, 0, 0, false}},
        {"hearts", {Shape::Heart, 24, 1.0f, 0.3f, 90, 60, 160, 50, 40, 40, 20, 20, 10, 30, false}},
        {"crumbs", {Shape::Disc, 30, 0.7f, 0.2f, 90, 70, 180, 60, -500, 16, 10, 20, 6, 180, false}},
        {"smoke", {Shape::Glow, 30, 1.5f, 0.4f, 90, 30, 50, 20, 20, 40, 90, 20, 10, 0, false}},
        {"dust", {Shape::Glow, 40, 3.0f, 1.0f, 90, 180, 20, 10, 0, 14, 8, 480, 360, 0, true}},
        {"beam", {Shape::Glow, 50, 0.4f, 0.1f, 270, 3, 500, 50, 0, 30, 12, 3, 0, 0, true}},
    };
    return s;
}

void drawShape(Picture& p, Shape shape) {
    const Colour white{255, 255, 255, 255};
    // Expects a square picture. At 32 pixels the centre is 16 and the radius 15, which leaves a
    // pixel for the soft edge.
    float c = p.w() / 2.0f, r = p.w() / 2.0f - 1;
    switch (shape) {
    case Shape::Star: p.star(c, c, r, r * 0.45f, white); break;
    case Shape::Disc: p.ellipse(c, c, r, r, white); break;
    case Shape::Ring:
        // A faint body, a solid rim inside it and a small shine at the upper left, since y runs
        // down.
        p.ellipse(c, c, r, r, {255, 255, 255, 70});
        p.arc(c, c, r - 2, r - 2, 0, 360, 3, white);
        p.ellipse(c - r * 0.35f, c - r * 0.35f, r * 0.18f, r * 0.18f, white);
        break;
    case Shape::Drop:
        p.ellipse(c, c + r * 0.3f, r * 0.6f, r * 0.6f, white);
        // Ten flat slices narrow upwards from the round belly into a tip: with r = 15 the half
        // width falls from 9 to 0.9 while y goes from 20.5 to 4.3.
        for (int i = 0; i < 10; ++i)
            p.ellipse(c, c + r * 0.3f - i * r * 0.12f, r * 0.6f * (1 - i / 10.0f), 1.5f, white);
        break;
    case Shape::Heart:
        p.ellipse(c - r * 0.42f, c - r * 0.2f, r * 0.5f, r * 0.5f, white);
        p.ellipse(c + r * 0.42f, c - r * 0.2f, r * 0.5f, r * 0.5f, white);
        // Twelve slices narrow downwards from the two lobes to form the point.
        for (int i = 0; i < 12; ++i) p.ellipse(c, c + i * r * 0.07f, r * 0.9f * (1 - i / 12.0f), 2, white);
        break;
    case Shape::Glow: p.glow(c, c, r, white); break;
    }
}

std::string key(const char* k, float v) {
    char buf[128];
    // The longest key used here, finishParticleSizeVariance, fits the buffer with room to spare;
    // snprintf would cut a longer one short and leave broken XML.
    std::snprintf(buf, sizeof buf, "  <key>%s</key><real>%g</real>\n", k, v);
    return buf;
}

// Red, green, blue and alpha of one end of the particles' life, with their variances.
std::string colourKeys(const std::string& prefix, Colour c, float alpha, float variance) {
    std::string s;
    // Bytes become fractions of one: the green of ffd040 is 208, written as 0.815686.
    const std::pair<const char*, float> parts[] = {
        {"Red", c.r / 255.0f}, {"Green", c.g / 255.0f}, {"Blue", c.b / 255.0f}};
    for (auto [name, v] : parts) s += key((prefix + name).c_str(), v);
    s += key((prefix + "Alpha").c_str(), alpha);
    for (auto [name, v] : parts) s += key((prefix + "Variance" + name).c_str(), variance);
    // Alpha does not vary, so all particles of an emitter fade alike.
    return s + key((prefix + "VarianceAlpha").c_str(), 0);
}

// Writes two files. `path` is the temporary name main renames later, while the picture goes
// straight to its final name in the same folder through savePng. True means both were written.
bool writeParticles(const Entry& e, const std::string& path) {
    std::string styleName = e.value("style", "stars");
    auto it = styles().find(styleName);
    if (it == styles().end()) {
        std::fprintf(stderr, "%s: %s: no particle style \"%s\"\n", e.source.c_str(), e.file.c_str(), styleName.c_str());
        return false;
    }
    const Style& st = it->second;
    bool endless = e.has("endless");
    if (!endless && e.seconds <= 0) {
        std::fprintf(stderr, "%s: %s needs a duration (0.5s) or endless\n", e.source.c_str(), e.file.c_str());
        return false;
    }
    // A missing or malformed colour gives white.
    Colour col = parseColour(e.value("color"), {255, 255, 255, 255});
    // Taken from e.file, because `path` ends in ".part" and would give the wrong stem.
    std::string base = std::filesystem::path(e.file).stem().string();
    std::string texture = base + "_particle.png";

    // A burst lets all its particles out within its first frames or over its duration, whichever
    // is longer; a stream keeps its count alive.
    float rate = endless ? st.count / st.life : st.count / std::min(e.seconds, 0.1f);
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    s += key("emitterType", 0);
    s += key("maxParticles", float(st.count));
    s += key("emissionRate", rate);
    // A duration of -1 marks an endless emitter.
    s += key("duration", endless ? -1 : e.seconds);
    s += key("particleLifespan", st.life);
    s += key("particleLifespanVariance", st.lifeVar);
    s += key("angle", st.angle);
    s += key("angleVariance", st.angleVar);
    s += key("speed", st.speed);
    s += key("speedVariance", st.speedVar);
    s += key("gravityx", 0);
    s += key("gravityy", st.gravityY);
    s += key("sourcePositionx", 0);
    s += key("sourcePositiony", 0);
    s += key("sourcePositionVariancex", st.posVarX);
    s += key("sourcePositionVariancey", st.posVarY);
    s += key("startParticleSize", st.size);
    // A quarter either way: stars of 36 start between 27 and 45.
    s += key("startParticleSizeVariance", st.size / 4);
    s += key("finishParticleSize", st.sizeEnd);
    s += key("finishParticleSizeVariance", 0);
    s += key("rotationStart", 0);
    // Styles that spin start turned by up to half a circle either way, so the particles do not all
    // look the same.
    s += key("rotationStartVariance", st.spinEnd > 0 ? 180 : 0);
    s += key("rotationEnd", st.spinEnd);
    s += key("rotationEndVariance", 0);
    s += colourKeys("startColor", col, 1, 0.1f);
    // Same colour with alpha 0, so particles fade out instead of vanishing.
    s += colourKeys("finishColor", col, 0, 0);
    s += key("blendFuncSource", 770);
    // OpenGL's blend factors: 1 adds the particle's light to what lies behind, 771 (one minus
    // source alpha) covers it normally.
    s += key("blendFuncDestination", st.additive ? 1 : 771);
    s += "  <key>textureFileName</key><string>" + texture + "</string>\n</dict>\n</plist>\n";

    std::ofstream out(path, std::ios::binary);
    out << s;
    if (!out) return false;
    out.close();

    Picture pic(32, 32);
    drawShape(pic, st.shape);
    return pic.savePng((std::filesystem::path(path).parent_path() / texture).string());
}

// Constructing this object registers the writer before main starts.
WriterRegistration particles({"plist"}, writeParticles);

}  // namespace
}  // namespace gen

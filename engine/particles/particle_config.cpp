/*
 * Turns an XML property list of emitter settings into a ParticleConfig and remembers the good ones
 * by file name. A load looks in the cache, then finds and reads the file, parses it and stores the
 * result if parsing succeeded. The parser walks key and value pairs and hands each number, checked
 * and clamped, to a setter looked up in a table. A file that cannot be found, read or parsed gives
 * an inert config and a false ok flag, while a single bad value only leaves that field at its
 * default. One mutex guards the cache, and it is not held while a file is read.
 */
#include "engine/particles/particle_config.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <unordered_map>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace eng {

namespace {

// GL blend factors are small enums (the largest is below 0x8005); anything beyond is no factor.
constexpr int kBlendFactorLimit = 0xFFFF;
// A million points, degrees or seconds is past anything an emitter shows on a screen; held to it,
// the file's numbers keep every sum of them finite and every angle one the sine can reduce.
constexpr float kLargestValue = 1e6f;

std::mutex g_cacheMutex;
// Call it with g_cacheMutex held: the reference it returns leads to the shared map. The map is
// created at the first call and never deleted, so it is still there for code that runs during
// program exit.
std::unordered_map<std::string, ParticleConfig>& cache() {
    static auto* c = [] {
        auto* m = new std::unordered_map<std::string, ParticleConfig>;
        // Registered together with the map's creation, hence once. The hook takes g_cacheMutex
        // through clearCache, so it must not be run by a thread that already holds that lock.
        addResetHook([] { ParticleConfig::clearCache(); });
        return m;
    }();
    return *c;
}

// A config that emits nothing and is over at once: what a broken file gives.
// What a missing or broken file gives: an emitter that emits nothing and stays, like any endless
// one, so a scene that keeps it (to stop or move it later) never finds it gone.
ParticleConfig empty() {
    ParticleConfig c;
    c.maxParticles = 0;
    c.duration = ParticleConfig::kEndless;
    return c;
}

using Setter = std::function<void(ParticleConfig&, float)>;

// A whole number from a file's value, held inside [lo, hi] before the conversion (a float beyond
// int's range has no int value at all).
int whole(float v, int lo, int hi) { return static_cast<int>(std::clamp(v, float(lo), float(hi))); }

// Maps the file's key names to setters, so a new numeric key needs just a line here. The setters
// rely on parse having thrown out values that are not finite: whole() cannot convert a NaN, which
// passes through its clamp unchanged.
const std::map<std::string, Setter>& numericKeys() {
    // Built once, at the first call; C++ makes that initialisation safe across threads, and
    // afterwards the table is only read.
    static const std::map<std::string, Setter> keys = {
        {"emitterType", [](ParticleConfig& c, float v) { c.mode = v == 1 ? EmitterMode::Radius : EmitterMode::Gravity; }},
        {"maxParticles", [](ParticleConfig& c, float v) { c.maxParticles = whole(v, 0, ParticleConfig::kMostParticles); }},
        {"emissionRate", [](ParticleConfig& c, float v) { c.emissionRate = v; }},
        {"duration", [](ParticleConfig& c, float v) { c.duration = v; }},
        {"particleLifespan", [](ParticleConfig& c, float v) { c.life = v; }},
        {"particleLifespanVariance", [](ParticleConfig& c, float v) { c.lifeVar = v; }},
        {"angle", [](ParticleConfig& c, float v) { c.angle = v; }},
        {"angleVariance", [](ParticleConfig& c, float v) { c.angleVar = v; }},
        {"sourcePositionx", [](ParticleConfig& c, float v) { c.sourcePosition.x = v; }},
        {"sourcePositiony", [](ParticleConfig& c, float v) { c.sourcePosition.y = v; }},
        {"sourcePositionVariancex", [](ParticleConfig& c, float v) { c.sourcePositionVar.x = v; }},
        {"sourcePositionVariancey", [](ParticleConfig& c, float v) { c.sourcePositionVar.y = v; }},
        {"startParticleSize", [](ParticleConfig& c, float v) { c.startSize = v; }},
        {"startParticleSizeVariance", [](ParticleConfig& c, float v) { c.startSizeVar = v; }},
        {"finishParticleSize", [](ParticleConfig& c, float v) { c.endSize = v; }},
        {"finishParticleSizeVariance", [](ParticleConfig& c, float v) { c.endSizeVar = v; }},
        {"startColorRed", [](ParticleConfig& c, float v) { c.startColor.r = v; }},
        {"startColorGreen", [](ParticleConfig& c, float v) { c.startColor.g = v; }},
        {"startColorBlue", [](ParticleConfig& c, float v) { c.startColor.b = v; }},
        {"startColorAlpha", [](ParticleConfig& c, float v) { c.startColor.a = v; }},
        {"startColorVarianceRed", [](ParticleConfig& c, float v) { c.startColorVar.r = v; }},
        {"startColorVarianceGreen", [](ParticleConfig& c, float v) { c.startColorVar.g = v; }},
        {"startColorVarianceBlue", [](ParticleConfig& c, float v) { c.startColorVar.b = v; }},
        {"startColorVarianceAlpha", [](ParticleConfig& c, float v) { c.startColorVar.a = v; }},
        {"finishColorRed", [](ParticleConfig& c, float v) { c.endColor.r = v; }},
        {"finishColorGreen", [](ParticleConfig& c, float v) { c.endColor.g = v; }},
        {"finishColorBlue", [](ParticleConfig& c, float v) { c.endColor.b = v; }},
        {"finishColorAlpha", [](ParticleConfig& c, float v) { c.endColor.a = v; }},
        {"finishColorVarianceRed", [](ParticleConfig& c, float v) { c.endColorVar.r = v; }},
        {"finishColorVarianceGreen", [](ParticleConfig& c, float v) { c.endColorVar.g = v; }},
        {"finishColorVarianceBlue", [](ParticleConfig& c, float v) { c.endColorVar.b = v; }},
        {"finishColorVarianceAlpha", [](ParticleConfig& c, float v) { c.endColorVar.a = v; }},
        {"rotationStart", [](ParticleConfig& c, float v) { c.startSpin = v; }},
        {"rotationStartVariance", [](ParticleConfig& c, float v) { c.startSpinVar = v; }},
        {"rotationEnd", [](ParticleConfig& c, float v) { c.endSpin = v; }},
        {"rotationEndVariance", [](ParticleConfig& c, float v) { c.endSpinVar = v; }},
        {"speed", [](ParticleConfig& c, float v) { c.speed = v; }},
        {"speedVariance", [](ParticleConfig& c, float v) { c.speedVar = v; }},
        {"gravityx", [](ParticleConfig& c, float v) { c.gravity.x = v; }},
        {"gravityy", [](ParticleConfig& c, float v) { c.gravity.y = v; }},
        {"radialAcceleration", [](ParticleConfig& c, float v) { c.radialAccel = v; }},
        {"radialAccelVariance", [](ParticleConfig& c, float v) { c.radialAccelVar = v; }},
        {"tangentialAcceleration", [](ParticleConfig& c, float v) { c.tangentialAccel = v; }},
        {"tangentialAccelVariance", [](ParticleConfig& c, float v) { c.tangentialAccelVar = v; }},
        {"maxRadius", [](ParticleConfig& c, float v) { c.startRadius = v; }},
        {"maxRadiusVariance", [](ParticleConfig& c, float v) { c.startRadiusVar = v; }},
        {"minRadius", [](ParticleConfig& c, float v) { c.endRadius = v; }},
        {"minRadiusVariance", [](ParticleConfig& c, float v) { c.endRadiusVar = v; }},
        {"rotatePerSecond", [](ParticleConfig& c, float v) { c.rotatePerSecond = v; }},
        {"rotatePerSecondVariance", [](ParticleConfig& c, float v) { c.rotatePerSecondVar = v; }},
        {"blendFuncSource", [](ParticleConfig& c, float v) { c.blendSource = whole(v, 0, kBlendFactorLimit); }},
        {"blendFuncDestination", [](ParticleConfig& c, float v) { c.blendDestination = whole(v, 0, kBlendFactorLimit); }},
        {"positionType", [](ParticleConfig& c, float v) {
             // The conversion drops the fraction, so 1.9 counts as 1. A value of 7 is held to 3
             // and a value of -5 to -1, and neither matches a case below.
             int t = whole(v, -1, 3);  // out of range stays free
             c.positionType = t == 1 ? ParticlePositionType::Relative
                              : t == 2 ? ParticlePositionType::Grouped
                                       : ParticlePositionType::Free;
         }},
    };
    return keys;
}

}  // namespace

float ParticleConfig::effectiveEmissionRate() const {
    // A negative rate means none was given, so one is derived; an explicit 0 is kept and emits
    // nothing.
    if (emissionRate >= 0) return emissionRate;
    // The rate that keeps a full system full: 100 particles living 2 s each need 50 a second. A
    // life of 0 or less cannot be divided by, so the whole count is emitted per second instead.
    return life > 0 ? maxParticles / life : static_cast<float>(maxParticles);
}

ParticleConfig ParticleConfig::parse(const std::string& text, const std::string& name, bool* ok) {
    // Set to false up front, so the early returns below report failure without touching it again;
    // ok may be null.
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        logError("particles: %s is not a property list (%s at byte %td)", name.c_str(), parsed.description(),
                 parsed.offset);
        return empty();
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare dict as the root element, without the plist around it, is accepted too.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        logError("particles: %s has no <dict> of emitter keys", name.c_str());
        return empty();
    }
    ParticleConfig c;
    const auto& keys = numericKeys();
    // A property list pairs items by position: the element right after a key is its value. When a
    // key occurs twice, the later value overwrites the earlier one.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        // A key at the very end has no value; what was read before it is kept and the parse still
        // succeeds.
        if (!v) break;
        std::string key = k.text().as_string();
        std::string type = v.name();
        // The one text value, taken before the table lookup because the setters accept numbers
        // only.
        if (key == "textureFileName") {
            c.textureFile = v.text().as_string();
            continue;
        }
        auto it = keys.find(key);
        // Unknown keys are passed over silently, and before the type check, so an extra key
        // holding an array or a dict logs nothing.
        if (it == keys.end()) continue;
        float value = 0;
        // Some tools write numbers as strings.
        if (type == "real" || type == "integer" || type == "string") value = v.text().as_float();
        else if (type == "true" || type == "false") value = type == "true" ? 1.0f : 0.0f;
        else {
            // Only this key is skipped: the field keeps its default and the rest of the file still
            // counts.
            logError("particles: %s: key %s holds a <%s>, not a number", name.c_str(), key.c_str(), type.c_str());
            continue;
        }
        // An overflowing or not-a-number value would spread to every particle; the default stays.
        if (!std::isfinite(value)) {
            logError("particles: %s: key %s is not a finite number", name.c_str(), key.c_str());
            continue;
        }
        // These branches only report; the limiting is done by the clamp below and, for
        // maxParticles, by its setter. A negative count is not reported unless it is beyond the
        // general limit, and its setter raises it to 0.
        if (key == "maxParticles" && value > kMostParticles)
            logError("particles: %s: %g particles are more than the %d a system holds", name.c_str(), value,
                     kMostParticles);
        else if (std::fabs(value) > kLargestValue)
            logError("particles: %s: key %s is %g, held to %g", name.c_str(), key.c_str(), value, kLargestValue);
        // Clamped on both sides, so an angle of -3e8 arrives as -1e6. Keys that stand for whole
        // numbers are narrowed further by their setters.
        it->second(c, std::clamp(value, -kLargestValue, kLargestValue));
    }
    // Reached even when single keys were skipped: ok tells that the file had a readable dict, not
    // that every value in it was good.
    if (ok) *ok = true;
    return c;
}

// The cache key is the name as passed in, not the resolved path, so two spellings of one file are
// parsed and stored separately. Failures are not stored, and the next call tries the file again.
ParticleConfig ParticleConfig::load(const std::string& file, bool* ok) {
    {
        // The lock ends with this block, so a slow read does not hold up other threads. Two of
        // them may then miss on the same name and both parse it; the later store simply replaces
        // the earlier.
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto it = cache().find(file);
        if (it != cache().end()) {
            if (ok) *ok = true;
            // The copy is made before the lock is let go, so clearing the cache later does not
            // affect the caller's config.
            return it->second;
        }
    }
    std::string path = FileUtils::get().fullPathForFilename(file);
    if (path.empty()) {
        FileUtils::get().reportMissingAsset(file);
        if (ok) *ok = false;
        return empty();
    }
    // A particle file is a few kilobytes; past this it is no file of ours.
    constexpr std::size_t kMaxFileBytes = 1u << 20;
    std::string text, why;
    if (!readRegularFile(path, kMaxFileBytes, text, &why)) {
        logError("particles: cannot read %s: %s", path.c_str(), why.c_str());
        if (ok) *ok = false;
        return empty();
    }
    bool good = false;
    // The short name goes in for the log messages, not the full path that was read.
    ParticleConfig c = parse(text, file, &good);
    if (ok) *ok = good;
    if (good) {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        cache()[file] = c;
    }
    return c;
}

void ParticleConfig::clearCache() {
    // Configs already handed out are copies and stay valid; the next load of each name reads its
    // file again.
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    cache().clear();
}

}  // namespace eng

// Malformed particle descriptions: each is read without a crash into something a system can run,
// with the bad values logged and left at their defaults. The first rows are inputs the fuzzer found.
#include "engine/particles/particle_config.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

// Wraps keys and values in the least a property list needs, so the rows below show only what is
// malformed.
std::string dict(const std::string& body) { return "<plist><dict>" + body + "</dict></plist>"; }

// One malformed text and what must come of it: the count and life after parsing, and a piece of
// the message expected in the log.
struct Malformed {
    const char* name;
    std::string text;
    int maxParticles;
    float life;
    const char* logged;  // "" when nothing is wrong enough to log
};

}  // namespace

class ParticleFiles : public EngineTest {};

TEST_F(ParticleFiles, OutOfRangeAndNonFiniteNumbersKeepTheSystemRunnable) {
    // Ninety digits after "11" make a number near 1e91, far past the largest float of about
    // 3.4e38.
    const std::string huge(90, '4');
    // The expected values show two treatments. A number that is not finite is dropped, leaving the
    // defaults of 50 particles and a life of 1; a finite count out of range is clamped, so -1e30
    // becomes 0 and 2000000 becomes kMostParticles.
    const Malformed cases[] = {
        // A count beyond any float, so infinite (found by the fuzzer: it crashed the conversion to int).
        {"a count beyond any float",
         dict("<key>emitterType</key><integer>1</integer><key>maxParticles</key><string>11" + huge + "</string>"), 50,
         1, "key maxParticles is not a finite number"},
        {"a negative count beyond int", dict("<key>maxParticles</key><real>-1e30</real>"), 0, 1, ""},
        {"a count only a little too big", dict("<key>maxParticles</key><integer>2000000</integer>"),
         ParticleConfig::kMostParticles, 1, "more than the 10000"},
        {"an infinite life", dict("<key>particleLifespan</key><real>inf</real>"), 50, 1, "not a finite number"},
        {"a life that is not a number", dict("<key>particleLifespan</key><string>nan</string>"), 50, 1,
         "not a finite number"},
        {"a life overflowing a float", dict("<key>particleLifespan</key><real>1e999</real>"), 50, 1,
         "not a finite number"},
        {"blend factors and a position type beyond int",
         dict("<key>blendFuncSource</key><real>-1e20</real><key>blendFuncDestination</key><real>1e20</real>"
              "<key>positionType</key><real>3e9</real>"),
         50, 1, ""},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per row, so that a message from one row cannot satisfy another.
        LogCapture log;
        bool ok = false;
        ParticleConfig cfg = ParticleConfig::parse(c.text, "bad.plist", &ok);
        // A bad value does not fail the parse; the rest of the description still counts.
        EXPECT_TRUE(ok);
        EXPECT_EQ(cfg.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(cfg.life, c.life);
        // The position type must be one of the known enumerators. A value of 3e9 carried straight
        // into the enum would match none of them.
        EXPECT_EQ(cfg.positionType == ParticlePositionType::Free ||
                      cfg.positionType == ParticlePositionType::Relative ||
                      cfg.positionType == ParticlePositionType::Grouped,
                  true);
        // An empty text skips the check; it does not demand a silent log.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
    }
}

TEST_F(ParticleFiles, ASystemFromEachMalformedFileRunsAndDrawsWithinItsBounds) {
    // The first three are incomplete as documents. The others are well formed but hold numbers
    // near the float limit, so sums and products during simulation can overflow to infinity.
    const std::string files[] = {
        "",
        "<plist>",
        "<plist><dict><key>maxParticles</key></dict></plist>",
        dict("<key>duration</key><real>0.1</real><key>maxParticles</key><real>1e38</real><key>emissionRate</key>"
             "<real>1e38</real><key>speed</key><real>1e38</real><key>gravityy</key><real>-1e38</real>"),
        dict("<key>emitterType</key><integer>1</integer><key>duration</key><real>0.1</real><key>maxRadius</key>"
             "<real>3e38</real><key>rotatePerSecond</key><real>3e38</real>"),
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        LogCapture log;
        Scene* scene = runScene();
        // The Ptr keeps the system readable after it has finished and removed itself from the
        // scene.
        Ptr<ParticleSystem> ps = ParticleSystem::createWithConfig(ParticleConfig::parse(text, "bad.plist"));
        scene->addChild(ps.get());
        // Drawn while its particles live, and again once they have gone.
        for (float seconds : {0.6f, 0.9f}) {
            // With 0.1 s of emission and the default life of 1 s, the picture at 0.6 s has live
            // particles and the one at 1.5 s in total comes after the last.
            driver->advance(seconds);
            // Even with a count and a rate of 1e38 requested, the cap holds.
            EXPECT_LE(ps->getParticleCount(), static_cast<std::size_t>(ParticleConfig::kMostParticles));
            // The picture is taken to make the renderer draw these extremes; its content is not
            // checked. The caller owns the surface and must free it, and getting none is accepted
            // here.
            if (SDL_Surface* shot = driver->renderer().capture()) SDL_FreeSurface(shot);
        }
        // Drops the scene, so that the next text starts without the systems of this one.
        Director::get().reset();
    }
}

// A value no emitter can show (an angle variance of 1e38 reached a cast past long long in the sine)
// is held to the largest one that keeps the emitter's sums finite, and the system runs on it.
TEST_F(ParticleFiles, ValuesPastAnythingAnEmitterShowsAreHeldToWhatItCanUse) {
    struct Case {
        const char* key;
        float ParticleConfig::*field;
        const char* value;
    };
    const Case cases[] = {
        {"angleVariance", &ParticleConfig::angleVar, "1e38"},
        {"angle", &ParticleConfig::angle, "-3e38"},
        {"rotationStartVariance", &ParticleConfig::startSpinVar, "1e30"},
        {"speed", &ParticleConfig::speed, "1e38"},
        {"particleLifespan", &ParticleConfig::life, "1e20"},
        {"startParticleSize", &ParticleConfig::startSize, "-1e25"},
    };
    constexpr float kLargest = 1e6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LogCapture log;
        const ParticleConfig cfg = ParticleConfig::parse(
            dict(std::string("<key>") + c.key + "</key><real>" + c.value + "</real>"), "bad.plist");
        EXPECT_EQ(std::fabs(cfg.*c.field), kLargest);
        EXPECT_TRUE(log.contains(std::string("key ") + c.key + " is")) << "logged";
        Scene* scene = runScene();
        Ptr<ParticleSystem> ps = ParticleSystem::createWithConfig(cfg);
        scene->addChild(ps.get());
        driver->advance(0.2f);
        Director::get().reset();
    }
}

// Files the fuzzer found, played as it played them: on its small screen, a second of emission, then
// a picture.
class FuzzFoundParticleFiles : public EngineTest {
protected:
    eng::Size size() const override { return {96, 64}; }
};

TEST_F(FuzzFoundParticleFiles, ParticlesGrowingToAMillionPixelsAreDrawnWithoutAskingForGigabytes) {
    std::ifstream in(std::string(TESTS_SOURCE_DIR) + "/engine/particles/fuzz_found/growing_to_841176_pixels.plist");
    // Reads the raw bytes, white space included, so the parser sees the file exactly as stored.
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // A wrong path would also give an empty string, which parses to a system with nothing to draw,
    // and the test would pass without testing anything.
    ASSERT_FALSE(text.empty());
    Scene* scene = runScene();
    ParticleSystem* ps = ParticleSystem::createWithConfig(ParticleConfig::parse(text, "found.plist"));
    // The middle of the 96 by 64 screen, so that the growing particles cover it.
    ps->setPosition(48, 32);
    scene->addChild(ps);
    // Sixty frames are one second.
    driver->step(60);
    SDL_Surface* shot = driver->renderer().capture();
    EXPECT_NE(shot, nullptr);
    // SDL accepts a null surface here, so a failed capture is reported by the expectation above
    // and does not end in a crash.
    SDL_FreeSurface(shot);
}

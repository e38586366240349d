#pragma once
// What a particle description file (".plist", an XML property list with one dictionary) says.
//
// Keys read (all optional; absent keys keep the defaults below):
//   emitterType               0 gravity mode, 1 radius mode
//   maxParticles              how many may live at once; also the size of a burst (at most
//                             kMostParticles)
//   emissionRate              particles per second; absent: maxParticles / particleLifespan
//   duration                  seconds of emission, -1 for endless
//   particleLifespan(+Variance)
//   angle(+Variance)          degrees, 0 to the right, counter-clockwise
//   sourcePositionx/y, sourcePositionVariancex/y
//   startParticleSize(+Variance), finishParticleSize(+Variance)  (-1: keep the start size)
//   startColorRed/Green/Blue/Alpha(+Variance...), finishColor... the same, 0..1
//   rotationStart(+Variance), rotationEnd(+Variance)              degrees, clockwise
//   gravity mode: speed(+Variance), gravityx/y, radialAcceleration(+Variance),
//                 tangentialAcceleration(+Variance)
//   radius mode:  maxRadius(+Variance) (start), minRadius(+Variance) (end),
//                 rotatePerSecond(+Variance)
//   blendFuncSource, blendFuncDestination  GL blend factors (1 = ONE: additive when the
//                                          destination is ONE as well)
//   positionType              0 free, 1 relative, 2 grouped
//   textureFileName           the particle image, found along the resource search paths
// Unknown keys are ignored, so files written by other tools load too. Values that are not finite
// numbers are logged and leave the key at its default.
#include <string>

#include "engine/math/geometry.h"

namespace eng {

enum class EmitterMode { Gravity = 0, Radius = 1 };
// Free: particles stay where they were emitted when the system moves (a trail). Relative: they
// follow the system's parent but not the system. Grouped: they move with the system.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig {
    static constexpr float kEndless = -1;
    static constexpr float kSameAsStart = -1;
    // A file may ask for more; a system never holds more than this many particles at once.
    static constexpr int kMostParticles = 10000;

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 50;
    float emissionRate = -1;  // < 0: derived from maxParticles and life
    float duration = kEndless;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 sourcePosition, sourcePositionVar;
    float startSize = 16, startSizeVar = 0, endSize = kSameAsStart, endSizeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    // gravity mode
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    int blendSource = 770, blendDestination = 771;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    ParticlePositionType positionType = ParticlePositionType::Free;
    std::string textureFile;

    bool additive() const { return blendDestination == 1; }
    float effectiveEmissionRate() const;

    // Reads a file found along the search paths (cached by name). A missing or malformed file is
    // logged and gives `ok` false and a config that emits nothing.
    static ParticleConfig load(const std::string& file, bool* ok = nullptr);
    // The same from the text of a file; `name` is for messages.
    static ParticleConfig parse(const std::string& text, const std::string& name, bool* ok = nullptr);
    static void clearCache();
};

}  // namespace eng

#pragma once
// Comparing the screen against reference pictures made once and looked at by a person. A run with
// UPDATE_GOLDEN=1 (or without a reference) writes the reference instead and fails, so a new
// picture is never accepted without being seen.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/testing/driver.h"
#include "support/pictures.h"

namespace golden {

constexpr int kTolerance = 12;  // per channel: room for rounding, far below any real change

// "" when the pictures agree, else what differs.
inline std::string compare(SDL_Surface* actual, SDL_Surface* expected) {
    if (actual->w != expected->w || actual->h != expected->h)
        return "size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) + " against " +
               std::to_string(expected->w) + "x" + std::to_string(expected->h);
    int bad = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual->h; ++y)
        for (int x = 0; x < actual->w; ++x) {
            eng::Color4B a = pictures::pixel(actual, x, y), e = pictures::pixel(expected, x, y);
            if (!pictures::near(a, e, kTolerance)) {
                if (bad++ == 0) firstX = x, firstY = y;
            }
        }
    if (!bad) return "";
    return std::to_string(bad) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + ")";
}

// The driver's screen now against tests/golden/NAME.png.
inline void expectScreenMatches(eng::Driver& driver, const std::string& name) {
    SDL_Surface* shot = driver.renderer().capture();
    ASSERT_NE(shot, nullptr);
    std::string ref = std::string(TESTS_SOURCE_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("UPDATE_GOLDEN");
    if ((update && *update == '1') || !std::filesystem::exists(ref)) {
        eng::writeImageFile(shot, ref, false);
        SDL_FreeSurface(shot);
        FAIL() << "wrote the reference " << ref << ": look at it, then commit it";
    }
    SDL_Surface* loaded = IMG_Load(ref.c_str());
    ASSERT_NE(loaded, nullptr) << ref;
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    std::string diff = compare(shot, expected);
    if (!diff.empty()) {
        std::string actualPath = (std::filesystem::current_path() / ("golden-actual-" + name + ".png")).string();
        eng::writeImageFile(shot, actualPath, false);
        ADD_FAILURE() << name << ": " << diff << "; this run's picture is " << actualPath;
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(shot);
}

}  // namespace golden

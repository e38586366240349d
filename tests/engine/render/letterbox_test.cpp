#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

#include "engine/render/rasteriser.h"

using namespace eng;

namespace {
struct FitCase {
    Size picture, target;
    int x, y, width, height;
};
}  // namespace

TEST(Letterbox, FitsThePictureWholeAndCentresItBetweenBands) {
    const FitCase cases[] = {
        {{1024, 768}, {1024, 768}, 0, 0, 1024, 768},      // the window at the game's size
        {{1024, 768}, {1920, 1080}, 240, 0, 1440, 1080},  // 4:3 on a wide screen: bands left and right
        {{1280, 720}, {1024, 768}, 0, 96, 1024, 576},     // 16:9 in a 4:3 window: bands above and below
        {{1280, 720}, {1366, 768}, 0, 0, 1365, 768},      // nearly the same shape: a pixel's band
        {{1024, 768}, {640, 400}, 53, 0, 533, 400},       // smaller than the game
        {{1024, 768}, {0, 0}, 0, 0, 1, 1},                // a window of nothing still has a pixel
    };
    for (const FitCase& c : cases) {
        const Letterbox box = Letterbox::fit(c.picture, c.target);
        EXPECT_EQ(box.x, c.x) << c.picture << " in " << c.target;
        EXPECT_EQ(box.y, c.y) << c.picture << " in " << c.target;
        EXPECT_EQ(box.width, c.width) << c.picture << " in " << c.target;
        EXPECT_EQ(box.height, c.height) << c.picture << " in " << c.target;
    }
}

// The mouse goes back through the fit the picture was drawn with: a point drawn at a pixel is the
// point the mouse on that pixel gives.
TEST(Letterbox, TheMouseLandsWhereThePictureUnderItWasDrawn) {
    const Size game{1024, 768};
    const Letterbox box = Letterbox::fit(game, {1920, 1080});  // at (240, 0), 1440 x 1080
    const Affine drawn = Rasteriser::worldToPixels(game, {float(box.width), float(box.height)});
    for (Vec2 world : {Vec2(0, 0), Vec2(512, 384), Vec2(1024, 768), Vec2(168, 705), Vec2(1000, 10)}) {
        const Vec2 pixel = drawn.apply(world) + Vec2(float(box.x), float(box.y));
        Vec2 back;
        EXPECT_TRUE(box.toWorld(pixel, game, back)) << world;
        EXPECT_NEAR(back.x, world.x, 1e-3) << world;
        EXPECT_NEAR(back.y, world.y, 1e-3) << world;
    }
    Vec2 p;
    EXPECT_TRUE(box.toWorld({960, 540}, game, p));
    EXPECT_EQ(p, Vec2(512, 384)) << "the window's middle is the game's";
    EXPECT_TRUE(box.toWorld({240, 0}, game, p));
    EXPECT_EQ(p, Vec2(0, 768)) << "the picture's top left corner, y up";
}

TEST(Letterbox, APointInABandIsOutsideAndHeldOnThePicturesEdge) {
    const Size game{1280, 720};
    const Letterbox box = Letterbox::fit(game, {1024, 768});  // at (0, 96), 1024 x 576
    Vec2 p;
    EXPECT_FALSE(box.toWorld({512, 20}, game, p));  // in the band above
    EXPECT_EQ(p, Vec2(640, 720));
    EXPECT_FALSE(box.toWorld({-30, 700}, game, p));  // left of the window, in the band below
    EXPECT_EQ(p, Vec2(0, 0));
    EXPECT_TRUE(box.toWorld({1024, 672}, game, p));  // the bottom right corner is still inside
    EXPECT_EQ(p, Vec2(1280, 0));
}

// Quads far bigger than the screen (a sprite zoomed enormously, a particle of absurd size read from
// a broken file) still cover the screen where they lie over it, and never make the software
// rasteriser allocate for the part that lies off it.
#include "engine/render/rasteriser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;

namespace {
constexpr Color4B kGreen{0, 255, 0, 255};

struct Huge {
    float scale, rotation;
    Vec2 offset;  // of the sprite's centre from the screen's, in sprite pixels before scaling
};
}  // namespace

class Rasterising : public EngineTest {
protected:
    eng::Size size() const override { return {64, 48}; }
};

TEST_F(Rasterising, AQuadFarBiggerThanTheScreenCoversItWhereItLies) {
    const Huge cases[] = {
        {1e3f, 0, {}}, {1e5f, 0, {}}, {841176.0f, 0, {}}, {1e6f, 30, {}}, {1e7f, 45, {}}, {2e5f, 0, {0.45f, 0}},
    };
    for (const Huge& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " rotation " << c.rotation);
        Scene* scene = runScene();
        Sprite* s = Sprite::createWithTexture(pictures::solid(4, 4, kGreen));
        s->setPosition(32 + c.offset.x * 4 * c.scale, 24 + c.offset.y * 4 * c.scale);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        scene->addChild(s);
        driver->step();
        SDL_Surface* shot = driver->renderer().capture();
        ASSERT_NE(shot, nullptr);
        const int at[][2] = {{32, 24}, {1, 1}, {62, 46}, {1, 46}, {62, 1}};
        for (auto& p : at)
            EXPECT_TRUE(pictures::near(pictures::pixel(shot, p[0], p[1]), kGreen)) << p[0] << "," << p[1];
        SDL_FreeSurface(shot);
        Director::get().reset();
    }
}

// SDL's software triangles interpolate texture coordinates in 32-bit fixed point, which a turned
// picture big both on screen and in texels overflows: the texels read then lie outside the
// picture (the certificate's tilted full-screen photo faulted, seldom enough that only a long soak
// showed it). Drawn in pieces, every point inside the turned picture shows the picture.
class RasterisingLarge : public EngineTest {
protected:
    eng::Size size() const override { return {1920, 1080}; }
};

TEST_F(RasterisingLarge, ABigTurnedPictureShowsOnlyItsOwnTexels) {
    Scene* scene = runScene();
    for (float angle : {-24.0f, 7.0f, 63.0f}) {
        SCOPED_TRACE(testing::Message() << "rotation " << angle);
        Sprite* s = Sprite::createWithTexture(pictures::solid(1920, 1080, kGreen));
        s->setPosition(960, 540);
        s->setScale(0.6f);
        s->setRotation(angle);
        scene->addChild(s);
        driver->step();
        SDL_Surface* shot = driver->renderer().capture();
        ASSERT_NE(shot, nullptr);
        int wrong = 0;
        // Points over the picture's middle half, turned with it (y up, as the engine and the shot count).
        float a = -angle * float(M_PI) / 180;
        for (float x = -0.25f; x <= 0.25f; x += 0.01f)
            for (float y = -0.25f; y <= 0.25f; y += 0.01f) {
                float px = x * 1152, py = y * 648;
                int sx = int(960 + px * std::cos(a) - py * std::sin(a)),
                    sy = int(540 + px * std::sin(a) + py * std::cos(a));
                if (!pictures::near(pictures::pixel(shot, sx, sy), kGreen)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(shot);
        s->removeFromParent();
    }
}

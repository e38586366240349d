// Quads far bigger than the screen (a sprite zoomed enormously, a particle of absurd size read from
// a broken file) still cover the screen where they lie over it, and never make the software
// rasteriser allocate for the part that lies off it.
#include "engine/render/rasteriser.h"

#include <gtest/gtest.h>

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
        for (auto& p : at) EXPECT_TRUE(pictures::near(pictures::pixel(shot, p[0], p[1]), kGreen)) << p[0] << "," << p[1];
        SDL_FreeSurface(shot);
        Director::get().reset();
    }
}

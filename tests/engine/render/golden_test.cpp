// The renderer against reference pictures (support/golden.h).
#include "support/golden.h"

#include <gtest/gtest.h>

#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;
using pictures::solid;

namespace {
// Four coloured quarters, so a flip, a turn or a wrong texture rect shows.
Texture* quarters(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [s](int x, int y, int fw, int fh, Color4B c) {
        SDL_Rect r{x, y, fw, fh};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, w / 2, h / 2, {230, 40, 40, 255});          // top left red
    fill(w / 2, 0, w - w / 2, h / 2, {40, 200, 60, 255});  // top right green
    fill(0, h / 2, w / 2, h - h / 2, {50, 80, 230, 255});  // bottom left blue
    fill(w / 2, h / 2, w - w / 2, h - h / 2, {240, 220, 60, 255});
    auto* t = new Texture(s, "");
    AutoreleasePool::add(t);
    return t;
}

Sprite* put(Node* parent, Texture* t, Vec2 at, int z = 0) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

}  // namespace

class GoldenPictures : public EngineTest {
protected:
    Size size() const override { return {320, 240}; }

    void expectMatches(const std::string& name) { golden::expectScreenMatches(*driver, name); }
};

TEST_F(GoldenPictures, TransformsColoursOrderAndCanvases) {
    Scene* scene = runScene();
    Texture* q = quarters(40, 30);
    put(scene, solid(320, 240, {70, 70, 80, 255}), {160, 120}, -10);  // backdrop

    put(scene, q, {40, 200});                         // as it is
    put(scene, q, {100, 200})->setRotation(30);       // turned clockwise
    put(scene, q, {160, 200})->setScale(1.5f, 0.6f);  // squashed
    put(scene, q, {220, 200})->setSkewX(30);          // leaning
    Sprite* flipped = put(scene, q, {280, 200});
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);

    put(scene, q, {40, 130})->setColor({255, 120, 120});               // tinted
    put(scene, q, {100, 130})->setOpacity(110);                        // half seen over the backdrop
    Sprite* rect = Sprite::createWithTexture(q, Rect(20, 0, 20, 15));  // only the green quarter
    rect->setPosition(160, 130);
    rect->setScale(2);
    scene->addChild(rect);

    // A parent turning its children with it; one child behind it, one in front.
    Sprite* parent = put(scene, solid(50, 50, {250, 250, 250, 255}), {240, 120});
    parent->setRotation(-20);
    parent->setCascadeOpacityEnabled(true);
    put(parent, solid(30, 30, {200, 60, 200, 255}), {0, 50}, -1);  // behind: its corner hides
    put(parent, solid(30, 30, {60, 200, 200, 255}), {50, 0}, 1);
    // Drawn first in the tree but raised over everything by global z.
    Sprite* raised = put(scene, solid(24, 24, {255, 140, 0, 255}), {215, 95}, -5);
    raised->setGlobalZOrder(1);

    // A canvas with stamps, drawn into a second canvas that is on screen.
    RenderTexture* inner = RenderTexture::create(40, 40);
    inner->render(Sprite::createWithTexture(q));  // centred on the canvas's origin: its top-right quarter
    Sprite* dot = Sprite::createWithTexture(solid(10, 10, {255, 255, 255, 200}));
    dot->setPosition(30, 30);
    inner->render(dot);
    RenderTexture* outer = RenderTexture::create(90, 60);
    outer->clear({20, 20, 20, 255});
    inner->setPosition(25, 30);
    outer->render(inner);
    inner->setPosition(65, 30);
    inner->setRotation(45);
    outer->render(inner);
    outer->setPosition(70, 45);
    scene->addChild(outer);

    driver->step();
    expectMatches("transforms_colours_order_canvases");
}

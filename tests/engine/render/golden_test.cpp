// The renderer against reference pictures made once and looked at by a person. A run with
// UPDATE_GOLDEN=1 (or without a reference) writes the reference instead and fails, so a new
// picture is never accepted without being seen.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;
using pictures::solid;

namespace {
constexpr int kTolerance = 12;  // per channel: room for rounding, far below any real change

// Four coloured quarters, so a flip, a turn or a wrong texture rect shows.
Texture* quarters(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [s](int x, int y, int fw, int fh, Color4B c) {
        SDL_Rect r{x, y, fw, fh};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, w / 2, h / 2, {230, 40, 40, 255});         // top left red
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

std::string compare(SDL_Surface* actual, SDL_Surface* expected) {
    if (actual->w != expected->w || actual->h != expected->h)
        return "size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) + " against " +
               std::to_string(expected->w) + "x" + std::to_string(expected->h);
    int bad = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual->h; ++y)
        for (int x = 0; x < actual->w; ++x) {
            Color4B a = pictures::pixel(actual, x, y), e = pictures::pixel(expected, x, y);
            if (!pictures::near(a, e, kTolerance)) {
                if (bad++ == 0) firstX = x, firstY = y;
            }
        }
    if (!bad) return "";
    return std::to_string(bad) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
           std::to_string(firstY) + ")";
}
}  // namespace

class GoldenPictures : public EngineTest {
protected:
    Size size() const override { return {320, 240}; }

    void expectMatches(const std::string& name) {
        SDL_Surface* shot = driver->renderer().capture();
        ASSERT_NE(shot, nullptr);
        std::string ref = std::string(TESTS_SOURCE_DIR) + "/golden/" + name + ".png";
        const char* update = std::getenv("UPDATE_GOLDEN");
        if ((update && *update == '1') || !std::filesystem::exists(ref)) {
            writeImageFile(shot, ref, false);
            SDL_FreeSurface(shot);
            FAIL() << "wrote the reference " << ref << ": look at it, then commit it";
        }
        SDL_Surface* loaded = IMG_Load(ref.c_str());
        ASSERT_NE(loaded, nullptr) << ref;
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        std::string diff = compare(shot, expected);
        if (!diff.empty()) {
            std::string actualPath = (std::filesystem::current_path() / ("golden-actual-" + name + ".png")).string();
            writeImageFile(shot, actualPath, false);
            ADD_FAILURE() << name << ": " << diff << "; this run's picture is " << actualPath;
        }
        SDL_FreeSurface(expected);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(shot);
    }
};

TEST_F(GoldenPictures, TransformsColoursOrderAndCanvases) {
    Scene* scene = runScene();
    Texture* q = quarters(40, 30);
    put(scene, solid(320, 240, {70, 70, 80, 255}), {160, 120}, -10);  // backdrop

    put(scene, q, {40, 200});                             // as it is
    put(scene, q, {100, 200})->setRotation(30);           // turned clockwise
    put(scene, q, {160, 200})->setScale(1.5f, 0.6f);      // squashed
    put(scene, q, {220, 200})->setSkewX(30);              // leaning
    Sprite* flipped = put(scene, q, {280, 200});
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);

    put(scene, q, {40, 130})->setColor({255, 120, 120});  // tinted
    put(scene, q, {100, 130})->setOpacity(110);           // half seen over the backdrop
    Sprite* rect = Sprite::createWithTexture(q, Rect(20, 0, 20, 15));  // only the green quarter
    rect->setPosition(160, 130);
    rect->setScale(2);
    scene->addChild(rect);

    // A parent turning its children with it; one child behind it, one in front.
    Sprite* parent = put(scene, solid(50, 50, {250, 250, 250, 255}), {240, 120});
    parent->setRotation(-20);
    parent->setCascadeOpacityEnabled(true);
    put(parent, solid(30, 30, {200, 60, 200, 255}), {0, 50}, -1);   // behind: its corner hides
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

/*
 * Checks the renderer at two levels: the list of quads that collectScreen gathers from the running
 * scene, and the pixels of a captured frame. Order tests use Marker nodes and read the list, with
 * no pixels involved. Tests of coverage, colour, blending, clipping and fades take a Capture,
 * because a headless step walks the tree without rasterising it. The scene has to be running and
 * its nodes set up before either is taken, and pixel coordinates count from the bottom-left
 * corner.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;
using pictures::near;
using pictures::pixel;
using pictures::solid;

namespace {
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Emits one flat quad whose red channel names the node, so the order of quads shows the draw order.
class Marker : public Node {
public:
    explicit Marker(uint8_t id) : id_(id) {}
    static Marker* create(uint8_t id) { return make<Marker>(id); }
    void draw(DrawContext& ctx, const Affine& world) override {
        ++draws;
        ctx.addRect(world.apply(Rect(0, 0, 1, 1)), {id_, 0, 0, 255});
    }
    // Goes up once per draw() call, which lets a test count traversals without looking at quads.
    int draws = 0;

private:
    uint8_t id_;
};

// Clips its subtree to a fixed world rect, as a scroll view does.
class Clipper : public Node {
public:
    explicit Clipper(Rect r) : r_(r) {}
    // Returning true tells the traversal that `world` now holds a clip. The rect is passed on as
    // it is, so the node's own position does not move it.
    bool clipRect(Rect& world) const override {
        world = r_;
        return true;
    }

private:
    Rect r_;
};

// Uses a fresh context on each call and reads the red channels in list order. The scene should
// hold only Markers, since another node's quads would add numbers of their own.
std::vector<int> drawOrder() {
    DrawContext ctx;
    Renderer::collectScreen(ctx);
    std::vector<int> ids;
    for (const Quad& q : ctx.quads) ids.push_back(q.color.r);
    return ids;
}

// Owns the captured surface and frees it at the end of the scope. Keep it as a local and do not
// copy it, as each copy would free the same surface.
struct Capture {
    SDL_Surface* s;
    explicit Capture(Renderer& r) : s(r.capture()) {}
    ~Capture() { SDL_FreeSurface(s); }
    Color4B at(int x, int y) const { return pixel(s, x, y); }
};
}  // namespace

class Rendering : public EngineTest {};

TEST_F(Rendering, OrderIsGlobalZThenTreeOrderWithNegativeLocalZBeforeTheParent) {
    Scene* scene = runScene();
    Marker* parent = Marker::create(1);
    scene->addChild(parent);
    parent->addChild(Marker::create(2), 1);
    Marker* under = Marker::create(3);
    parent->addChild(under, -1);
    Marker* raised = Marker::create(4);  // first in the tree, last on screen
    raised->setGlobalZOrder(1);
    parent->addChild(raised, -5);
    under->addChild(Marker::create(5), -1);
    scene->addChild(Marker::create(6));
    Marker* hidden = Marker::create(7);
    hidden->addChild(Marker::create(8));
    hidden->setVisible(false);
    scene->addChild(hidden);

    // Node 1 is preceded by its negative child 3, and 3 by its own negative child 5; then come 1,
    // its child 2 and the sibling 6. Node 4 has local z -5, which would put it ahead of 3, but
    // global z 1 moves it behind everything. Hidden node 7 takes its child 8 out with it.
    EXPECT_EQ(drawOrder(), (std::vector<int>{5, 3, 1, 2, 6, 4}));
}

// One context drawn frame after frame, as the renderer's is: raised z sorts the frame that needs
// it and no later frame inherits that (in order, or out of order again after a change).
TEST_F(Rendering, GlobalZOrdersEveryFrameOfAReusedContext) {
    Scene* scene = runScene();
    Marker* first = Marker::create(1);
    scene->addChild(first);
    Marker* second = Marker::create(2);
    second->setGlobalZOrder(3);  // over the sibling drawn after it
    scene->addChild(second);
    scene->addChild(Marker::create(4));
    DrawContext ctx;
    auto frame = [&] {
        // The context lives outside the lambda, so collectScreen has to drop the previous frame's
        // quads; otherwise the second list would hold six ids instead of three.
        Renderer::collectScreen(ctx);
        std::vector<int> ids;
        for (const Quad& q : ctx.quads) ids.push_back(q.color.r);
        return ids;
    };
    EXPECT_EQ(frame(), (std::vector<int>{1, 4, 2}));
    second->setGlobalZOrder(0);
    EXPECT_EQ(frame(), (std::vector<int>{1, 2, 4}));
    // Global z now runs -1, -2, 0 in tree order, so sorting has to swap the first two and leave 4
    // last.
    first->setGlobalZOrder(-1);
    second->setGlobalZOrder(-2);
    EXPECT_EQ(frame(), (std::vector<int>{2, 1, 4}));
}

TEST_F(Rendering, TheTraversalRunsEveryFrameWhileHeadlessFramesAreNotRasterised) {
    Marker* m = Marker::create(1);
    runScene()->addChild(m);
    driver->step(3);
    EXPECT_EQ(m->draws, 3);
    EXPECT_EQ(driver->renderer().lastQuadCount(), 1u);
    EXPECT_EQ(driver->renderer().lastBatchCount(), 0);
    // Taking a capture is what rasterises: the batch count was 0 after three steps and becomes 1
    // for the single quad.
    Capture c(driver->renderer());
    EXPECT_EQ(driver->renderer().lastBatchCount(), 1);
}

TEST_F(Rendering, ASpriteCoversItsBoxUnderScaleRotationAndAnchor) {
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithTexture(solid(100, 20, kRed));
    s->setPosition(300, 200);
    s->setRotation(90);  // clockwise: the long side now runs down the screen
    s->setScale(1, 2);   // 100 x 40 before turning
    scene->addChild(s);
    // The 100 x 40 box turned by 90 degrees covers x 280..320 and y 150..250. (300, 245) and (318,
    // 155) lie just inside it, (330, 200) and (300, 260) just outside.
    Capture c(driver->renderer());
    EXPECT_TRUE(near(c.at(300, 200), kRed));
    EXPECT_TRUE(near(c.at(300, 245), kRed));
    EXPECT_TRUE(near(c.at(318, 155), kRed));
    EXPECT_TRUE(near(c.at(330, 200), kBlack)) << "wider than 40 after turning";
    EXPECT_TRUE(near(c.at(300, 260), kBlack)) << "taller than 100 after turning";
}

TEST_F(Rendering, TintAndOpacityGoThroughVertexColourWithStraightAlpha) {
    Scene* scene = runScene();
    Sprite* tinted = Sprite::createWithTexture(solid(10, 10, {255, 255, 255, 255}));
    tinted->setColor({0, 255, 0});
    tinted->setPosition(50, 50);
    Sprite* faded = Sprite::createWithTexture(solid(10, 10, {0, 0, 255, 255}));
    faded->setOpacity(128);
    faded->setPosition(100, 50);
    Sprite* halfTexture = Sprite::createWithTexture(solid(10, 10, {255, 0, 0, 128}));
    halfTexture->setPosition(150, 50);
    scene->addChild(tinted);
    scene->addChild(faded);
    scene->addChild(halfTexture);
    Capture c(driver->renderer());
    EXPECT_TRUE(near(c.at(50, 50), kGreen)) << c.at(50, 50);
    // Opacity 128 over black gives 255 * 128 / 255 = 128. If alpha were applied twice, as when a
    // premultiplied colour is blended as straight alpha, the result would be near 64. The
    // half-transparent texture below must come out the same way.
    EXPECT_TRUE(near(c.at(100, 50), {0, 0, 128, 255})) << c.at(100, 50);
    EXPECT_TRUE(near(c.at(150, 50), {128, 0, 0, 255})) << c.at(150, 50);
}

// Quads a particle system might emit: the same texture once mixed by alpha, once added as light.
class Glow : public Node {
public:
    // Keeps a plain pointer and takes no reference, so the texture has to stay alive for as long
    // as the node is drawn.
    Glow(Texture* t, Blend b) : t_(t), b_(b) {}
    void draw(DrawContext& ctx, const Affine& world) override {
        // The index is noted before addSprite appends, so it names the new quad, whose blend can
        // then be changed. This relies on addSprite adding a quad.
        std::size_t at = ctx.quads.size();
        ctx.addSprite(t_, Rect(0, 0, 10, 10), {10, 10}, world, {255, 255, 255, 128});
        ctx.quads[at].blend = b_;
    }

private:
    Texture* t_;
    Blend b_;
};

TEST_F(Rendering, AddedLightBrightensWhatIsUnderItWhereAlphaMixes) {
    Scene* scene = runScene();
    Sprite* red = Sprite::createWithTexture(solid(100, 20, kRed));
    red->setPosition(50, 10);
    scene->addChild(red);
    Texture* green = solid(10, 10, kGreen);
    auto* mixed = make<Glow>(green, Blend::Alpha);
    mixed->setPosition(10, 5);
    auto* added = make<Glow>(green, Blend::Add);
    added->setPosition(60, 5);
    scene->addChild(mixed);
    scene->addChild(added);
    Capture c(driver->renderer());
    // The glow has alpha 128. Mixing keeps 127/255 of the red and adds 128 of green, while adding
    // leaves red at 255 and puts 128 of green on top.
    EXPECT_TRUE(near(c.at(15, 10), {127, 128, 0, 255})) << c.at(15, 10);
    EXPECT_TRUE(near(c.at(65, 10), {255, 128, 0, 255})) << c.at(65, 10);
    // The red sprite is one batch; the two glows share a texture but differ in blend, which splits
    // them into two more.
    EXPECT_EQ(driver->renderer().lastBatchCount(), 3);
}

TEST_F(Rendering, ClipRectsNestAndCutWhatTheSubtreeDraws) {
    Scene* scene = runScene();
    auto* outer = make<Clipper>(Rect(0, 0, 200, 200));
    auto* inner = make<Clipper>(Rect(100, 100, 300, 300));
    Sprite* big = Sprite::createWithTexture(solid(400, 400, kBlue));
    big->setAnchorPoint({0, 0});
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(big);
    Sprite* outside = Sprite::createWithTexture(solid(20, 20, kRed));
    outside->setPosition(500, 500);
    scene->addChild(outside);

    Capture c(driver->renderer());
    // The blue sprite covers 0..400, and the clips overlap only in 100..200. (50, 50) is inside
    // the outer rect alone and (250, 250) inside the inner one alone, so both must stay black.
    EXPECT_TRUE(near(c.at(150, 150), kBlue));
    EXPECT_TRUE(near(c.at(50, 50), kBlack)) << "outside the inner clip";
    EXPECT_TRUE(near(c.at(250, 250), kBlack)) << "outside the outer clip";
    EXPECT_TRUE(near(c.at(500, 500), kRed)) << "a sibling is not clipped";
}

TEST_F(Rendering, AFadeDrawsTheOutgoingSceneThenTheNewOneUnderABlackVeil) {
    Scene* first = runScene();
    Sprite* red = Sprite::createWithTexture(solid(1024, 768, kRed));
    red->setAnchorPoint({0, 0});
    first->addChild(red);
    Scene* second = Scene::create();
    Sprite* green = Sprite::createWithTexture(solid(1024, 768, kGreen));
    green->setAnchorPoint({0, 0});
    second->addChild(green);
    Director::get().replaceSceneWithFade(second, 1.0f);

    struct Case {
        float seconds;  // into the fade
        Color4B expected;
    };
    // The first half of the one-second fade darkens the old scene and the second half uncovers the
    // new one. At 0.25 s the veil is half closed, so red is 128; one frame before the middle it is
    // 1/30 open, and 255 / 30 is about 8. At 0.75 s green is back to half.
    const Case cases[] = {{0.25f, {128, 0, 0, 255}}, {0.5f - 1.0f / 60, {8, 0, 0, 255}}, {0.75f, {0, 128, 0, 255}}};
    float at = 0;
    for (const Case& k : cases) {
        // advance() takes a duration, not a point in time, so the time already spent is
        // subtracted.
        driver->advance(k.seconds - at);
        at = k.seconds;
        Capture c(driver->renderer());
        EXPECT_TRUE(near(c.at(512, 384), k.expected, 6)) << "at " << k.seconds << " s: " << c.at(512, 384);
    }
    driver->advance(1);
    Capture done(driver->renderer());
    EXPECT_TRUE(near(done.at(512, 384), kGreen));
}

TEST_F(Rendering, AMissingImageDrawsNothingAndIsReported) {
    Scene* scene = runScene();
    Sprite* s = Sprite::create("no_such_picture.png");
    s->setPosition(100, 100);
    scene->addChild(s);
    driver->step();
    Capture c(driver->renderer());
    EXPECT_TRUE(near(c.at(100, 100), kBlack));
    // The load failure must have been recorded under this name, besides leaving the screen black.
    EXPECT_TRUE(forgetMissingAsset("no_such_picture.png"));
}

TEST_F(Rendering, ATextureMayOutliveTheRenderersThatDrewIt) {
    Ptr<Texture> kept = solid(8, 8, kRed);
    // Two rounds, because the second renderer must make its own copy of the texture: the one made
    // in the first round went with that renderer.
    for (int round = 0; round < 2; ++round) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        {
            // The inner scope ends the rasteriser before the target is freed, since a software
            // renderer draws straight into that surface.
            Rasteriser r(SDL_CreateSoftwareRenderer(target));
            DrawContext ctx;
            ctx.addSprite(kept.get(), Rect(0, 0, 8, 8), {8, 8}, Affine::identity(), {255, 255, 255, 255});
            r.draw(ctx, Rasteriser::worldToPixels({16, 16}, {16, 16}));
            // SDL queues draw commands; without the flush the surface might not hold the quad when
            // its pixel is read.
            SDL_RenderFlush(r.sdl());
        }
        EXPECT_TRUE(near(pixel(target, 2, 2), kRed));
        SDL_FreeSurface(target);
    }
    driver->step();
    EXPECT_EQ(kept->referenceCount(), 1);  // only ours; its copies went with each renderer
}

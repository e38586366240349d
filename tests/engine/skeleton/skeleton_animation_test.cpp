/*
 * Checks skeletons loaded from a JSON figure and a texture atlas: how animations queue and play,
 * how bones and slots are posed, and which quads come out. The fixture writes a small figure to
 * writableDir and opens a scene, and each skeleton is added to that scene so that advancing the
 * driver moves its animations. Expected values are worked out from the keys and sizes in the
 * figure's JSON. Time is checked through bone angles and positions, and drawing by visiting the
 * scene with a DrawContext. Broken files must still give a skeleton that can be animated and
 * drawn.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/render/draw_context.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

// A figure of two pictures: a body 100 x 200 standing on the origin and a head 80 x 80 on a neck
// bone at (50, 200) that the animations turn, with eyes that can close.
const char* kFigure = R"({
  "skeleton": {"name": "figure", "width": 100, "height": 280},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 50},
    {"name": "neck", "parent": "body", "y": 200}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "head", "bone": "neck", "attachment": "head"},
    {"name": "eyes", "bone": "neck", "attachment": "eyes_open"}
  ],
  "attachments": {
    "body": {"body": {"x": 0, "y": 100, "width": 100, "height": 200}},
    "head": {"head": {"x": 0, "y": 40, "width": 80, "height": 80}},
    "eyes": {"eyes_open": {"x": 0, "y": 50, "width": 40, "height": 10},
             "eyes_closed": {"x": 0, "y": 50, "width": 40, "height": 4}}
  },
  "animations": {
    "blink": {"duration": 0.5, "slots": {"eyes": [{"time": 0, "attachment": "eyes_closed"}, {"time": 0.4, "attachment": "eyes_open"}]}},
    "nod": {"bones": {"neck": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "hop": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 40}]}}},
    "grow": {"bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 3}]}}}
  }
})";

// Regions are x, y, width and height in pixels of the page. They only say where a picture lies on
// it: the body's region is 16 x 32, yet it is drawn 100 x 200, the size its attachment gives.
const char* kAtlas = R"(# one page for the test figure
page figure.png
size 64 64
region body 0 0 16 32
region head 16 0 16 16
region eyes_open 32 0 16 4
region eyes_closed 32 8 16 2
)";

}  // namespace

class Skeletons : public EngineTest {
protected:
    // The search path and files must be in place before a test calls figure(), which loads them by
    // bare name.
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::get().addSearchPath(writableDir);
        write("figure.json", kFigure);
        write("figure.atlas", kAtlas);
        // The page has the 64 x 64 size that the atlas states. Its pixels do not matter, since the
        // tests look at geometry and names.
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(page, (writableDir + "/figure.png").c_str());
        SDL_FreeSurface(page);
        scene = runScene();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(writableDir + "/" + name) << text; }
    // Makes a skeleton at the given load scale and puts it in the running scene, without which the
    // driver would not advance it.
    SkeletonAnimation* figure(float scale = 1) {
        auto* s = SkeletonAnimation::createWithFile("figure.json", "figure.atlas", scale);
        scene->addChild(s);
        return s;
    }
    Scene* scene = nullptr;
};

TEST_F(Skeletons, AQueuedAnimationFollowsTheFirst) {
    SkeletonAnimation* s = figure();
    // On an empty track a queued animation starts at once.
    s->addAnimation(0, "blink", false);
    EXPECT_EQ(s->getCurrentAnimationName(), "blink");
    s->addAnimation(0, "nod", true);
    // At 0.3 s the blink is still running, and its eyes stay closed until the key at 0.4 s.
    driver->advance(0.3f);
    EXPECT_EQ(s->getCurrentAnimationName(), "blink");
    EXPECT_EQ(s->getSlotAttachment("eyes"), "eyes_closed");
    // Now at 0.7 s: the blink ended at 0.5 s, so the nod is 0.2 s in and the neck has turned 0.2 *
    // 90 = 18 degrees. The tolerance of 1.5 degrees is what the nod turns in a sixtieth of a
    // second.
    driver->advance(0.4f);
    EXPECT_EQ(s->getCurrentAnimationName(), "nod");
    EXPECT_EQ(s->getSlotAttachment("eyes"), "eyes_open");
    EXPECT_NEAR(s->getBoneRotation("neck"), 18, 1.5);  // 0.2 s into the nod, which lasts 1 s
    EXPECT_FALSE(s->isAnimationEnded());

    // After a looping animation the next one waits for the end of the cycle.
    s->addAnimation(0, "blink", false);
    // This brings the nod to about 0.7 s of its 1 s cycle, so the queued blink still waits; the
    // next 0.4 s passes the end of the cycle.
    driver->advance(0.5f);
    EXPECT_EQ(s->getCurrentAnimationName(), "nod");
    driver->advance(0.4f);
    EXPECT_EQ(s->getCurrentAnimationName(), "blink");
    driver->advance(1);
    EXPECT_TRUE(s->isAnimationEnded());
    // An ended track takes a queued animation at once.
    s->addAnimation(0, "hop", false);
    EXPECT_EQ(s->getCurrentAnimationName(), "hop");
}

TEST_F(Skeletons, AnUnknownAnimationIsLoggedAndIgnored) {
    SkeletonAnimation* s = figure();
    s->setAnimation(0, "nod", true);
    LogCapture logged;
    EXPECT_FALSE(s->setAnimation(0, "Boy__Cry_Animation2", false));
    EXPECT_FALSE(s->addAnimation(0, "", true));
    EXPECT_TRUE(logged.contains("no animation \"Boy__Cry_Animation2\""));
    // The refused calls neither stopped nor restarted the nod: after 0.5 s it is halfway, at 45
    // degrees.
    driver->advance(0.5f);
    EXPECT_EQ(s->getCurrentAnimationName(), "nod");
    EXPECT_NEAR(s->getBoneRotation("neck"), 45, 1.5);
}

TEST_F(Skeletons, TimelinesAreLinearAndTheSetupPoseComesBack) {
    SkeletonAnimation* s = figure();
    s->setAnimation(0, "hop", false);
    driver->advance(0.25f);
    // Halfway between the keys at 0 and 0.5 s, the body is halfway up: 40 / 2 = 20.
    EXPECT_NEAR(s->getBonePosition("body").y, 20, 1);
    driver->advance(1);
    EXPECT_TRUE(s->isAnimationEnded());
    EXPECT_EQ(s->getCurrentAnimationName(), "hop");
    EXPECT_NEAR(s->getBonePosition("body").y, 40, 1e-3);   // the last key holds
    EXPECT_NEAR(s->getBonePosition("neck").y, 240, 1e-3);  // children follow their parent

    s->setAnimation(0, "blink", false);
    // A single step is enough, because the blink has its closed-eyes key at time 0.
    driver->step();
    EXPECT_EQ(s->getSlotAttachment("eyes"), "eyes_closed");
    // Resets slots and bones alike: the eyes open again and the 40 units left by the hop are gone.
    s->setToSetupPose();
    EXPECT_EQ(s->getSlotAttachment("eyes"), "eyes_open");
    EXPECT_EQ(s->getBonePosition("body"), Vec2(50, 0));
}

TEST_F(Skeletons, TheBoundingBoxFollowsThePoseInTheParentsSpace) {
    SkeletonAnimation* s = figure();
    // The body covers x 0 to 100 and y 0 to 200. The head sits on the neck at y 200 and reaches 80
    // higher, which gives 280.
    EXPECT_EQ(s->getPoseBounds(), Rect(0, 0, 100, 280));
    s->setPosition(200, 100);
    s->setScale(0.5f);
    // The box is the pose scaled and then moved: 100 x 280 becomes 50 x 140, with its corner at
    // the skeleton's position.
    EXPECT_EQ(s->getBoundingBox(), Rect(200, 100, 50, 140));

    s->setAnimation(0, "nod", false);
    driver->advance(1.1f);  // head turned a quarter to the left: it sticks out beyond x = 0
    Rect turned = s->getPoseBounds();
    // The neck stays at (50, 200), and the head that rose 80 above it now points left, so it ends
    // at x = -30. Half its width, 40, now reaches up from 200 to 240. getPoseBounds leaves out the
    // node's own position and scale.
    EXPECT_NEAR(turned.minX(), 50 - 80, 1e-2);
    EXPECT_NEAR(turned.maxY(), 240, 1e-2);

    // Children live in the skeleton's own space.
    Node* tear = Node::create();
    tear->setPosition(40, 250);
    s->addChild(tear);
    // Scale first, then position: 200 + 40 * 0.5 = 220 and 100 + 250 * 0.5 = 225.
    EXPECT_EQ(tear->convertToWorldSpace({0, 0}), Vec2(220, 225));
}

TEST_F(Skeletons, LoadScaleOpacityAndVisibilityShowInWhatIsDrawn) {
    SkeletonAnimation* s = figure(0.5f);
    EXPECT_EQ(s->getPoseBounds(), Rect(0, 0, 50, 140));
    s->setOpacity(100);
    DrawContext ctx;
    ctx.visit(scene, Affine::identity());
    ASSERT_EQ(ctx.quads.size(), 3u);  // body, head, eyes in draw order
    EXPECT_NE(ctx.quads[0].texture, nullptr);
    EXPECT_NEAR(ctx.quads[0].corners[3].y, 100, 1e-3);  // the body is 200 tall at half scale
    EXPECT_EQ(ctx.quads[0].color.a, 100);
    // The eyes start at (200 + 45) * 0.5 = 122.5, above the body's top edge at 100, so this holds
    // whichever corner comes first.
    EXPECT_GT(ctx.quads[2].corners[0].y, ctx.quads[0].corners[0].y);

    s->setVisible(false);
    // Drops the quads of the first visit, so that an empty list afterwards can only mean that the
    // hidden skeleton drew nothing.
    ctx.clear();
    ctx.visit(scene, Affine::identity());
    EXPECT_TRUE(ctx.quads.empty());
}

TEST_F(Skeletons, BadFilesGiveAUsableSkeletonAndAreLogged) {
    write("broken.json", "{\"bones\": [ {\"name\": \"root\"}, ");
    // The first file breaks off in the middle. The second is well-formed JSON with bad references:
    // a parent and a bone that do not exist, a null attachment, and a string where rotation keys
    // belong.
    write("orphan.json", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "nobody"}],
                            "slots": [{"name": "arm", "bone": "arm", "attachment": "arm"}, {"name": "x", "bone": "ghost"}],
                            "attachments": {"arm": {"arm": {"width": 10, "height": 10}}},
                            "animations": {"wave": {"bones": {"ghost": {"rotate": [{"time": 0, "angle": 1}]}},
                                                    "slots": {"arm": [{"time": 0.5, "attachment": null}]}},
                                           "odd": {"bones": {"arm": {"rotate": "fast"}}}}})");
    // A page without a name, a region with too few numbers and an unknown keyword, one on each
    // line.
    write("bad.atlas", "page\nregion arm 1 2\nsparkle 1 2 3\n");
    const struct {
        const char* json;
        const char* atlas;
        const char* logged;
    } cases[] = {
        {"nowhere.json", "figure.atlas", "missing asset: nowhere.json"},
        {"figure.json", "nowhere.atlas", "missing asset: nowhere.atlas"},
        {"broken.json", "figure.atlas", "malformed JSON"},
        {"orphan.json", "figure.atlas", "unknown parent nobody"},
        {"orphan.json", "bad.atlas", "names no page image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " " + c.atlas);
        LogCapture logged;
        // Some cases share a JSON file. Without this, data cached by an earlier case could be used
        // again, and the message this case waits for would not be logged.
        SkeletonData::clearCache();
        auto* s = SkeletonAnimation::createWithFile(c.json, c.atlas);
        ASSERT_NE(s, nullptr);
        scene->addChild(s);
        // Only orphan.json has these two animations; for the other files the calls name unknown
        // animations and are ignored.
        s->setAnimation(0, "wave", true);
        s->setAnimation(0, "odd", false);
        driver->advance(1);
        s->getBoundingBox();
        DrawContext ctx;
        ctx.visit(scene, Affine::identity());
        EXPECT_TRUE(logged.contains(c.logged));
        // Takes the skeleton out of the scene, so that the next case advances and draws only its
        // own.
        s->removeFromParent();
    }
    forgetMissingAsset("nowhere.json");
    forgetMissingAsset("nowhere.atlas");
}

// Needs no fixture, since parse works on text alone. The atlas opens with a # line, which must be
// skipped without turning ok false.
TEST(SkeletonAtlases, ReadPagesSizesAndRegions) {
    bool ok = false;
    Atlas a = Atlas::parse(kAtlas, "test", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(a.page, "figure.png");
    EXPECT_EQ(a.size, Size(64, 64));
    ASSERT_EQ(a.regions.size(), 4u);
    EXPECT_EQ(a.regions["eyes_closed"].rect, Rect(32, 8, 16, 2));
}

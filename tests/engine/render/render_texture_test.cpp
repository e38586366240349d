/*
 * Paints small solid squares onto off-screen canvases and reads single pixels back, from the
 * canvas itself, from a screen capture or from a saved file. Positions count from the bottom left
 * and name a sprite's centre, and the probed points are worked out from that. Copying pictures
 * ahead and reporting a save are spread over frames, so the place of each driver step among the
 * calls is part of what is tested. What a test still uses after a step is held in a Ptr. Refused
 * sizes and failed writes are checked through the captured log and journal.
 */
#include "engine/render/render_texture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;
using pictures::near;
using pictures::solid;

namespace {
// kClear has zero alpha, unlike the opaque black {0, 0, 0, 255} that an empty screen gives in a
// capture.
constexpr Color4B kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// A square of `size` pixels centred on `at`: size 40 at (500, 300) covers 480..520 x 280..320.
Sprite* stamp(Color4B c, Vec2 at, int size = 10) {
    Sprite* s = Sprite::createWithTexture(solid(size, size, c));
    s->setPosition(at);
    return s;
}
}  // namespace

class RenderTextures : public EngineTest {};

TEST_F(RenderTextures, ACanvasStartsClearAndKeepsEveryStampInItsOwnPixelSpace) {
    RenderTexture* canvas = RenderTexture::create(64, 32);
    EXPECT_TRUE(near(canvas->pixelAt(10, 10), kClear));
    canvas->render(stamp(kRed, {5, 5}));  // origin bottom-left: covers 0..10 x 0..10
    // Several nodes can share one begin and end. The red stamp from the separate render() before
    // must survive this pass.
    canvas->begin();
    canvas->visit(stamp(kBlue, {58, 26}));
    // Covers 25..35 x 11..21, so the probe at (30, 16) would be red if visit() ignored visibility.
    Sprite* hidden = stamp(kRed, {30, 16});
    hidden->setVisible(false);
    canvas->visit(hidden);
    canvas->end();
    EXPECT_TRUE(near(canvas->pixelAt(2, 2), kRed));
    EXPECT_TRUE(near(canvas->pixelAt(60, 28), kBlue)) << "the first stamp stays under later draws";
    EXPECT_TRUE(near(canvas->pixelAt(30, 16), kClear)) << "hidden nodes draw nothing";
    canvas->clear();
    EXPECT_TRUE(near(canvas->pixelAt(2, 2), kClear));
}

TEST_F(RenderTextures, ACanvasShowsAsASpriteAndDrawsIntoAnotherCanvas) {
    RenderTexture* inner = RenderTexture::create(20, 20);
    inner->render(stamp(kRed, {5, 5}));  // only its bottom-left quarter is painted
    RenderTexture* outer = RenderTexture::create(100, 100);
    inner->setPosition(50, 50);  // centred: covers 40..60
    outer->render(inner);
    // Outer (42, 42) is inner (2, 2), inside the red 0..10; outer (57, 57) is inner (17, 17),
    // which was never painted.
    EXPECT_TRUE(near(outer->pixelAt(42, 42), kRed));
    EXPECT_TRUE(near(outer->pixelAt(57, 57), kClear));

    Scene* scene = runScene();
    outer->setPosition(512, 384);  // covers 462..562
    scene->addChild(outer);
    SDL_Surface* shot = driver->renderer().capture();
    // The outer canvas's bottom-left corner is on screen at (512 - 50, 384 - 50) = (462, 334), so
    // this is the red point probed above.
    EXPECT_TRUE(near(pictures::pixel(shot, 462 + 42, 334 + 42), kRed));
    SDL_FreeSurface(shot);
}

TEST_F(RenderTextures, ACanvasChangedAfterItWasShownShowsTheChange) {
    Scene* scene = runScene();
    RenderTexture* canvas = RenderTexture::create(50, 50);
    canvas->setPosition(100, 100);
    scene->addChild(canvas);
    // This capture has to come before the stamp: it shows the canvas while empty, so a picture
    // kept from that showing would fail the second check.
    SDL_Surface* before = driver->renderer().capture();
    canvas->render(stamp(kBlue, {25, 25}));
    SDL_Surface* after = driver->renderer().capture();
    EXPECT_TRUE(near(pictures::pixel(before, 100, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pictures::pixel(after, 100, 100), kBlue));
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
}

TEST_F(RenderTextures, ASnapshotHoldsTheSceneAsItIsAtTheCallAtTheVisibleSizeInWholePixels) {
    // The fractions tell cutting from rounding: 1000.7 must give 1000, where rounding would give
    // 1001.
    Director::get().setVisibleSize({1000.7f, 600.2f});
    Scene* scene = runScene();
    Sprite* menu = stamp(kRed, {500, 300}, 40);
    scene->addChild(menu);
    Sprite* photo = stamp(kBlue, {100, 100}, 40);
    scene->addChild(photo);
    // Visibility is swapped around the snapshot. One taken late, during the step, would show the
    // menu's red at (500, 300) and nothing at (100, 100).
    menu->setVisible(false);
    Ptr<RenderTexture> shot = RenderTexture::snapshotOfScene();  // kept past the frame
    menu->setVisible(true);
    photo->setVisible(false);
    driver->step();
    EXPECT_EQ(shot->getPixelsWide(), 1000);
    EXPECT_EQ(shot->getPixelsHigh(), 600);
    EXPECT_TRUE(near(shot->pixelAt(100, 100), kBlue));
    EXPECT_TRUE(near(shot->pixelAt(500, 300), kClear));
}

// A canvas told what it will draw copies those pictures over the frames after (not in the frame
// that asked, which is often a screen's set-up), a screenful or so a frame; drawing them then makes
// no copy, and draws the same. Hidden nodes are left out.
TEST_F(RenderTextures, APreparedCanvasCopiesItsPicturesAheadAFewAFrame) {
    Ptr<Node> page = Node::create();  // held past the frames' autorelease
    page->addChild(stamp(kBlue, {8, 8}));
    std::vector<Texture*> big;
    for (int i = 0; i < 3; ++i) {  // 4 MB each: one a frame
        Sprite* s = Sprite::createWithTexture(solid(1024, 1024, kRed));
        // Centred at (32, 32), 1024 pixels wide, it spans -480..544 and so hides the whole 64 x 64
        // canvas, the stamp included.
        s->setPosition({32, 32});
        page->addChild(s);
        big.push_back(s->getTexture());
    }
    Sprite* hidden = stamp(kBlue, {40, 40});
    hidden->setVisible(false);
    page->addChild(hidden);
    Ptr<RenderTexture> canvas = RenderTexture::create(64, 64);

    // The count is a running total over all textures, so only differences between two readings are
    // compared.
    const long before = Texture::copiesMade();
    // The page is never put in a scene, so the steps below don't draw it and any copies they make
    // come from this request.
    canvas->prepareToDraw({page.get()});
    driver->step();
    EXPECT_EQ(Texture::copiesMade(), before) << "copied in the frame that asked";
    std::vector<long> madeByFrame;
    for (int frame = 0; frame < 4; ++frame) {
        const long start = Texture::copiesMade();
        driver->step();
        madeByFrame.push_back(Texture::copiesMade() - start);
    }
    EXPECT_EQ(madeByFrame, (std::vector<long>{2, 1, 1, 0})) << "the stamp and a big picture, then one a frame";
    EXPECT_EQ(hidden->getTexture()->rendererBytes(), 0u);

    const long drawn = Texture::copiesMade();
    canvas->render(page.get());
    EXPECT_EQ(Texture::copiesMade(), drawn);
    EXPECT_TRUE(near(canvas->pixelAt(8, 8), kRed)) << "the big pictures lie over the stamp";
}

// The pixels are those at the call; the file is written off the frame thread and the result heard on
// the frame thread, in a later frame.
TEST_F(RenderTextures, SavingTakesThePixelsAtTheCallAndReportsTheResultOnTheFrameThread) {
    struct Case {
        const char* file;
        bool alphaKept;
    };
    for (const Case& c : {Case{"play_RenderedImage.png", true}, Case{"RenderedImage.jpg", false}}) {
        SCOPED_TRACE(c.file);
        RenderTexture* canvas = RenderTexture::create(40, 30);
        // Covers 0..20 x 0..20 of the 40 x 30 canvas, leaving the corner probed at (38, 28)
        // transparent.
        canvas->render(stamp({200, 50, 50, 255}, {10, 10}, 20));
        int calls = 0;
        bool ok = false;
        std::string path;
        std::thread::id heardOn;
        // The callback writes to this iteration's locals by reference, so it must have run before
        // the iteration ends; the step below is where it is heard.
        canvas->saveToFile(c.file, [&](bool result, const std::string& p) {
            ++calls, ok = result, path = p;
            heardOn = std::this_thread::get_id();
        });
        // Were the pixels read later than the call, the file would be green all over and the PNG's
        // corner opaque.
        canvas->clear({0, 255, 0, 255});  // drawn after the request: not in the file
        EXPECT_EQ(calls, 0) << "heard inside the call";
        driver->step();
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(heardOn, std::this_thread::get_id());
        EXPECT_TRUE(ok);
        EXPECT_EQ(path, FileUtils::get().getWritablePath() + c.file);
        SDL_Surface* back = IMG_Load(path.c_str());
        ASSERT_NE(back, nullptr);
        // Brings both formats to one layout, so the same pixel reads serve for each. JPEG stores
        // no alpha, so its corner comes back as 255.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
        EXPECT_EQ(rgba->w, 40);
        // The tolerance of 12 leaves room for JPEG's lossy colours.
        EXPECT_TRUE(near(pictures::pixel(rgba, 10, 10), {200, 50, 50, 255}, 12)) << pictures::pixel(rgba, 10, 10);
        Color4B corner = pictures::pixel(rgba, 38, 28);
        EXPECT_EQ(corner.a, c.alphaKept ? 0 : 255);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(back);
        for (auto& entry : std::filesystem::directory_iterator(writableDir))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "temporary file left behind";
    }
}

TEST_F(RenderTextures, AFailedSaveIsLoggedAndReportedToTheCaller) {
    Journal::get().setCapture(true);
    LogCapture log;
    RenderTexture* canvas = RenderTexture::create(8, 8);
    // Starts as true, so a callback that is never called fails the test too.
    bool result = true;
    std::FILE* blocker = std::fopen((writableDir + "/blocker").c_str(), "w");  // a file where a folder must go
    std::fclose(blocker);
    canvas->saveToFile("blocker/photo.png", [&](bool ok, const std::string&) { result = ok; });
    driver->step();
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.contains("cannot write"));
    // A failed save is journalled under the same event name, with ok false, and must be the last
    // line captured.
    auto lines = Journal::get().capturedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"event\":\"file_saved\""), std::string::npos);
    EXPECT_NE(lines.back().find("\"ok\":false"), std::string::npos);
}

TEST_F(RenderTextures, ASizeBelowOnePixelIsLoggedAndMadeUsable) {
    LogCapture log;
    RenderTexture* canvas = RenderTexture::create(0, -3);
    EXPECT_EQ(canvas->getPixelsWide(), 1);
    EXPECT_EQ(canvas->getPixelsHigh(), 1);
    // The log gives the size that was asked for, not the 1 x 1 that was made.
    EXPECT_TRUE(log.contains("render texture of 0x-3"));
    // The stamp covers -5..5 both ways, far past the single pixel; the draw just has to complete.
    canvas->render(stamp(kRed, {0, 0}));
}

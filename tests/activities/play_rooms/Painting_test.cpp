#include "activities/play_rooms/Painting.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/base/journal.h"
#include "engine/director/director.h"
#include "engine/input/input_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/activity_test.h"
#include "support/golden.h"
#include "support/pictures.h"
#include "support/script_hooks.h"

using namespace eng;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
// An untouched canvas pixel. It is not the same as kWhite: the eraser paints white and does not
// bring a pixel back to clear.
constexpr Color4B kClear{0, 0, 0, 0};

// The colour table has no alpha while canvas pixels do, so a table colour needs one before the two
// can be compared.
Color4B opaque(Color3B c) { return {c.r, c.g, c.b, 255}; }

// Distance from a point to the segment ab.
float toSegment(Vec2 p, Vec2 a, Vec2 b) {
    // Projects p onto the line and clamps the share t, so a point past an end is measured to that
    // end. For a (0,0), b (10,0) and p (13,4), t is 130/100, clamped to 1, which leaves (3,4) and
    // a distance of 5. When a equals b, t is 0 and the result is the distance to a.
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    const Vec2 d = ap - ab * t;
    return std::hypot(d.x, d.y);
}

class PaintingTest : public ActivityTest<Painting, 0> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        launch();
    }
    // Into the book, and sticker 1 dropped onto the page with its pulse over.
    Sprite* firstStickerPlaced() {
        start();
        tapName("stickerTool");
        tapName("sticker1");
        driver->advance(2.1f);
        return book()->placedSticker(0);
    }

    Painting* book() const { return activity(); }

    // Into the book through the switcher, once its fade is over.
    void start() {
        // start() may be called with a book already open, as the table of modes does for each
        // case. Without this pointer the wait would end at once on the old book.
        const Scene* before = driver->scene();
        ScreenManager::onPainting();
        ASSERT_TRUE(driver->runUntil(
            [&] { return driver->scene() != before && book() && !Director::get().isInTransition(); }, 2));
    }
    // Past the switch under way: the save's 0.03 s and the fade.
    void settle() { driver->advance(0.6f); }

    RenderTexture* canvas() const { return book()->getCanvas(); }
    // The canvas pixel under a world point.
    Color4B paintAt(Vec2 world) const {
        // Floors before the cast, because a cast alone rounds towards zero and would turn -0.5
        // into pixel 0 instead of -1.
        Vec2 c = canvas()->convertToNodeSpace(world);
        return canvas()->pixelAt(int(std::floor(c.x)), int(std::floor(c.y)));
    }
    std::vector<Color4B> canvasPixels() const {
        std::vector<Color4B> out;
        // Row by row, so pixel (x, y) lands at y * width + x; changedSince() indexes the list the
        // same way.
        for (int y = 0; y < canvas()->getPixelsHigh(); ++y)
            for (int x = 0; x < canvas()->getPixelsWide(); ++x) out.push_back(canvas()->pixelAt(x, y));
        return out;
    }
    // Every canvas pixel that differs from `before`, as the world point of its middle.
    std::vector<Vec2> changedSince(const std::vector<Color4B>& before) const {
        // `before` must come from canvasPixels() on a canvas of the same size. The added 0.5 gives
        // the middle of the pixel, so passing a result to paintAt() floors back to the same one:
        // 7.5 becomes 7.
        std::vector<Vec2> out;
        const int w = canvas()->getPixelsWide();
        for (int y = 0; y < canvas()->getPixelsHigh(); ++y)
            for (int x = 0; x < w; ++x)
                if (!(canvas()->pixelAt(x, y) == before[std::size_t(y * w + x)]))
                    out.push_back(canvas()->convertToWorldSpace({x + 0.5f, y + 0.5f}));
        return out;
    }

    // A list button must show in the list's window to take the tap.
    void tapName(const std::string& name) {
        ASSERT_NE(node(name), nullptr) << name;
        // Only widgets get the window check. A node that is no Widget goes straight to the tap.
        if (auto* w = dynamic_cast<Widget*>(node(name))) {
            ASSERT_TRUE(w->hitTest(Driver::worldCenter(w))) << name << " is scrolled out of the list";
        }
        driver->tap(node(name));
    }
    // A picker by the name a table row gives it: a tool, "size2", "colour5", "pattern3".
    void pick(const std::string& what) {
        // rfind with position 0 is a "starts with" test: "size2" becomes "brushSize2", while other
        // names are node names already.
        if (what.rfind("size", 0) == 0) tapName("brushSize" + what.substr(4));
        else tapName(what);
    }
    // The radius of brush size k on this screen.
    float radius(int k) const {
        // These are widths, halved below: size 3 gives 28 / 2 = 14 before the screen's scale. k
        // must be 1 to 4, as it indexes the table unchecked.
        const float px[] = {12, 20, 28, 40};
        return px[k - 1] / 2 * s();
    }
    // Null when the node is missing or is no Button; callers use the result directly.
    Button* button(const std::string& name) const { return dynamic_cast<Button*>(node(name)); }
    std::string savedPath() const { return writableDir + "/" + Painting::kSavedPage; }
    // The play room's board shows a saved page and hides otherwise (a stand-in play room has none).
    void expectBoardShowsAPage(bool shown) {
        // A null board is accepted, so the check is made only where the play room has one.
        if (Node* board = node("board")) {
            EXPECT_EQ(board->isVisible(), shown) << "the play room's board";
        }
    }

    // The saved page against tests/golden/NAME_WxH.png (written, and failing, when there is none
    // or with UPDATE_GOLDEN=1).
    void expectSavedPageMatches(const std::string& name) {
        SDL_Surface* page = IMG_Load(savedPath().c_str());
        ASSERT_NE(page, nullptr) << savedPath();
        // Both pictures are brought to the same pixel format before they are compared, as a loaded
        // PNG may come in another one. Each conversion makes a new surface, so there are two to
        // free for each picture.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(page, SDL_PIXELFORMAT_RGBA32, 0);
        // The parameter info is built by hand so that sizeName gives the reference the same size
        // label as the test's own name. The index 0 is only there to fill the constructor.
        const std::string ref = std::string(TESTS_SOURCE_DIR) + "/golden/" + name + "_" +
                                sizeName(::testing::TestParamInfo<Size>(GetParam(), 0)) + ".png";
        const char* update = std::getenv("UPDATE_GOLDEN");
        // Only the first character of the variable is read, so unset and empty both leave updating
        // off.
        if ((update && *update == '1') || !std::filesystem::exists(ref)) {
            writeImageFile(rgba, ref, false);
            // Fails on purpose after writing, so that a new reference cannot pass without someone
            // looking at it.
            ADD_FAILURE() << "wrote the reference " << ref << ": look at it, then commit it";
        } else if (SDL_Surface* loaded = IMG_Load(ref.c_str())) {
            SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            EXPECT_EQ(golden::compare(rgba, expected), "") << ref;
            SDL_FreeSurface(expected);
            SDL_FreeSurface(loaded);
        } else {
            ADD_FAILURE() << "cannot read " << ref;
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(page);
    }
};

INSTANTIATE_TEST_SUITE_P(Sizes, PaintingTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- the screen ----------------------------------------------------------------------------------------

TEST_P(PaintingTest, OpensOnAPictureWithTheColoursShownNothingChosenAndTheNetworkBannerHidden) {
    start();
    EXPECT_EQ(indexScene, 4);
    EXPECT_TRUE(AdManage);
    EXPECT_EQ(hostMethods().back(), "hideAd");
    EXPECT_NE(book()->getChildByTag(ActivityScene::kStripTag), nullptr);
    ASSERT_GE(selectedRandomPicture, 1);
    ASSERT_LE(selectedRandomPicture, Painting::kPictures);
    EXPECT_EQ(static_cast<Sprite*>(node("outline"))->getFileName(),
              format("Painting_Pictures_%d.png", selectedRandomPicture));
    // Size 3 is the size a fresh book starts with; both the lit picture and the stamp name must
    // say so.
    EXPECT_EQ(static_cast<Sprite*>(node("brushSize3"))->getFileName(), "select_brush_size3.png");
    EXPECT_EQ(book()->getBrushName(), "brushRGB_3.png");

    // The canvas covers the screen, pixel for pixel, and starts clear.
    EXPECT_EQ(canvas()->getPixelsWide(), int(driver->visibleSize().width));
    EXPECT_EQ(canvas()->getPixelsHigh(), int(driver->visibleSize().height));
    // With the canvas at the origin and as large as the screen, a world point and a canvas pixel
    // share the same coordinates.
    EXPECT_EQ(canvas()->getBoundingBox().origin, Vec2(0, 0));

    EXPECT_TRUE(button("colour1")->isVisible());
    EXPECT_FALSE(button("pattern1")->isVisible());
    EXPECT_FALSE(button("sticker1")->isEnabled());

    // Nothing is painted until something is chosen.
    driver->drag(F(400, 300), F(600, 400), 10);
    EXPECT_EQ(book()->getPaintMode(), Painting::kNothing);
    // ASSERT, not EXPECT, so that the first wrong pixel ends the test instead of reporting one
    // failure for each pixel.
    for (Color4B c : canvasPixels()) ASSERT_EQ(c, kClear);
}

TEST_P(PaintingTest, EveryToolSizeAndDoneButtonIsOnScreenAndTheListShowsItsFirstButtonsInsideThePanel) {
    start();
    const Rect screen{{0, 0}, driver->visibleSize()};
    for (const char* name :
         {"palette", "brush", "eraser", "stickerTool", "delete", "brushSize1", "brushSize4", "done"}) {
        const Vec2 c = Driver::worldCenter(node(name));
        EXPECT_TRUE(screen.contains(c)) << name << " at " << c.x << ", " << c.y;
    }
    auto* list = static_cast<ScrollView*>(node("list"));
    // A button can be on the screen and still be cut off by the list, so the list's own window is
    // checked as well.
    const Rect view = list->getClipRectWorld();
    for (int n = 1; n <= 9; ++n) {
        const Vec2 c = Driver::worldCenter(node(format("colour%d", n)));
        EXPECT_TRUE(view.contains(c) && screen.contains(c)) << "colour " << n;
    }
    tapName("brush");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(view.contains(Driver::worldCenter(node(format("pattern%d", n))))) << n;
    tapName("stickerTool");
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(view.contains(Driver::worldCenter(node(format("sticker%d", n))))) << n;
}

// --- pickers and modes -------------------------------------------------------------------------------

struct ModeCase {
    const char* name;
    // Names as pick() takes them, chosen in this order.
    std::vector<std::string> picks;
    int mode;
    const char* listShown;  // the first button of the set the list shows
};
// Each case starts from a freshly opened book, so the rows do not depend on one another. The mode
// and the list can differ: after the sticker tool, a brush size switches to the colour brush but
// leaves the stickers in the list.
const ModeCase kModeCases[] = {
    {"palette", {"palette"}, Painting::kColour, "colour1"},
    {"brush shows the patterns", {"brush"}, Painting::kPattern, "pattern1"},
    {"eraser shows the colours", {"eraser"}, Painting::kEraser, "colour1"},
    {"sticker tool", {"stickerTool"}, Painting::kStickers, "sticker1"},
    {"a size from nothing is the colour brush", {"size2"}, Painting::kColour, "colour1"},
    {"a size keeps the eraser", {"eraser", "size1"}, Painting::kEraser, "colour1"},
    {"a size keeps the pattern brush", {"brush", "size4"}, Painting::kPattern, "pattern1"},
    {"a size after the stickers paints", {"stickerTool", "size1"}, Painting::kColour, "sticker1"},
    {"a colour after the eraser paints", {"eraser", "colour4"}, Painting::kColour, "colour1"},
    {"a pattern keeps the pattern brush", {"brush", "pattern2"}, Painting::kPattern, "pattern1"},
    {"palette after the stickers", {"stickerTool", "palette"}, Painting::kColour, "colour1"},
};

TEST_P(PaintingTest, PickersSetTheModeAndShowOneSetOfTheList) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.name);
        start();
        for (const std::string& p : c.picks) {
            pick(p);
            driver->advance(0.5f);  // the pulse
        }
        EXPECT_EQ(book()->getPaintMode(), c.mode);
        for (const char* first : {"colour1", "pattern1", "sticker1"}) {
            // Exactly one set may be shown, so the first buttons of the other two must be both
            // hidden and disabled.
            const bool shown = std::string(first) == c.listShown;
            EXPECT_EQ(button(first)->isVisible(), shown) << first;
            EXPECT_EQ(button(first)->isEnabled(), shown) << first;
        }
    }
}

TEST_P(PaintingTest, ABrushSizeLightsItsPictureAndNamesItsStamp) {
    start();
    pick("size1");
    EXPECT_EQ(book()->getBrushName(), "brushRGB_1.png");
    EXPECT_EQ(static_cast<Sprite*>(node("brushSize1"))->getFileName(), "select_brush_size1.png");
    EXPECT_EQ(static_cast<Sprite*>(node("brushSize3"))->getFileName(), "brush_Size3.png");
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
}

TEST_P(PaintingTest, TheChosenSwatchSlidesOutAndTheOneBeforeGoesBackUntilTheColoursAreShownAgain) {
    start();
    tapName("colour2");
    // 85 is a swatch's place at rest and 55 its place when chosen. Both are relative to the list,
    // so they hold at each screen size.
    EXPECT_FLOAT_EQ(node("colour2")->getPositionX(), 55);
    tapName("colour3");
    EXPECT_FLOAT_EQ(node("colour2")->getPositionX(), 85);
    EXPECT_FLOAT_EQ(node("colour3")->getPositionX(), 55);
    EXPECT_EQ(node("colourStamp")->getColor(), Painting::colourOf(3));
    tapName("palette");
    EXPECT_FLOAT_EQ(node("colour3")->getPositionX(), 85);
    EXPECT_EQ(node("colourStamp")->getColor(), Painting::colourOf(3)) << "the colour itself stays";
    EXPECT_EQ(book()->getPaintMode(), Painting::kColour);
}

TEST_P(PaintingTest, AColourFarDownTheListIsReachedByScrollingIt) {
    start();
    const Rect view = static_cast<ScrollView*>(node("list"))->getClipRectWorld();
    // The ends of the drag lie 20 inside the window, so the finger starts and stays on the list.
    const Vec2 top{view.midX(), view.maxY() - 20}, bottom{view.midX(), view.minY() + 20};
    // Uses the same hit test as tapName() and reads the button's position again each round, since
    // scrolling moves it. If six drags are not enough, the tapName() below reports it.
    for (int i = 0; i < 6 && !button("colour40")->hitTest(at("colour40")); ++i) {
        driver->drag(bottom, top, 20);
        driver->advance(1);
    }
    tapName("colour40");
    EXPECT_EQ(node("colourStamp")->getColor(), Painting::colourOf(40));
}

TEST(PaintingColours, TheTableRunsFromDeepRedToWhite) {
    // Colours count from 1. Samples at both ends and in between catch a row added or dropped,
    // which would shift those after it.
    EXPECT_EQ(Painting::colourOf(1), (Color3B{183, 28, 28}));
    EXPECT_EQ(Painting::colourOf(18), (Color3B{33, 150, 243}));
    EXPECT_EQ(Painting::colourOf(37), (Color3B{255, 111, 0}));
    EXPECT_EQ(Painting::colourOf(55), (Color3B{0, 0, 0}));
    EXPECT_EQ(Painting::colourOf(56), (Color3B{255, 255, 255}));
}

// --- strokes ---------------------------------------------------------------------------------------------

TEST_P(PaintingTest, AStrokeChangesExactlyThePixelsUnderItInTheChosenColour) {
    start();
    tapName("colour1");
    const Vec2 from = F(300, 300), to = F(500, 420);
    const auto before = canvasPixels();
    driver->drag(from, to, 12);
    const auto changed = changedSince(before);
    // Without a changed pixel the loop below would pass with nothing checked.
    ASSERT_FALSE(changed.empty());
    // No size was picked, so the stroke has the opening size 3.
    const float r = radius(3);
    // The extra 1.5 allows for soft edges and for measuring from the middle of a pixel.
    for (Vec2 p : changed) ASSERT_LE(toSegment(p, from, to), r + 1.5f) << "painted at " << p.x << ", " << p.y;
    // Along the line and across its width the paint is solid.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        const Vec2 on = from + (to - from) * t;
        EXPECT_TRUE(pictures::near(paintAt(on), opaque(Painting::colourOf(1)))) << t << " " << paintAt(on);
        // A step of 0.6 r straight up is at most 0.6 r from the line, well inside the stroke
        // whatever its slope.
        EXPECT_TRUE(pictures::near(paintAt(on + Vec2(0, r * 0.6f)), opaque(Painting::colourOf(1)))) << t;
    }
    EXPECT_EQ(paintAt(F(700, 200)), kClear);
}

TEST_P(PaintingTest, StrokesOutsideTheDrawingAreaAreStillDrawnButMakeNoBrushingSound) {
    start();
    tapName("palette");
    // Left of and above the range in which the sticker test expects stickers to land, 200 to 820
    // across and 125 to 610 up.
    driver->drag(F(150, 650), F(180, 680), 4);
    EXPECT_NE(paintAt(F(170, 670)), kClear);
    EXPECT_EQ(sounds("nail_brush.mp3"), 0);
    // In the area: once, then not again within the second, then again after it.
    driver->drag(F(300, 300), F(400, 300), 10);
    EXPECT_EQ(sounds("nail_brush.mp3"), 1);
    driver->drag(F(300, 350), F(400, 350), 10);
    EXPECT_EQ(sounds("nail_brush.mp3"), 1);
    driver->advance(1.0f);
    driver->drag(F(300, 400), F(400, 400), 10);
    EXPECT_EQ(sounds("nail_brush.mp3"), 2);
}

TEST_P(PaintingTest, TheEraserPaintsWhiteOverEveryPixelAStrokeChanged) {
    start();
    // Painted thin and erased wide: size 1 has a radius of 6 and size 4 one of 20, before scaling,
    // so the eraser's path covers the soft edges of the first stroke too.
    pick("size1");
    tapName("colour9");
    const Vec2 from = F(350, 250), to = F(600, 500);
    const auto clean = canvasPixels();
    driver->drag(from, to, 15);
    const auto painted = changedSince(clean);
    ASSERT_FALSE(painted.empty());
    tapName("eraser");
    // Choosing a size keeps the eraser in hand, so the next drag still erases.
    pick("size4");
    driver->drag(from, to, 15);
    // The software rasteriser's blending rounds an opaque white stamp a few steps short of 255.
    for (Vec2 p : painted)
        ASSERT_TRUE(pictures::near(paintAt(p), kWhite, 4)) << p.x << ", " << p.y << ": " << paintAt(p);
}

struct StampCase {
    const char* name;
    // p is the new point, where the stamping begins, and q the old one.
    Vec2 p, q;
    int stamps;
};
// The count is the distance rounded up: from (10,10) to (13,14) is 3 across and 4 up, so 5 stamps.
// A distance of 0.4 gives 1, and none gives 0.
const StampCase kStampCases[] = {
    {"a fast swipe of 40 points stamps 40 times", {100, 100}, {140, 100}, 40},
    {"a diagonal of 5 points", {10, 10}, {13, 14}, 5},
    {"under a point stamps once", {50, 50}, {50.4f, 50}, 1},
    {"no travel, no stamp", {60, 60}, {60, 60}, 0},
};

// drawStroke is static and takes its canvas and brush as arguments, so these tests need no book
// and no screen size.
class PaintingStroke : public EngineTest {};

TEST_F(PaintingStroke, StampsLieOnePointApartFromTheNewPointBackTowardsTheOld) {
    for (const StampCase& c : kStampCases) {
        SCOPED_TRACE(c.name);
        Ptr<RenderTexture> canvas(RenderTexture::create(300, 200));
        Sprite* brush = Sprite::createWithTexture(pictures::solid(3, 3, {255, 255, 255, 255}));
        EXPECT_EQ(Painting::drawStroke(canvas.get(), brush, c.p, c.q), c.stamps);
        if (c.stamps > 0) {
            EXPECT_EQ(canvas->pixelAt(int(c.p.x), int(c.p.y)), kWhite) << "the new point is stamped";
        }
    }
}

// A long stroke costs quads in one drawing pass, not a node per point: at most one finger move's
// worth of travel across the screen must not fill the frame with thousands of sprites.
TEST_F(PaintingStroke, ALongStrokeMakesNoNodePerStamp) {
    Ptr<RenderTexture> canvas(RenderTexture::create(1280, 720));
    Sprite* brush = Sprite::createWithTexture(pictures::solid(28, 28, {255, 255, 255, 255}));
    // Counted after the canvas and the brush exist, so only nodes made by the stroke itself could
    // change the number.
    const long before = Node::liveNodes();
    // 1260 across and 690 up give a length of about 1436.6, rounded up to 1437 stamps.
    EXPECT_EQ(Painting::drawStroke(canvas.get(), brush, {1270, 700}, {10, 10}), 1437);
    EXPECT_EQ(Node::liveNodes(), before);
    // The middle of the line, which shows that the stamps run on between the ends.
    EXPECT_EQ(canvas->pixelAt(640, 355), kWhite);
}

// A move from a point far off (a stray value of a host) stamps no more than a move across any
// screen, spread along it; one from no point at all stamps nothing.
TEST_F(PaintingStroke, AMoveFromFarOffStampsNoMoreThanOneAcrossTheScreen) {
    Ptr<RenderTexture> canvas(RenderTexture::create(300, 200));
    Sprite* brush = Sprite::createWithTexture(pictures::solid(3, 3, {255, 255, 255, 255}));
    const int stamps = Painting::drawStroke(canvas.get(), brush, {100, 100}, {1e5f, 100});
    EXPECT_GT(stamps, 1000);
    EXPECT_LE(stamps, 4096);
    EXPECT_EQ(canvas->pixelAt(100, 100), kWhite);
    EXPECT_EQ(Painting::drawStroke(canvas.get(), brush, {100, 100}, {std::numeric_limits<float>::infinity(), 100}), 0);
}

TEST_P(PaintingTest, ThePatternBrushStampsTheChosenPatternInTheChosenColourAtEveryTouchDown) {
    start();
    tapName("colour6");
    tapName("brush");
    tapName("pattern2");
    EXPECT_EQ(book()->getPaintMode(), Painting::kPattern);
    const Color3B chosen = Painting::colourOf(6);
    driver->tap(F(500, 380));
    // The stamp multiplies its light picture by the colour: nowhere brighter than the colour itself.
    for (Vec2 off : {Vec2(0, 0), Vec2(-30, -30), Vec2(30, 30)}) {
        const Color4B c = paintAt(F(500, 380) + off * s());
        EXPECT_EQ(c.a, 255);
        EXPECT_TRUE(c.r <= chosen.r + 1 && c.g <= chosen.g + 1 && c.b <= chosen.b + 1) << c;
    }
}

// Paint begun under a panel would be hidden on screen yet saved, and under a sticker it would show
// once the sticker moved: a touch that begins on a picker or a sticker paints nothing, however it
// then moves; one that begins on the page paints as before.
TEST_P(PaintingTest, ATouchThatBeginsOnAPickerOrAStickerPaintsNothing) {
    start();
    tapName("stickerTool");
    tapName("sticker3");
    driver->advance(2.1f);
    const Vec2 sticker = book()->placedSticker(0)->getPosition();
    auto corner = [&](const char* name) {  // inside a panel or the box, clear of what lies on it
        const Rect b = node(name)->getBoundingBox();
        return b.origin + Vec2(4, 4);
    };
    const Vec2 leftPanel = corner("leftPanel"), rightPanel = corner("rightPanel"), sizes = corner("brushBox");
    struct Case {
        const char* name;
        const char* mode;  // the picker that sets the mode first
        Vec2 from;
    };
    const Case cases[] = {
        {"pattern: the brush tool", "brush", at("brush")},
        {"pattern: the eraser", "brush", at("eraser")},
        {"pattern: a brush size", "brush", at("brushSize2")},
        {"pattern: the tool panel", "brush", leftPanel},
        {"pattern: the list's panel", "brush", rightPanel},
        {"pattern: the size box", "brush", sizes},
        {"pattern: a sticker", "brush", sticker},
        {"colour: the palette", "palette", at("palette")},
        {"colour: a brush size", "palette", at("brushSize4")},
        {"eraser: the eraser", "eraser", at("eraser")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapName(c.mode);
        driver->advance(0.5f);
        const auto before = canvasPixels();
        driver->drag(c.from, F(500, 400), 10);  // off the picker and across the page
        driver->advance(0.5f);
        EXPECT_TRUE(changedSince(before).empty());
    }
    // Begun on the page, the same touches paint.
    for (const char* mode : {"brush", "palette"}) {
        SCOPED_TRACE(mode);
        tapName(mode);
        const auto before = canvasPixels();
        driver->drag(F(300, 300), F(500, 400), 10);
        EXPECT_FALSE(changedSince(before).empty());
    }
}

// --- stickers ---------------------------------------------------------------------------------------

TEST_P(PaintingTest, AStickerLandsInTheDrawingAreaOverEverythingAndPulsesForTwoSeconds) {
    start();
    tapName("stickerTool");
    tapName("sticker5");
    ASSERT_EQ(book()->placedStickerCount(), 1u);
    Sprite* sticker = book()->placedSticker(0);
    EXPECT_EQ(sticker->getFileName(), "sticker_5.png");
    EXPECT_EQ(sticker->getLocalZOrder(), 10);
    const Vec2 p = sticker->getPosition();
    // The landing place varies from run to run, so the test checks the bounds and not a point.
    EXPECT_TRUE(p.x >= F(200, 0).x && p.x <= F(820, 0).x && p.y >= F(0, 125).y && p.y <= F(0, 610).y);
    EXPECT_NE(sticker->getChildren().size(), 0u) << "the stars";
    // Outlasts the two-second pulse. Other tests wait as long before they rely on a sticker's size
    // or position.
    driver->advance(2.1f);
    EXPECT_NEAR(sticker->getScaleX(), sx(), 1e-4);
    EXPECT_EQ(sticker->getChildren().size(), 0u) << "the stars went after 1.5 s";
}

TEST_P(PaintingTest, AGrabbedStickerFollowsTheFingerInsideTheAreaAndThenTheBrushTheChildHadWorksAgain) {
    Sprite* sticker = firstStickerPlaced();
    driver->down(sticker->getPosition());
    EXPECT_EQ(book()->getPaintMode(), Painting::kGrabbed);
    EXPECT_EQ(book()->getGrabbedSticker(), 0);
    driver->move(F(450, 300));
    EXPECT_EQ(sticker->getPosition(), F(450, 300));
    driver->move(F(900, 300));  // over the list: outside the area
    EXPECT_EQ(sticker->getPosition(), F(450, 300));
    driver->up(F(900, 300));
    EXPECT_EQ(book()->getGrabbedSticker(), -1);
    EXPECT_EQ(book()->getPaintMode(), Painting::kStickers);

    // With a brush chosen: moving the sticker paints nothing, and the brush paints after it.
    struct Case {
        const char* tool;
        int mode;
    };
    for (const Case& c : {Case{"palette", Painting::kColour}, Case{"brush", Painting::kPattern}}) {
        SCOPED_TRACE(c.tool);
        tapName(c.tool);
        auto before = canvasPixels();
        driver->drag(sticker->getPosition(), F(400 + 100 * (c.mode == Painting::kPattern), 450), 8);
        EXPECT_TRUE(changedSince(before).empty()) << "the sticker's drag";
        EXPECT_EQ(book()->getPaintMode(), c.mode);
        before = canvasPixels();
        driver->drag(F(300, 200), F(400, 200), 5);
        EXPECT_FALSE(changedSince(before).empty()) << "painting again";
    }
}

TEST_P(PaintingTest, WhereTwoStickersLieTheOneDroppedLastIsGrabbed) {
    start();
    tapName("stickerTool");
    tapName("sticker1");
    tapName("sticker2");
    driver->advance(2.1f);
    // Stickers land at varying places, so the second is laid on the first by hand to make the
    // overlap certain.
    book()->placedSticker(1)->setPosition(book()->placedSticker(0)->getPosition());
    driver->down(book()->placedSticker(0)->getPosition());
    EXPECT_EQ(book()->getGrabbedSticker(), 1);
}

// One finger holds a sticker: another neither moves it nor ends the grab with its lift.
TEST_P(PaintingTest, AStickerHeldByOneFingerIgnoresTheOther) {
    Sprite* sticker = firstStickerPlaced();
    driver->down(sticker->getPosition());
    driver->move(F(450, 300));
    driver->down(F(300, 200), 1);
    driver->move(F(350, 250), 1);
    EXPECT_EQ(sticker->getPosition(), F(450, 300)) << "the other finger's moves";
    driver->up(F(350, 250), 1);
    driver->move(F(500, 350));
    EXPECT_EQ(sticker->getPosition(), F(500, 350)) << "still held after the other finger's lift";
    driver->up(F(500, 350));
    EXPECT_EQ(book()->getGrabbedSticker(), -1);
}

TEST_P(PaintingTest, ACancelledTouchEndsTheStickerGrabLikeALift) {
    Sprite* sticker = firstStickerPlaced();
    driver->down(sticker->getPosition(), 1);
    driver->move(F(400, 300), 1);
    InputQueue::get().touchCancel(1, F(400, 300));
    driver->step();
    EXPECT_EQ(book()->getGrabbedSticker(), -1);
    // Another finger on the page later does not carry the sticker along.
    driver->drag(F(600, 500), F(650, 450), 5, 2);
    EXPECT_EQ(sticker->getPosition(), F(400, 300));
}

// --- the delete tool ----------------------------------------------------------------------------------

TEST_P(PaintingTest, TheDeleteToolReloadsAnEmptyPageWithTheSameOutline) {
    start();
    const int picture = selectedRandomPicture;
    tapName("palette");
    driver->drag(F(300, 300), F(500, 300), 10);
    tapName("stickerTool");
    tapName("sticker3");
    // Kept only to compare addresses: the reload replaces this scene, so the pointer must not be
    // followed afterwards.
    const Painting* old = book();
    tapName("delete");
    settle();
    ASSERT_NE(book(), nullptr);
    EXPECT_NE(book(), old);
    EXPECT_EQ(selectedRandomPicture, picture);
    EXPECT_EQ(isOnErase, 0);
    EXPECT_EQ(static_cast<Sprite*>(node("outline"))->getFileName(), format("Painting_Pictures_%d.png", picture));
    EXPECT_EQ(book()->placedStickerCount(), 0u);
    for (Color4B c : canvasPixels()) ASSERT_EQ(c, kClear);
}

TEST_P(PaintingTest, TwoFingersOnTheDeleteToolReloadOnce) {
    start();
    const Vec2 del = at("delete");
    const int tapsBefore = sounds("button_tap_new.mp3");
    // Both fingers go down together, a little apart but both on the tool, so the second touch
    // comes before the scene has changed.
    driver->downAll({{1, del}, {2, del + Vec2(2, 2)}});
    driver->upAll({{1, del}, {2, del + Vec2(2, 2)}});
    EXPECT_EQ(sounds("button_tap_new.mp3") - tapsBefore, 1) << "the second finger found the input off";
    settle();
    EXPECT_NE(book(), nullptr);
}

TEST_P(PaintingTest, TheBackKeyDoesNothing) {
    start();
    driver->back();
    driver->advance(0.5f);
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0);
    EXPECT_EQ(screen(), "Painting");
}

// --- the save --------------------------------------------------------------------------------------------

TEST_P(PaintingTest, DoneSavesOnlyThePageAndReturnsToThePlayRoom) {
    start();
    tapName("colour1");
    driver->drag(F(300, 300), F(600, 450), 15);
    tapName("stickerTool");
    tapName("sticker4");
    driver->advance(2.1f);  // the pulse and the stars are over
    // Read before done is tapped, because the sticker goes away with its scene.
    const Rect stickerBox = book()->placedSticker(0)->getBoundingBox();
    const Vec2 sticker = stickerBox.origin + Vec2(stickerBox.size.width / 2, stickerBox.size.height / 2);
    Vec2 onStroke = F(450, 375);
    // The sticker may cover the middle of the stroke, so the points at 0.5, 0.2 and 0.8 are tried
    // in turn, (450,375), (360,330) and (540,420), and the first one clear of its box is used.
    for (float t : {0.5f, 0.2f, 0.8f})
        if (!stickerBox.contains(onStroke = F(300, 300) + (F(600, 450) - F(300, 300)) * t)) break;
    tapName("done");
    EXPECT_EQ(sounds("camera.mp3"), 1);
    settle();
    EXPECT_EQ(screen(), "BabyPlay");
    // Stays 0 when the first save fails, as the next test shows, so 1 here means that a page was
    // written.
    EXPECT_EQ(isFirstPainting, 1);
    expectBoardShowsAPage(true);

    SDL_Surface* page = IMG_Load(savedPath().c_str());
    ASSERT_NE(page, nullptr) << savedPath();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(page, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, int(driver->visibleSize().width));
    EXPECT_EQ(rgba->h, int(driver->visibleSize().height));
    EXPECT_TRUE(pictures::near(pictures::pixel(rgba, int(onStroke.x), int(onStroke.y)), opaque(Painting::colourOf(1))));
    // A wide tolerance of 20, so an almost white pixel does not count as the sticker.
    EXPECT_FALSE(pictures::near(pictures::pixel(rgba, int(sticker.x), int(sticker.y)), kWhite, 20)) << "the sticker";
    // No tools, lists, brush box or done button: the white page shows where they stood.
    for (Vec2 p : {F(50, 575), F(50, 475), F(980, 300), F(956, 710)})
        EXPECT_TRUE(pictures::near(pictures::pixel(rgba, int(p.x), int(p.y)), kWhite, 3)) << p.x << ", " << p.y;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(page);
}

// The book copies the page's pictures into the page's canvas in the frames after it opens (and a
// sticker's as it lands), so the done button's tap draws the page without copying any.
TEST_P(PaintingTest, TheDoneTapCopiesNoPictureItDraws) {
    start();
    tapName("colour1");
    driver->drag(F(300, 300), F(600, 450), 15);
    tapName("stickerTool");
    tapName("sticker4");
    driver->advance(2.1f);
    const long before = Texture::copiesMade();
    tapName("done");
    EXPECT_EQ(Texture::copiesMade(), before);
    settle();
    EXPECT_EQ(screen(), "BabyPlay");
}

// The page is encoded and written off the frame thread. Frames that do not wait for the writer (as
// on a fast device) still open the play room only once the save's result is heard; and the play
// room shows the page from the pixels handed over, without reading the file back.
TEST_P(PaintingTest, ThePlayRoomOpensOnlyOnceTheSaveIsHeardAndTakesThePagesPixels) {
    start();
    tapName("done");
    // Frames as fast as they go while the worker writes, for as long as a loaded machine needs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (screen() != "BabyPlay" && std::chrono::steady_clock::now() < end) Director::get().mainLoop(1.f / 60);
    ASSERT_EQ(screen(), "BabyPlay");
    EXPECT_EQ(isFirstPainting, 1) << "the play room opened before the save was heard";
    settle();

    start();
    tapName("done");
    driver->step();  // the result is heard
    std::filesystem::remove(savedPath());
    settle();
    ASSERT_EQ(screen(), "BabyPlay");
    expectBoardShowsAPage(true);
}

TEST_P(PaintingTest, AFailedSaveStillReturnsButLeavesTheLastGoodPageAndTheBoardAsTheyWere) {
    // The first page of the run cannot be written (a folder stands where the file goes): nothing
    // tells the play room there is a page.
    std::filesystem::create_directories(savedPath());
    start();
    tapName("done");
    settle();
    EXPECT_EQ(screen(), "BabyPlay");
    EXPECT_EQ(isFirstPainting, 0);
    expectBoardShowsAPage(false);
    // Clears the way so that the next save can write its file; remove() takes away a folder only
    // when it is empty.
    std::filesystem::remove(savedPath());

    // A good page, then one that cannot be written (the name is a link, which is never written
    // through): the good page stays, and so does the board.
    start();
    tapName("done");
    settle();
    ASSERT_EQ(isFirstPainting, 1);
    const std::string good = writableDir + "/good.png";
    // The good page moves aside and a link to it takes its name, so a save that wrote through the
    // link would change good.png.
    std::filesystem::rename(savedPath(), good);
    std::filesystem::create_symlink(good, savedPath());
    const auto goodSize = std::filesystem::file_size(good);
    start();
    // Painted so that this page differs from the blank one saved before. Had it reached good.png,
    // the file size should show it.
    tapName("palette");
    driver->drag(F(250, 200), F(700, 550), 20);
    tapName("done");
    settle();
    EXPECT_EQ(screen(), "BabyPlay");
    EXPECT_EQ(isFirstPainting, 1);
    expectBoardShowsAPage(true);
    // The failed save must leave the link in place too, not swap it for a file.
    EXPECT_TRUE(std::filesystem::is_symlink(savedPath()));
    EXPECT_EQ(std::filesystem::file_size(good), goodSize);
}

TEST_P(PaintingTest, TheSavedPageMatchesItsReferencePicture) {
    // The reference picture depends on each of these steps and on their order, so a change here
    // means writing the references again for each screen size.
    start();
    tapName("colour3");
    driver->drag(F(260, 200), F(760, 520), 25);
    pick("size4");
    tapName("colour8");
    driver->drag(F(260, 520), F(760, 200), 25);
    tapName("brush");
    tapName("pattern3");
    driver->tap(F(512, 380));
    tapName("stickerTool");
    tapName("sticker2");
    driver->advance(2.1f);
    tapName("done");
    settle();
    expectSavedPageMatches("painting_page");
}

// The runner's play-through, played here through the same script lines: from the title screen
// into the play room, its board into the book, strokes and a sticker, done, back in the play room.
TEST_P(PaintingTest, TheScriptedPlayThroughColoursAPageAndHangsItInThePlayRoom) {
    std::ifstream in(std::string(TESTS_SOURCE_DIR) + "/scripts/painting_playthrough.txt");
    std::stringstream text;
    text << in.rdbuf();
    ScriptParse script = parseScript(text.str());
    ASSERT_TRUE(script.ok()) << script.error;
    Journal::get().setCapture(true);
    SceneWatcher scenes;
    std::vector<std::string> classes;
    ScriptHooks hooks = scriptInputHooks();
    hooks.step = [&] {
        driver->step();
        if (classes.empty() || classes.back() != screen()) classes.push_back(screen());
    };
    std::string failed;
    hooks.error = [&](const std::string& why) { failed = why; };
    hooks.locate = locateInRunningScene;
    playScript(script.commands, hooks, driver->visibleSize());
    Journal::get().setCapture(false);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(classes, (std::vector<std::string>{"Splash", "LevelSelect", "BabyPlay", "Painting", "BabyPlay"}));
    EXPECT_EQ(sounds("camera.mp3"), 1);
    EXPECT_EQ(isFirstPainting, 1);
    expectBoardShowsAPage(true);

    // The page holds what the script painted (its outline is drawn at random, so no reference
    // picture): both strokes away from the eraser's line, white along that line, the sticker where
    // it was dragged.
    SDL_Surface* page = IMG_Load(savedPath().c_str());
    ASSERT_NE(page, nullptr) << savedPath();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(page, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [&](float x, float y) { return pictures::pixel(rgba, int(F(x, y).x), int(F(x, y).y)); };
    // Across each stroke, for the outline's lines may cross it.
    auto across = [&](float x, float y, Color4B want, int tol) {
        for (float dy : {0.f, -6.f, 6.f, -12.f, 12.f})
            if (pictures::near(pixel(x, y + dy), want, tol)) return true;
        return false;
    };
    EXPECT_TRUE(across(400, 312.5f, opaque(Painting::colourOf(1)), 2)) << pixel(400, 312.5f);
    EXPECT_TRUE(across(600, 312.5f, opaque(Painting::colourOf(8)), 2)) << pixel(600, 312.5f);
    EXPECT_TRUE(across(500, 375, kWhite, 4)) << pixel(500, 375);
    EXPECT_FALSE(pictures::near(pixel(300, 520), kWhite, 20)) << "the sticker";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(page);
}

}  // namespace

// The generated pictures fit where the screens put them: played through every script at 4:3 and
// 16:9, no picture standing still on screen is cut by the screen's edge, but for the few the
// screens themselves place across an edge; and the play room's brush hint leaves the saved page on
// its board in view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "activities/play_rooms/BabyPlay.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/base/files.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/testing/script.h"
#include "engine/ui/scroll_view.h"
#include "support/pictures.h"
#include "support/screen_test.h"
#include "support/script_hooks.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Pictures the screens place across an edge on purpose, with why.
const std::map<std::string, const char*> kPlacedAcrossAnEdge = {
    {"jumping_bg.png", "the trampoline's sky is taller than the screen and scrolls"},
    {"medicine_lazer.png", "the nose laser reaches from above the screen"},
    {"detect_lazer.png", "the laser's clear hit strip runs with it"},
    {"mom_character_animation", "the story-telling mother stands on the bottom edge"},
    {"Mom_body_animation", "the title's mother stands on the bottom edge, her legs below it"},
    {"play_RenderedImage.png", "the play room's board stands at the right edge, skewed"},
    {"block_landscape.png", "the banner strip lies along the bottom edge"},
    {"block_portraint.png", "the banner strip lies along the bottom edge"},
    {"coloring_bg.png", "the colouring book's frame is the screen's own size"},
    {"painting_grid.png", "the colouring book's side panels stand past the screen's sides (no border drawn there)"},
    {"bath_shower.png", "the shower's hose comes in from beyond the left edge; its head is on the screen"},
    {"whiteFrame.png", "the certificate's frame is the screen's own size"},
};

// A picture standing still: shown, not faded out, and neither it nor a parent is moving. Items of
// a scrolling list are not: the child scrolls them into view.
bool atRest(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() == 0 || n->getNumberOfRunningActions() > 0 ||
            dynamic_cast<const ScrollView*>(n))
            return false;
    return true;
}

// Whether some opaque pixels of the sprite land on the screen and some beside it.
bool cutByTheEdge(Sprite* sp, Size screen) {
    Texture* tex = sp->getTexture();
    SDL_Surface* px = tex ? tex->getSurface() : nullptr;
    if (!px) return false;
    const Rect r = sp->getTextureRect();
    auto on = [&](Vec2 w) { return w.x >= 0 && w.y >= 0 && w.x < screen.width && w.y < screen.height; };
    // Only pictures whose corners are not all on the screen can be cut.
    const Vec2 corners[4] = {sp->convertToWorldSpace({0, 0}), sp->convertToWorldSpace({r.size.width, 0}),
                             sp->convertToWorldSpace({0, r.size.height}),
                             sp->convertToWorldSpace({r.size.width, r.size.height})};
    bool allOn = true;
    for (Vec2 c : corners) allOn = allOn && on(c);
    if (allOn) return false;
    constexpr int kStride = 3;
    bool seenOn = false, seenOff = false;
    const int h = int(r.size.height);
    for (int y = 1; y < h; y += kStride)
        for (int x = 1; x < int(r.size.width); x += kStride) {
            const int rowFromTop = int(r.origin.y) + h - 1 - y;
            if (pictures::pixel(px, int(r.origin.x) + x, px->h - 1 - rowFromTop).a < 128) continue;
            (on(sp->convertToWorldSpace({x + 0.5f, y + 0.5f})) ? seenOn : seenOff) = true;
            if (seenOn && seenOff) return true;
        }
    return false;
}

bool cutByTheEdge(SkeletonAnimation* sk, Size screen) {
    const Node* parent = sk->getParent();
    if (!parent) return false;
    Rect box = parent->getNodeToWorldTransform().apply(sk->getBoundingBox());
    const float margin = 2;  // a soft edge's last pixel
    const bool partlyOn = box.maxX() > 0 && box.minX() < screen.width && box.maxY() > 0 && box.minY() < screen.height;
    const bool partlyOff = box.minX() < -margin || box.maxX() > screen.width + margin || box.minY() < -margin ||
                           box.maxY() > screen.height + margin;
    return partlyOn && partlyOff;
}

std::string pictureOf(Node* n) {
    if (auto* sk = dynamic_cast<SkeletonAnimation*>(n)) return sk->getData().name;
    auto* sp = static_cast<Sprite*>(n);
    std::string key = sp->getTexture() ? sp->getTexture()->getKey() : "";
    return fs::path(key).filename().string();
}

std::vector<std::string> playThroughs() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(TESTS_SOURCE_DIR) / "scripts"))
        if (e.path().extension() == ".txt") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class ArtInPlace : public GameTest, public ::testing::WithParamInterface<std::tuple<Size, std::string>> {
protected:
    Size size() const override { return std::get<0>(GetParam()); }
};

}  // namespace

TEST_P(ArtInPlace, NoPictureStandingStillIsCutByTheScreensEdge) {
    std::ifstream in(fs::path(TESTS_SOURCE_DIR) / "scripts" / (std::get<1>(GetParam()) + ".txt"));
    std::stringstream text;
    text << in.rdbuf();
    ScriptParse script = parseScript(text.str());
    ASSERT_TRUE(script.ok()) << script.error;
    launch();
    const Size screen = driver->visibleSize();
    std::set<std::string> cut;  // "screen: picture"
    int frame = 0;
    ScriptHooks hooks = scriptInputHooks();
    hooks.step = [&] {
        driver->step();
        if (++frame % 15) return;  // four looks a second: every rest of every step
        const std::string where = sceneClassName(driver->scene());
        for (Node* n : driver->findAll([](Node* n) {
                 return (dynamic_cast<Sprite*>(n) || dynamic_cast<SkeletonAnimation*>(n)) && atRest(n);
             })) {
            const std::string picture = pictureOf(n);
            if (kPlacedAcrossAnEdge.count(picture)) continue;
            auto* sk = dynamic_cast<SkeletonAnimation*>(n);
            if (sk ? cutByTheEdge(sk, screen) : cutByTheEdge(static_cast<Sprite*>(n), screen))
                cut.insert(where + ": " + picture + " (" + n->getName() + ")");
        }
    };
    std::string stopped;
    hooks.error = [&](const std::string& why) { stopped = why; };
    playScript(script.commands, hooks, screen);
    EXPECT_EQ(stopped, "");
    std::string all;
    for (const std::string& c : cut) all += "\n  " + c;
    EXPECT_TRUE(cut.empty()) << "cut by the screen's edge:" << all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtInPlace,
                         ::testing::Combine(::testing::ValuesIn(kScreenSizes), ::testing::ValuesIn(playThroughs())),
                         [](const ::testing::TestParamInfo<std::tuple<Size, std::string>>& info) {
                             const Size s = std::get<0>(info.param);
                             return std::get<1>(info.param) + "_" + std::to_string(int(s.width)) + "x" +
                                    std::to_string(int(s.height));
                         });

namespace {
class BoardInView : public ScreenTest {};
}  // namespace

// The brush hint rocks and glides beside the board all the time the room is open: through its
// whole glide, most of the saved page on the board (the part on the screen) shows.
TEST_P(BoardInView, TheBrushHintLeavesTheSavedPageOnTheBoardSeen) {
    const Color4B kPage{250, 0, 250, 255};
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, kPage.r, kPage.g, kPage.b, kPage.a));
    ASSERT_TRUE(writeImageFile(page, FileUtils::get().getWritablePath() + BabyPlay::kSavedPage, false));
    SDL_FreeSurface(page);
    isFirstPainting = 1;
    isFirstBabyPlay = 1;  // no story card
    ScreenManager::onBabyPlay();
    driver->advance(0.5f);
    Node* board = driver->find("board");
    ASSERT_NE(board, nullptr);
    const Size screen = driver->visibleSize(), c = board->getContentSize();
    double worst = 1;
    for (int look = 0; look < 16; ++look) {
        driver->advance(0.25f);
        // The picture is what is measured: the sparkles it trails and the hint hand come and go.
        for (Node* n : driver->findAll([](Node* n) { return dynamic_cast<ParticleSystem*>(n) != nullptr; }))
            n->setVisible(false);
        driver->find("boardHand")->setVisible(false);
        SDL_Surface* shot = driver->renderer().capture();
        int onScreen = 0, seen = 0;
        for (float v = 0.02f; v < 1; v += 0.04f)
            for (float u = 0.02f; u < 1; u += 0.04f) {
                Vec2 p = board->convertToWorldSpace({u * c.width, v * c.height});
                if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) continue;
                ++onScreen;
                seen += pictures::near(pictures::pixel(shot, int(p.x), int(p.y)), kPage, 4);
            }
        SDL_FreeSurface(shot);
        ASSERT_GT(onScreen, 300);
        worst = std::min(worst, double(seen) / onScreen);
    }
    EXPECT_GT(worst, 0.9) << "the brush hint hides the page";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardInView, ::testing::ValuesIn(kScreenSizes), sizeName);

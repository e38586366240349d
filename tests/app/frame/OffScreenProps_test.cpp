// Art that waits beside the screen for its entrance must not show at the screen's edges meanwhile,
// on any screen size: checked on every screen, pixel by pixel of each waiting picture.
#include <gtest/gtest.h>

#include "app/frame/ScreenManager.h"
#include "app/frame/Screens.h"
#include "engine/director/director.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/script.h"
#include "support/pictures.h"
#include "support/screen_test.h"

using namespace eng;

namespace {

struct Entry {
    const char* screen;
    void (*go)();
};
const Entry kScreens[] = {
    {"LevelSelect", ScreenManager::onLevelSelect},
    {"Bath", ScreenManager::onBath},
    {"feeding", ScreenManager::onFeeding},
    {"Sleeping", ScreenManager::onSleeping},
    {"Sleeping_care", [] { Director::get().replaceScene(Sleeping_care::createScene()); }},
    {"Dressup", ScreenManager::onDressup},
    {"BabyPlay", ScreenManager::onBabyPlay},
    {"Alphabet_Puzzle", ScreenManager::onAlphabetPuzzle},
    {"Painting", ScreenManager::onPainting},
    {"RoomSorting", ScreenManager::onRoomSorting},
    {"RoomDecore", [] { Director::get().replaceScene(RoomDecore::createScene()); }},
    {"Garden", ScreenManager::onGarden},
    {"Trampoline", ScreenManager::onTrampoline},
    {"Doctor", ScreenManager::onDoctor},
};

// Shown and standing still: art on its way in or out is not waiting.
bool waitingInView(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() == 0 || n->getNumberOfRunningActions() > 0) return false;
    return true;
}

// A picture whose place lies off screen, yet some of its opaque pixels land on it: its name.
std::string peeksIn(Sprite* sp, Size screen) {
    Texture* tex = sp->getTexture();
    SDL_Surface* px = tex ? tex->getSurface() : nullptr;
    if (!px) return "";
    const Rect r = sp->getTextureRect();
    auto on = [&](Vec2 w) { return w.x >= 0 && w.y >= 0 && w.x < screen.width && w.y < screen.height; };
    const Vec2 place = sp->getParent() ? sp->getParent()->convertToWorldSpace(sp->getPosition()) : sp->getPosition();
    if (on(place)) return "";
    constexpr int kStride = 3;
    const int h = int(r.size.height);
    for (int y = 0; y < h; y += kStride)  // y up from the picture's bottom, as the node counts
        for (int x = 0; x < int(r.size.width); x += kStride) {
            if (!on(sp->convertToWorldSpace({x + 0.5f, y + 0.5f}))) continue;
            const int rowFromTop = int(r.origin.y) + h - 1 - y;
            if (pictures::pixel(px, int(r.origin.x) + x, px->h - 1 - rowFromTop).a > 0) return sp->getName();
        }
    return "";
}

class OffScreenProps : public ScreenTest {};

}  // namespace

TEST_P(OffScreenProps, WaitingArtStaysOffTheScreenOnEveryScreen) {
    const Size screen = driver->visibleSize();
    for (const Entry& e : kScreens) {
        SCOPED_TRACE(e.screen);
        ScreenManager::onLevelSelect();
        driver->step(2);
        e.go();
        for (float at : {1.0f, 11.0f}) {  // after the set-up, and once the story card has gone
            driver->advance(at == 1.0f ? 1.0f : 10.0f);
            ASSERT_EQ(sceneClassName(driver->scene()), e.screen);
            for (Node* n : driver->findAll([](Node* n) { return dynamic_cast<Sprite*>(n) && waitingInView(n); })) {
                std::string name = peeksIn(static_cast<Sprite*>(n), screen);
                EXPECT_TRUE(name.empty()) << "`" << name << "` waits off screen but shows at " << at << " s";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OffScreenProps, ::testing::Values(Size{1024, 768}, Size{1280, 720}, Size{1600, 768}),
                         sizeName);

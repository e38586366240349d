#include "app/frame/ScreenManager.h"

#include <utility>

#include "app/frame/ScreenImages.h"
#include "app/frame/Screens.h"
#include "app/frame/globals.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"

using eng::Director;
using eng::Scene;

namespace {
constexpr float kFade = 0.25f;

void purge() { eng::TextureCache::get().removeUnusedTextures(); }

// The purges before and after the creation cannot reach the old screen's pictures: it still runs
// then. One more purge, once the director has let it go (after its fade), takes them; then the
// pictures of the screen that comes next, if it is known, start decoding.
bool g_purgeWhenGone = false;
const char* g_preloadWhenGone = nullptr;
void purgeOnceTheOldScreenIsGone(const char* next = nullptr) {
    static const bool hooked = [] {
        Director::get().addSceneGoneListener([] {
            if (!g_purgeWhenGone) return;
            g_purgeWhenGone = false;
            purge();
            if (g_preloadWhenGone) ScreenImages::preload(std::exchange(g_preloadWhenGone, nullptr));
        });
        return true;
    }();
    (void)hooked;
    g_purgeWhenGone = true;
    g_preloadWhenGone = next;
}

// Activity entries: purge, globals, create, fade.
void toActivity(Scene* (*factory)(), int levelNumber) {
    purge();
    indexScene = 1;
    LevelNumber = levelNumber;
    Director::get().replaceSceneWithFade(factory(), kFade);
    purgeOnceTheOldScreenIsGone("LevelSelect");  // every activity leaves for the menu
}

// An activity's second scene, with the fade its first one asks for.
void toSecondScene(Scene* (*factory)(), float fade) {
    purge();
    Director::get().replaceSceneWithFade(factory(), fade);
    purgeOnceTheOldScreenIsGone("LevelSelect");
}

// Direct entries purge on both sides of the creation, so the new screen's own textures survive
// and the old screen's go once it is released.
void toDirect(Scene* (*factory)()) {
    purge();
    Scene* scene = factory();
    purge();
    if (Director::get().getRunningScene()) Director::get().replaceScene(scene);
    else Director::get().runWithScene(scene);
    purgeOnceTheOldScreenIsGone();
}
}  // namespace

void ScreenManager::onSplash() {
    indexScene = 0;
    if (Director::get().getRunningScene()) {
        purge();
        Director::get().replaceSceneWithFade(Splash::createScene(), kFade);
        purgeOnceTheOldScreenIsGone();
    } else {
        Scene* scene = Splash::createScene();
        purge();
        Director::get().runWithScene(scene);
    }
}

void ScreenManager::onLevelSelect() {
    indexScene = 1;
    LevelNumber = 0;
    toDirect(LevelSelect::createScene);
}

void ScreenManager::onPhoto() { toDirect(Certificate::createScene); }

void ScreenManager::onBath() { toActivity(Bath::createScene, 5); }
void ScreenManager::onFeeding() { toActivity(feeding::createScene, 4); }
void ScreenManager::onSleeping() { toActivity(Sleeping::createScene, 4); }
void ScreenManager::onDressup() { toActivity(Dressup::createScene, 1); }
void ScreenManager::onBabyPlay() { toActivity(BabyPlay::createScene, 1); }
void ScreenManager::onRoomSorting() { toActivity(RoomSorting::createScene, 1); }
void ScreenManager::onGarden() { toActivity(Garden::createScene, 4); }
void ScreenManager::onDoctor() { toActivity(Doctor::createScene, 4); }
void ScreenManager::onAlphabetPuzzle() { toActivity(Alphabet_Puzzle::createScene, 1); }
void ScreenManager::onPainting() { toActivity(Painting::createScene, 1); }
void ScreenManager::onTrampoline() { toActivity(Trampoline::createScene, 4); }
void ScreenManager::onSleepingCare() { toSecondScene(Sleeping_care::createScene, 0.01f); }
void ScreenManager::onRoomDecore() { toSecondScene(RoomDecore::createScene, 0.5f); }

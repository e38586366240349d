/*
 * Drives each entry of the screen switcher from a running menu and compares the outcome with one
 * table row: the scene that runs, the two globals it leaves behind and whether a fade is under
 * way. The fixture writes a small picture to a temporary folder and puts that folder on the search
 * path, so a texture can be loaded by name and must be gone from the cache after the switch. A
 * separate case covers the splash as the first scene.
 */
#include "app/frame/ScreenManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/frame/Screens.h"
#include "app/frame/globals.h"
#include "engine/base/files.h"
#include "engine/render/texture.h"
#include "engine/testing/script.h"
#include "support/engine_test.h"

using namespace eng;

namespace {
struct Switch {
    const char* entry;
    void (*call)();
    const char* screen;
    // Read straight after the call, so it includes what the screen's own set-up wrote; -1: left as
    // it was.
    int indexScene;
    int levelNumber;  // -1: left as it was
    // Whether a transition is running one frame after the switch; 0.3 s later it must be over.
    bool fade;
};

const Switch kSwitches[] = {
    {"onSplash", ScreenManager::onSplash, "Splash", 0, 0, true},
    {"onLevelSelect", ScreenManager::onLevelSelect, "LevelSelect", 1, 0, false},
    {"onPhoto", ScreenManager::onPhoto, "Certificate", -1, -1, false},
    {"onBath", ScreenManager::onBath, "Bath", 1, 5, true},
    {"onFeeding", ScreenManager::onFeeding, "feeding", 1, 4, true},
    // The switcher sets 4; the diaper change's own set-up then asks for its story card, 1.
    {"onSleeping", ScreenManager::onSleeping, "Sleeping", 1, 1, true},
    {"onDressup", ScreenManager::onDressup, "Dressup", 1, 1, true},
    // The switcher sets 1; the play room's first visit of a run then asks for its story card, 3.
    {"onBabyPlay", ScreenManager::onBabyPlay, "BabyPlay", 1, 3, true},
    {"onRoomSorting", ScreenManager::onRoomSorting, "RoomSorting", 1, 1, true},
    {"onGarden", ScreenManager::onGarden, "Garden", 1, 4, true},
    // The switcher sets 4; the doctor's room then asks for its story card, 2.
    {"onDoctor", ScreenManager::onDoctor, "Doctor", 1, 2, true},
    {"onAlphabetPuzzle", ScreenManager::onAlphabetPuzzle, "Alphabet_Puzzle", 1, 1, true},
    // The switcher sets 1; the colouring book's own set-up then sets 4.
    {"onPainting", ScreenManager::onPainting, "Painting", 4, 1, true},
    {"onTrampoline", ScreenManager::onTrampoline, "Trampoline", 1, 4, true},
};

void PrintTo(const Switch& s, std::ostream* os) { *os << s.entry; }

class Switcher : public EngineTest, public ::testing::WithParamInterface<Switch> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        // The process id keeps test processes running side by side from deleting each other's
        // folder in TearDown.
        dir = std::filesystem::temp_directory_path() / ("switcher_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(s, (dir / "unused.png").c_str());
        SDL_FreeSurface(s);
        // Copied before the folder is added, so TearDown can put back a list without it.
        saved = FileUtils::get().getSearchPaths();
        FileUtils::get().addSearchPath(dir.string());
    }
    void TearDown() override {
        FileUtils::get().setSearchPaths(saved);
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    std::filesystem::path dir;
    std::vector<std::string> saved;
};
}  // namespace

TEST_P(Switcher, EntryCreatesItsScreenWithItsGlobalsAndTransition) {
    const Switch& sw = GetParam();
    ScreenManager::onLevelSelect();  // something running, as in the game
    driver->step(1);
    // Markers that no row expects, set after the menu has written its own values: onPhoto must
    // leave 7 and 42, onBath must turn them into 1 and 5.
    indexScene = 7;
    LevelNumber = 42;
    // Attached to no node, so nothing on screen keeps it from being purged.
    ASSERT_NE(TextureCache::get().addImage("unused.png"), nullptr);

    sw.call();
    EXPECT_EQ(TextureCache::get().getTextureForKey("unused.png"), nullptr) << "unused textures are purged";
    EXPECT_EQ(indexScene, sw.indexScene < 0 ? 7 : sw.indexScene);
    EXPECT_EQ(LevelNumber, sw.levelNumber < 0 ? 42 : sw.levelNumber);
    driver->step(1);
    EXPECT_EQ(sceneClassName(driver->scene()), sw.screen);
    EXPECT_EQ(Director::get().isInTransition(), sw.fade);
    driver->advance(0.3f);
    EXPECT_FALSE(Director::get().isInTransition());
}

INSTANTIATE_TEST_SUITE_P(Table, Switcher, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.entry); });

class SwitcherStart : public EngineTest {};

// Nothing is started before onSplash here, unlike the table's row for it, which starts from the
// menu and expects a fade.
TEST_F(SwitcherStart, SplashAtLaunchRunsAsTheFirstSceneWithoutAFade) {
    resetGlobals();
    ScreenManager::onSplash();
    EXPECT_EQ(sceneClassName(driver->scene()), "Splash");
    driver->step(1);
    EXPECT_FALSE(Director::get().isInTransition());
}

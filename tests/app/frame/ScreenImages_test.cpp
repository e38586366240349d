// Builds every screen the switcher makes and checks that the table of pictures decoded ahead of
// each switch names exactly what the screen's set-up reads. UPDATE_SCREEN_IMAGES=1 rewrites it.
#include "app/frame/ScreenImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/render/image_preloader.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/testing/script.h"
#include "support/game_test.h"

using namespace eng;

namespace {
struct Entry {
    const char* screen;
    void (*open)();
};
// The menu first: every activity is opened from it.
const Entry kScreens[] = {
    {"LevelSelect", ScreenManager::onLevelSelect},
    {"Splash", ScreenManager::onSplash},
    {"Certificate", ScreenManager::onPhoto},
    {"Bath", ScreenManager::onBath},
    {"feeding", ScreenManager::onFeeding},
    {"Sleeping", ScreenManager::onSleeping},
    {"Dressup", ScreenManager::onDressup},
    {"BabyPlay", ScreenManager::onBabyPlay},
    {"RoomSorting", ScreenManager::onRoomSorting},
    {"Garden", ScreenManager::onGarden},
    {"Doctor", ScreenManager::onDoctor},
    {"Alphabet_Puzzle", ScreenManager::onAlphabetPuzzle},
    {"Painting", ScreenManager::onPainting},
    {"Trampoline", ScreenManager::onTrampoline},
    {"Sleeping_care", ScreenManager::onSleepingCare},
    {"RoomDecore", ScreenManager::onRoomDecore},
};

class ScreenImagesTable : public GameTest {
protected:
    // What the screen reads in its set-up and its first two seconds (the fade, a story card), switched
    // to as the game does, from a cache emptied first.
    std::vector<std::string> imagesRead(const Entry& e) {
        ScreenManager::onLevelSelect();
        driver->step(1);
        ImagePreloader::get().clear();
        SkeletonData::clearCache();
        TextureCache::get().removeAllTextures();
        e.open();
        driver->advance(2);  // the old screen's pictures go after the fade
        EXPECT_EQ(sceneClassName(driver->scene()), e.screen);
        return TextureCache::get().keys();
    }
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

TEST_F(ScreenImagesTable, NamesWhatEveryScreensSetUpReads) {
    std::ostringstream table;
    table << "// Written by tests/app/frame/ScreenImages_test.cpp (UPDATE_SCREEN_IMAGES=1); do not edit by hand.\n";
    bool same = true;
    for (const Entry& e : kScreens) {
        std::vector<std::string> read = imagesRead(e);
        ASSERT_FALSE(read.empty()) << e.screen << " reads no picture";
        std::vector<std::string> listed = ScreenImages::of(e.screen);
        EXPECT_FALSE(listed.empty()) << e.screen << " has no row: its switch would decode every picture on the spot";
        std::sort(listed.begin(), listed.end());
        if (listed != read) {
            same = false;
            ADD_FAILURE() << e.screen << ": the table is out of date; run with UPDATE_SCREEN_IMAGES=1 and commit it";
        }
        table << "{" << quoted(e.screen) << ", {";
        for (std::size_t i = 0; i < read.size(); ++i) table << (i ? ", " : "") << quoted(read[i]);
        table << "}},\n";
    }
    if (!same && std::getenv("UPDATE_SCREEN_IMAGES")) {
        std::ofstream(std::string(TESTS_SOURCE_DIR) + "/../app/frame/ScreenImages.inc") << table.str();
        std::printf("rewrote app/frame/ScreenImages.inc\n");
    }
}

// Pictures decoded ahead are the ones the set-up then uses; a file still queued is decoded at once.
TEST_F(ScreenImagesTable, TheBathFindsItsPicturesDecodedAhead) {
    ScreenManager::onLevelSelect();
    driver->step(1);
    const std::vector<std::string>& files = ScreenImages::of("Bath");
    ScreenImages::preload("Bath");
    ImagePreloader::get().finish();
    const std::size_t ahead = ImagePreloader::get().readyCount(), before = ImagePreloader::get().handedOver();
    EXPECT_GT(ahead, files.size() / 2) << "most of the bath's pictures are not the menu's";
    ScreenManager::onBath();
    EXPECT_EQ(ImagePreloader::get().handedOver() - before, ahead) << "every picture decoded ahead was taken";
    for (const std::string& f : files) EXPECT_NE(TextureCache::get().getTextureForKey(f), nullptr) << f;
    driver->advance(0.5f);
    EXPECT_EQ(sceneClassName(driver->scene()), "Bath");
}

TEST_F(ScreenImagesTable, AFileNotYetDecodedIsDecodedAtOnce) {
    ScreenManager::onLevelSelect();
    driver->step(1);
    ImagePreloader::get().preload({"no_such_picture.png"});  // never found: nothing queued
    ImagePreloader::get().finish();
    EXPECT_EQ(ImagePreloader::get().take("no_such_picture.png"), nullptr);
    ScreenImages::preload("Bath");
    ScreenManager::onBath();  // whatever the worker had not reached is read on the spot
    for (const std::string& f : ScreenImages::of("Bath"))
        EXPECT_NE(TextureCache::get().getTextureForKey(f), nullptr) << f;
}

// Once the fade is over only the new screen's pictures (the frame's among them) are cached: the
// old screen's go, its skeletons' pages with them.
TEST_F(ScreenImagesTable, PicturesLeaveWithTheirScreen) {
    auto listed = [](const char* screen, const std::string& f) {
        const auto& own = ScreenImages::of(screen);
        return std::find(own.begin(), own.end(), f) != own.end();
    };
    ScreenManager::onLevelSelect();
    driver->advance(1);
    ScreenManager::onBath();
    driver->advance(1);
    for (const std::string& f : TextureCache::get().keys())
        EXPECT_TRUE(listed("Bath", f)) << "the menu's " << f << " is still cached in the bath";
    ScreenManager::onLevelSelect();
    driver->advance(1);
    for (const std::string& f : TextureCache::get().keys())
        EXPECT_TRUE(listed("LevelSelect", f)) << "the bath's " << f << " is still cached on the menu";
}

// Builds every screen the switcher makes and every treatment pop-up, and checks that the table of
// pictures decoded ahead of each names exactly what its set-up reads. UPDATE_SCREEN_IMAGES=1
// rewrites it.
#include "app/frame/ScreenImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "activities/doctor/Doctor.h"
#include "activities/doctor/DoctorAlertBoy.h"
#include "activities/doctor/DoctorAlertGirl.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/particles/particle_system.h"
#include "engine/render/image_preloader.h"
#include "engine/render/sprite.h"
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

// The treatment pop-ups, by "class mode": what each reads beyond the room it opens over.
struct Popup {
    const char* name;
    int boyMode, girlMode;  // one of them names the pop-up
};
const Popup kPopups[] = {
    {"DoctorAlertBoy 1", 1, 0}, {"DoctorAlertBoy 2", 2, 0},  {"DoctorAlertBoy 3", 3, 0},
    {"DoctorAlertBoy 4", 4, 0}, {"DoctorAlertGirl 1", 0, 1}, {"DoctorAlertGirl 2", 0, 2},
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
    // What the pop-up reads over the doctor's room in its first two seconds, and the room's
    // pictures it shows too (the veil), which go with an earlier pop-up when the room does not
    // show them then.
    std::vector<std::string> imagesRead(const Popup& p) {
        ScreenManager::onDoctor();
        driver->advance(2);
        const std::vector<std::string> room = TextureCache::get().keys();
        DoctorAlertIndex = p.boyMode, DoctorAlertIndex1 = p.girlMode;
        Node* popup = p.boyMode ? static_cast<Node*>(DoctorAlertBoy::create()) : DoctorAlertGirl::create();
        driver->scene()->getChildren()[0]->addChild(popup, kTreatmentZ);
        driver->advance(2);
        std::set<std::string> own;
        for (const std::string& f : TextureCache::get().keys())
            if (!std::count(room.begin(), room.end(), f)) own.insert(f);
        std::function<void(Node*)> shown = [&](Node* n) {
            Texture* t = nullptr;
            if (auto* s = dynamic_cast<Sprite*>(n)) t = s->getTexture();
            else if (auto* ps = dynamic_cast<ParticleSystem*>(n)) t = ps->getTexture();
            if (t && TextureCache::get().getTextureForKey(t->getKey()) == t) own.insert(t->getKey());
            for (Node* c : n->getChildren()) shown(c);
        };
        shown(popup);
        popup->removeFromParent();
        return {own.begin(), own.end()};
    }
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

TEST_F(ScreenImagesTable, NamesWhatEveryScreensSetUpReads) {
    std::ostringstream table;
    table << "// Written by tests/app/frame/ScreenImages_test.cpp (UPDATE_SCREEN_IMAGES=1); do not edit by hand.\n";
    bool same = true;
    auto row = [&](const char* name, const std::vector<std::string>& read) {
        std::vector<std::string> listed = ScreenImages::of(name);
        EXPECT_FALSE(listed.empty()) << name << " has no row: its opening would decode every picture on the spot";
        std::sort(listed.begin(), listed.end());
        if (listed != read) {
            same = false;
            std::string missing, extra;
            for (const std::string& f : read)
                if (!std::binary_search(listed.begin(), listed.end(), f)) missing += " " + f;
            for (const std::string& f : listed)
                if (!std::binary_search(read.begin(), read.end(), f)) extra += " " + f;
            ADD_FAILURE() << name << ": the table is out of date (not listed:" << missing << "; not read:" << extra
                          << "); run with UPDATE_SCREEN_IMAGES=1 and commit it";
        }
        table << "{" << quoted(name) << ", {";
        for (std::size_t i = 0; i < read.size(); ++i) table << (i ? ", " : "") << quoted(read[i]);
        table << "}},\n";
    };
    for (const Entry& e : kScreens) {
        std::vector<std::string> read = imagesRead(e);
        ASSERT_FALSE(read.empty()) << e.screen << " reads no picture";
        row(e.screen, read);
    }
    for (const Popup& p : kPopups) {
        std::vector<std::string> read = imagesRead(p);
        ASSERT_FALSE(read.empty()) << p.name << " reads no picture of its own";
        row(p.name, read);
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

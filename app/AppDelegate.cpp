/*
 * Launch sets the frame interval, notes the orientation, fills in first-run settings and hands
 * over to the splash screen. Going to the background stops the frame loop and pauses the music;
 * coming back restarts the loop and lets the stored sound setting decide about the music. The
 * object lives in one static owner, so instance() is null before create() and again after
 * destroy().
 */
#include "app/AppDelegate.h"

#include "app/frame/Keys.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/safe_write.h"
#include "engine/director/director.h"
#include "engine/settings/settings_store.h"

namespace {}

std::unique_ptr<AppDelegate>& AppDelegate::owner() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

AppDelegate& AppDelegate::create() {
    eng::log("creating the application");
    // The new object is built before the old one is deleted, so pointers taken from instance()
    // earlier dangle after a second create().
    owner().reset(new AppDelegate);
    return *owner();
}

AppDelegate* AppDelegate::instance() { return owner().get(); }
void AppDelegate::destroy() { owner().reset(); }
AppDelegate::~AppDelegate() = default;

AppDelegate::SurfaceAttributes AppDelegate::initGLContextAttrs() const { return {8, 8, 8, 8, 24, 8, 0}; }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = eng::Director::get();
    // The view exists already: the platform (host or runner) made it before launching us.
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);

    eng::Size size = director.getVisibleSize();
    // Only a ratio above 1 counts as landscape: 1024 x 768 gives 1.33 and orientation 1, while a
    // square view gives exactly 1 and orientation 2.
    if (size.width / size.height > 1) {
        deviceOrientation = 1;
        eng::log("Landscape");
    } else {
        deviceOrientation = 2;
        eng::log("Portrait");
    }

    // Writes a kill cut short left their temp files beside the targets; nothing else will take them.
    eng::removeStaleTempFiles(eng::FileUtils::get().getWritablePath());

    auto& store = eng::SettingsStore::get();
    // The flag is set in the same block, so later launches keep the player's coins and sound
    // choice.
    if (!store.getBoolForKey(keys::kFirstTime)) {
        store.setIntegerForKey(keys::kPosterTurn, 1);
        store.setBoolForKey(keys::kSound, true);
        store.setBoolForKey(keys::kFirstTime, true);
        store.setIntegerForKey(keys::kCoins, 0);
    }

    ScreenManager::onSplash();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::get().stopAnimation();
    eng::AudioEngine::get().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::get().startAnimation();
    auto& audio = eng::AudioEngine::get();
    if (eng::SettingsStore::get().getBoolForKey(keys::kSound)) {
        if (audio.isBackgroundMusicPlaying()) audio.resumeBackgroundMusic();
        else audio.playBackgroundMusic(sounds::kMusic, true);
    } else {
        audio.pauseBackgroundMusic();
    }
}

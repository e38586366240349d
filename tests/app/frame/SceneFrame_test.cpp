#include "app/frame/SceneFrame.h"

#include <gtest/gtest.h>

#include "app/frame/globals.h"
#include "app/popups/RingAlertExtra.h"
#include "engine/audio/audio_engine.h"
#include "engine/host/in_process_host.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings_store.h"
#include "support/game_test.h"

using namespace eng;

namespace {
// An activity in miniature: the frame with its menu, listener, keyboard and poll, and a step that
// switches input off and back on after a delay.
class FrameScene : public SceneFrame {
public:
    explicit FrameScene(float row) : SceneFrame(Style{.rowY = row}) {}
    static FrameScene* create(float row = 711) {
        auto* f = make<FrameScene>(row);
        f->init();
        return f;
    }
    bool init() override {
        initLayout();
        addAllAtOnceTouchListener();
        addMenuItem();
        SoundChecking();
        scheduleVoiceLockReset();
        schedule("checkSchedule", [this](float) { handBackInput(); });
        addKeyboardListener();
        return true;
    }
    void onTouchesBegan(const Touches&) override { ++touches; }
    // A step of the kind every activity has: input off now, on again `delay` seconds later.
    void animatedStep(float delay) {
        TouchStatus(false);
        scheduleOnce(
            "stepEnd", [this](float) { TouchStatus(true); }, delay);
    }
    int touches = 0;
    using SceneFrame::homeItem;
    using SceneFrame::menu;
    using SceneFrame::menuItem;
    using SceneFrame::soundItem;
    using SceneFrame::touchListener;
};

class Frame : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        store().setBoolForKey("isSound", true);
    }
    FrameScene* start(float row = 711) {
        scene = FrameScene::create(row);
        runScene()->addChild(scene);
        driver->step(1);
        return scene;
    }
    FrameScene* scene = nullptr;
};

Vec2 design(Frame&, float x, float y, Size visible) { return {x * visible.width / 1024, y * visible.height / 768}; }
}  // namespace

TEST_F(Frame, DrawerSlidesSoundAndHomeToRow705AndBackAndLosesATapDuringItsPulse) {
    start(711);
    Size v = driver->visibleSize();
    EXPECT_FALSE(scene->soundItem->isVisible());
    driver->tap(scene->menuItem);
    driver->advance(0.05f);
    driver->tap(scene->menuItem);  // inside the 0.2 s pulse: lost
    driver->advance(0.3f);
    EXPECT_TRUE(scene->homeItem->isVisible());
    EXPECT_EQ(scene->homeItem->getPosition(), design(*this, 168, 705, v));
    EXPECT_EQ(scene->soundItem->getPosition(), design(*this, 268, 705, v));
    driver->tap(scene->menuItem);
    driver->advance(0.3f);
    EXPECT_FALSE(scene->homeItem->isVisible());
    EXPECT_EQ(scene->homeItem->getPosition(), design(*this, 68, 705, v)) << "it stays on row 705 from now on";
    EXPECT_EQ(audio().count("playEffect", "button_tap_new.mp3"), 2);
}

TEST_F(Frame, SoundSettingAtTheStartOfAScene) {
    struct Case {
        const char* name;
        int stored;  // -1 absent, 0 off, 1 on
        bool musicPlaying;
        bool expectPlaying, expectPaused;
        bool touchesVolume;  // music already playing with sound on: nothing changes at all
        float effectsVolume;
        const char* image;
    };
    const Case cases[] = {
        {"absent", -1, false, false, false, true, 0, "BT_Mute.png"},
        {"off", 0, true, true, true, true, 0, "BT_Mute.png"},
        {"onWithMusic", 1, true, true, false, false, 0, ""},
        {"onWithout", 1, false, true, false, true, 1, "BT_Sound.png"},
    };
    for (const Case& c : cases) {
        audio().reset();
        auto& store = SettingsStore::get();
        if (c.stored < 0) store.deleteValueForKey("isSound");
        else store.setBoolForKey("isSound", c.stored == 1);
        if (c.musicPlaying) audio().playBackgroundMusic("bensound-buddy_bg.mp3", true);
        audio().setEffectsVolume(0.5f);
        FrameScene* f = FrameScene::create();
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.expectPlaying) << c.name;
        EXPECT_EQ(audio().isBackgroundMusicPaused(), c.expectPaused) << c.name;
        EXPECT_EQ(audio().getEffectsVolume(), c.touchesVolume ? c.effectsVolume : 0.5f) << c.name;
        if (c.touchesVolume) {
            EXPECT_EQ(f->soundItem->getNormalImage()->getFileName(), c.image) << c.name;
        }
    }
}

TEST_F(Frame, ToggleOnResumesPausedMusicAndStartsMusicThatNeverRan) {
    SettingsStore::get().setBoolForKey("isSound", false);
    start();
    driver->tap(scene->menuItem);
    driver->advance(0.3f);
    driver->tap(scene->soundItem);  // on: nothing was ever playing, so it starts
    EXPECT_TRUE(SettingsStore::get().getBoolForKey("isSound"));
    EXPECT_EQ(audio().count("playBackgroundMusic", "bensound-buddy_bg.mp3"), 1);
    driver->advance(0.5f);
    driver->tap(scene->soundItem);  // off: paused
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().getEffectsVolume(), 0);
    driver->advance(0.5f);
    driver->tap(scene->soundItem);  // on again: resumes where it stopped
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().count("playBackgroundMusic"), 1);
    EXPECT_EQ(audio().count("resumeBackgroundMusic"), 2);
}

TEST_F(Frame, BackKeyOpensOneExitPageAndDoesNothingWhileTheGateIsOff) {
    start();
    scene->animatedStep(1.0f);
    audio().clearJournal();
    driver->back();
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_EQ(audio().count("playEffect"), 0) << "not even the tap sound";
    driver->advance(1.1f);
    driver->back();
    EXPECT_EQ(AlertIndexEx, 51);
    driver->back();  // the page switched the menu off: a second back key adds nothing
    EXPECT_EQ(driver->findAll([](Node* n) { return dynamic_cast<RingAlertExtra*>(n) != nullptr; }).size(), 1u);
}

TEST_F(Frame, AStepEndingUnderAnOpenPageLeavesInputOffUntilThePageHandsItBack) {
    indexScene = 1;  // an activity: the back key's page is the exit page
    start();
    scene->animatedStep(0.1f);
    driver->advance(0.2f);  // step over, input on
    ASSERT_TRUE(scene->touchListener->isEnabled());
    scene->animatedStep(0.1f);
    scene->menu->setEnabled(true);  // the back key works while a step runs in this scene
    driver->back();
    ASSERT_TRUE(driver->findIf([](Node* n) { return dynamic_cast<RingAlertExtra*>(n) != nullptr; }));
    driver->step(10);  // the step's end falls while the page is up
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->menu->isEnabled());
    driver->tap(driver->findIf([](Node* n) {  // the page closes and hands input back
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getFileName() == "web_close.png";
    }));
    driver->advance(0.5f);
    EXPECT_EQ(RingIndex, 0);
    EXPECT_TRUE(scene->touchListener->isEnabled());
    EXPECT_TRUE(scene->menu->isEnabled());
}

TEST_F(Frame, HomeSwitchesTheMenuOffBeforeLeaving) {
    start();
    driver->tap(scene->menuItem);
    driver->advance(0.3f);
    driver->tap(scene->homeItem);
    EXPECT_FALSE(scene->menu->isEnabled());
    EXPECT_EQ(LevelNumber, 0);
    EXPECT_EQ(indexScene, 1);
}

#pragma once
// Fixture for the pop-ups and the banner strip: a small activity that carries the frame as a real
// one does (listener, menu, back key, the poll's hand-back), a host that records what it was
// asked, and finders for the pop-up's parts by the art they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/frame/SceneFrame.h"
#include "app/frame/globals.h"
#include "app/popups/MyAds.h"
#include "app/popups/RingAlertExtra.h"
#include "engine/audio/audio_engine.h"
#include "engine/host/in_process_host.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "support/game_test.h"

class TestActivity : public SceneFrame {
public:
    TestActivity() : SceneFrame(Style{.rowY = 705}) {}
    static TestActivity* create() { return eng::createAndInit<TestActivity>(); }
    bool init() override {
        initLayout();
        addAllAtOnceTouchListener();
        addMenuItem();
        schedule("checkSchedule", [this](float) { handBackInput(); });
        addKeyboardListener();
        return true;
    }
    using SceneFrame::openPopup;
    using SceneFrame::TouchStatus;
    bool listenerOn() const { return touchListener->isEnabled(); }
    bool menuOn() const { return menu->isEnabled(); }
    int touches = 0;  // touches that reached the activity's own listener

protected:
    void onTouchesBegan(const eng::Touches&) override { ++touches; }
};

class PopupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const char* m : {"hideAd", "showAd", "isAvailAd", "loadAdmob", "setValueForCheckScreen", "showMoreApps",
                              "loadAdcolony_Reward"})
            host->define(m);
        activity = startActivity();
    }

    // A new running scene holding one test activity, as the switcher makes them.
    TestActivity* startActivity() {
        auto* scene = eng::Scene::create();
        auto* a = TestActivity::create();
        scene->addChild(a);
        if (driver->scene()) eng::Director::get().replaceScene(scene);
        else eng::Director::get().runWithScene(scene);
        driver->step(1);
        return a;
    }

    // Opens a page as the screens do: input off, the page global, the pop-up added over the scene.
    RingAlertExtra* open(int page, int z = 101, int tag = -1) {
        activity->openPopup(page, z, tag);
        return popup();
    }
    RingAlertExtra* popup() const {
        for (eng::Node* c : activity->getChildren())
            if (auto* p = dynamic_cast<RingAlertExtra*>(c)) return p;
        return nullptr;
    }
    // The sprite in the running scene showing `file` (the first of them in tree order).
    eng::Sprite* art(const std::string& file) const {
        return static_cast<eng::Sprite*>(driver->findIf([&](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && s->getFileName() == file;
        }));
    }
    bool inputOn() const { return activity->listenerOn() && activity->menuOn(); }
    static int effects(const std::string& file) { return eng::AudioEngine::get().count("playEffect", file); }
    static int taps() { return effects("button_tap_new.mp3"); }
    static std::vector<std::string> urls() { return eng::Platform::get().openedUrls(); }
    // The host's calls as "method arg", in order, leaving out the banner calls of every frame.
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> out;
        for (const auto& c : host->calls()) {
            if (c.method == "hideAd" || c.method == "showAd" || c.method == "isConnected") continue;
            out.push_back(c.args.empty() ? c.method : c.method + " " + c.args[0]);
        }
        return out;
    }

    TestActivity* activity = nullptr;
};

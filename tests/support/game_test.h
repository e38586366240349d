#pragma once
// Fixture for tests of the game itself: a fresh engine, fresh globals, an in-process host that
// records every call (connectivity answered as `online`), and the game launched through the same
// hook the platform uses.
#include <memory>

#include "app/AppDelegate.h"
#include "app/frame/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/host/in_process_host.h"
#include "engine/settings/settings_store.h"
#include "support/engine_test.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        auto h = std::make_unique<eng::InProcessHost>();
        host = h.get();
        host->define("isConnected", "()Z", [this](const std::vector<std::string>&) { return online; });
        eng::HostChannel::set(std::move(h));
    }
    void TearDown() override {
        AppDelegate::destroy();
        EngineTest::TearDown();
    }
    // Launches the game as the platform does: the title screen becomes the first scene.
    void launch() { AppDelegate::create().applicationDidFinishLaunching(); }

    eng::AudioEngine& audio() { return eng::AudioEngine::get(); }
    eng::SettingsStore& store() { return eng::SettingsStore::get(); }

    eng::InProcessHost* host = nullptr;
    bool online = true;
};

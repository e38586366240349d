#pragma once
// Fixture for the controls: plain PNG images of any size, written once per run into a temporary
// folder on the search path, and a scene with an all-at-once listener that records what reaches it.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/input/event_dispatcher.h"
#include "support/engine_test.h"

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::get().addSearchPath(dir());
        scene = runScene();
        auto* l = eng::AllAtOnceTouchListener::create();
        l->onTouchesBegan = [this](const eng::Touches&, eng::Event*) { ++sceneTouches; };
        eng::EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, scene);
    }
    void TearDown() override {
        EXPECT_TRUE(eng::FileUtils::get().missingAssets().empty());
        EngineTest::TearDown();
    }

    // "img_WxH.png", a solid image of that size.
    static std::string image(int w, int h) {
        std::string name = "img_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        std::string path = dir() + name;
        if (!std::filesystem::exists(path)) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
            IMG_SavePNG(s, path.c_str());
            SDL_FreeSurface(s);
        }
        return name;
    }
    static std::string dir() {
        static std::string d = [] {
            auto p = std::filesystem::temp_directory_path() / ("ui_images_" + std::to_string(::getpid()));
            std::filesystem::create_directories(p);
            return p.string() + "/";
        }();
        return d;
    }

    eng::Scene* scene = nullptr;
    int sceneTouches = 0;  // touches that went past every control to the scene
};

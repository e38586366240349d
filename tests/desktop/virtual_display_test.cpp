// The window on a real X display: run by the test that starts a virtual one (xvfb-run) and
// skipped everywhere else, so no test opens windows on a developer's screen. X answers in its own
// time, so these wait for it, a few milliseconds at a time and never for long.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "desktop/window.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"

// Xlib's macros (None, Status, Bool) last, where they meet no other header's names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

using namespace eng;

namespace {
constexpr Uint32 kPatienceMs = 3000;

class VirtualDisplay : public EngineTest {
protected:
    void SetUp() override {
        if (!std::getenv("TWINS_VIRTUAL_DISPLAY")) GTEST_SKIP() << "needs the virtual display its ctest entry starts";
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        display = {float(bounds.w), float(bounds.h)};
        Scene* scene = Scene::create();
        Director::get().runWithScene(scene);
        auto* l = AllAtOnceTouchListener::create();
        l->onTouchesBegan = [this](const Touches& t, Event*) { began.push_back(t[0]->getLocation()); };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, scene);
        window = GameWindow::open(game, game, false);
        ASSERT_NE(window, nullptr);
        waitFor([&] { return windowSize() == game; });
    }
    void TearDown() override {
        if (!std::getenv("TWINS_VIRTUAL_DISPLAY")) return;
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        EngineTest::TearDown();
    }

    Size windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdl(), &w, &h);
        return {float(w), float(h)};
    }
    // Handles the window's events until `done` holds or patience runs out.
    bool waitFor(const std::function<bool()>& done) {
        for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < kPatienceMs; SDL_Delay(5)) {
            window->pollEvents();
            if (done()) return true;
        }
        return false;
    }
    void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->sdl());
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        window->handle(e);
    }
    // A left click where the game's point `world` shows in the window now: the pointer really
    // moves there (X reports it back), the button is pressed and released on top.
    void clickOn(Vec2 world) {
        const Letterbox box = window->letterbox();
        const int x = box.x + int(world.x / game.width * box.width);
        const int y = box.y + int((1 - world.y / game.height) * box.height);
        SDL_WarpMouseInWindow(window->sdl(), x, y);
        waitFor([&] {
            int mx = -1, my = -1;
            SDL_GetMouseState(&mx, &my);
            return mx == x && my == y;
        });
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window->sdl());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
            window->handle(e);
        }
        driver->step();
    }
    void expectTouchNear(Vec2 world, float tolerance) {
        ASSERT_FALSE(began.empty());
        EXPECT_NEAR(began.back().x, world.x, tolerance);
        EXPECT_NEAR(began.back().y, world.y, tolerance);
    }

    const Size game{1024, 768};
    Size display;
    std::unique_ptr<GameWindow> window;
    std::vector<Vec2> began;
};
}  // namespace

TEST_F(VirtualDisplay, F11GoesFullscreenAndBackAndTheMouseLandsRightInEach) {
    clickOn({200, 600});
    expectTouchNear({200, 600}, 1.01f);

    press(SDLK_F11);
    ASSERT_TRUE(waitFor([&] { return windowSize() == display; })) << "fullscreen is " << windowSize();
    EXPECT_TRUE(window->isFullscreen());
    clickOn({200, 600});
    expectTouchNear({200, 600}, 1.01f * game.height / display.height);
    clickOn({1000, 20});
    expectTouchNear({1000, 20}, 1.01f * game.height / display.height);

    press(SDLK_RETURN, KMOD_LALT);
    ASSERT_TRUE(waitFor([&] { return windowSize() == game; })) << "back at " << windowSize();
    EXPECT_FALSE(window->isFullscreen());
    clickOn({512, 384});
    expectTouchNear({512, 384}, 1.01f);
}

TEST_F(VirtualDisplay, AResizedWindowDrawsTheGameLetterboxedAndAClickInABandIsNoTouch) {
    SDL_SetWindowSize(window->sdl(), 1200, 600);
    ASSERT_TRUE(waitFor([&] { return windowSize() == Size(1200, 600); }));
    const Letterbox box = window->letterbox();  // 800 x 600 at (200, 0)
    EXPECT_EQ(box.x, 200);
    EXPECT_EQ(box.width, 800);

    // The game's background fills the picture; the bands stay black. SDL's software renderer is
    // taken, as its window pixels read back after they are shown.
    Sprite* bg = Sprite::create("splash_bg.png");
    bg->setPosition(512, 384);
    Director::get().getRunningScene()->addChild(bg);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::unique_ptr<Renderer> renderer = Renderer::createForWindow(window->sdl(), false);
    ASSERT_NE(renderer, nullptr);
    for (int i = 0; i < 3; ++i) renderer->drawFrame();  // its pictures go to the renderer over frames
    auto rgbAt = [&](int x, int y) {
        Uint32 pixel = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer->sdlRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel & 0xffffff;
    };
    EXPECT_EQ(rgbAt(50, 300), 0u) << "the band left of the picture";
    EXPECT_EQ(rgbAt(1150, 300), 0u) << "the band right of it";
    EXPECT_NE(rgbAt(205, 300), 0u) << "the picture's left edge";
    EXPECT_NE(rgbAt(994, 300), 0u) << "its right edge";
    EXPECT_EQ(renderer->getPixelSize(), Size(800, 600));
    renderer.reset();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");

    const std::size_t before = began.size();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50, e.button.y = 300;
    window->handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    window->handle(e);
    driver->step();
    EXPECT_EQ(began.size(), before) << "a click beside the picture touches nothing";
    clickOn({2, 2});  // the picture's bottom left corner
    expectTouchNear({2, 2}, 1.3f);
}

TEST_F(VirtualDisplay, CtrlQClosesTheWindow) {
    EXPECT_FALSE(window->closed());
    press(SDLK_q);
    EXPECT_FALSE(window->closed()) << "Q alone is no key of the game's";
    press(SDLK_q, KMOD_LCTRL);
    EXPECT_TRUE(window->closed());
}

// Another program destroys the window: X then answers BadWindow to what SDL still asks of it,
// which Xlib's own handler would end the process on. It ends the run as a close instead.
TEST_F(VirtualDisplay, AWindowDestroyedFromOutsideEndsLikeAClose) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdl(), &info));
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
    std::unique_ptr<Renderer> renderer = Renderer::createForWindow(window->sdl(), false);
    EXPECT_TRUE(waitFor([&] {
        SDL_SetWindowTitle(window->sdl(), "Twins care");
        SDL_ShowWindow(window->sdl());
        if (renderer) renderer->drawFrame();
        XSync(info.info.x11.display, False);
        return window->closed();
    }));
    renderer.reset();
}

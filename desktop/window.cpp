#include "desktop/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/AppDelegate.h"
#include "desktop/input_bridge.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

// Xlib's macros (None, Bool, Status) last, where they meet no other header's names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
constexpr eng::Size kGameSizes[] = {{1280, 720}, {1024, 768}};  // the sizes the game is played at
constexpr eng::Size kFrameAllowance{16, 48};                    // a window manager's frame and title
constexpr eng::Size kMinimumWindow{256, 192};
constexpr const char* kIcon = "BT_Level_Select_1.png";

// --- the window destroyed from outside ----------------------------------------------------------
// Xlib's own handler ends the process on any error; a window that another program destroyed
// answers BadWindow (and, drawn on, BadDrawable) to everything SDL still asks of it. Those end the
// run as a close does, and whatever else its requests bring afterwards is let be; every other
// error goes on to the handler that was there before.
std::atomic<bool> g_windowGone{false};
std::atomic<unsigned long> g_windowId{0};
XErrorHandler g_previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* e) {
    const bool ours = e->resourceid == g_windowId && g_windowId != 0;
    if (ours && (e->error_code == BadWindow || e->error_code == BadDrawable)) {
        if (!g_windowGone.exchange(true)) eng::log("the window was destroyed from outside; closing");
        return 0;
    }
    if (g_windowGone) return 0;
    return g_previousHandler ? g_previousHandler(display, e) : 0;
}

void catchWindowDestroyed(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_windowGone = false;
    g_windowId = info.info.x11.window;
    XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError) g_previousHandler = previous;
}

// One of the game's own pictures stands for it in the task bar; without it the window has none.
void setIcon(SDL_Window* window) {
    const std::string path = eng::FileUtils::get().fullPathForFilename(kIcon);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) return eng::log("window: no icon (%s: %s)", kIcon, path.empty() ? "not found" : IMG_GetError());
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool isAlt(const SDL_Keysym& k) { return (k.mod & KMOD_ALT) != 0; }
bool isCtrl(const SDL_Keysym& k) { return (k.mod & KMOD_CTRL) != 0; }
}  // namespace

WindowSizes chooseWindowSizes(eng::Size room, const eng::Size* given) {
    auto fitted = [&](eng::Size s) {
        const float scale = std::min({1.0f, room.width / s.width, room.height / s.height});
        return eng::Size{std::max(1.0f, std::round(s.width * scale)), std::max(1.0f, std::round(s.height * scale))};
    };
    if (given) return {*given, fitted(*given)};
    WindowSizes best{kGameSizes[0], fitted(kGameSizes[0])};
    for (const eng::Size& s : kGameSizes) {
        const eng::Size w = fitted(s);
        if (w.width * w.height > best.window.width * best.window.height) best = {s, w};
    }
    return best;
}

eng::Size displayRoom() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return {16384, 16384};
    return {std::max(1.0f, r.w - kFrameAllowance.width), std::max(1.0f, r.h - kFrameAllowance.height)};
}

// --- the window -----------------------------------------------------------------------------------

std::unique_ptr<GameWindow> GameWindow::open(eng::Size game, eng::Size window, bool fullscreen) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* w = SDL_CreateWindow("Twins care", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(window.width), static_cast<int>(window.height), flags);
    if (!w) {
        eng::logError("cannot open a window: %s (try --headless)", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, static_cast<int>(kMinimumWindow.width), static_cast<int>(kMinimumWindow.height));
    setIcon(w);
    catchWindowDestroyed(w);
    auto made = std::unique_ptr<GameWindow>(new GameWindow(w, game));
    made->windowedW_ = static_cast<int>(window.width), made->windowedH_ = static_cast<int>(window.height);
    return made;
}

GameWindow::~GameWindow() { SDL_DestroyWindow(window_); }

bool GameWindow::closed() const { return quit_ || g_windowGone; }

bool GameWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Back from fullscreen the window takes the size it had again: not every window manager (nor a
// display without one) restores it.
void GameWindow::toggleFullscreen() {
    const bool leaving = isFullscreen();
    if (!leaving) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return eng::logError("window: cannot switch fullscreen: %s", SDL_GetError());
    if (leaving && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

eng::Letterbox GameWindow::letterbox() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return eng::Letterbox::fit(game_, {float(w), float(h)});
}

bool GameWindow::toWorld(int x, int y, eng::Vec2& out) const {
    return letterbox().toWorld({float(x), float(y)}, game_, out);
}

void GameWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// The mouse is one finger (a press in a band is none; a finger dragged into one stays on the
// edge); Escape, Backspace and the wheel go to the game through the input bridge.
void GameWindow::handle(const SDL_Event& e) {
    eng::Vec2 p;
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        // Minimising stands for the phone's app going to the background; only coming back from it
        // (not from maximised) is coming back to the foreground.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground_ && AppDelegate::instance()) {
            inBackground_ = true;
            AppDelegate::instance()->applicationDidEnterBackground();
        }
        if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
            inBackground_ && AppDelegate::instance()) {
            inBackground_ = false;
            AppDelegate::instance()->applicationWillEnterForeground();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !fingerDown_ && toWorld(e.button.x, e.button.y, p)) {
            fingerDown_ = true;
            deliverTouch(eng::TouchPhase::Began, p);
        }
        break;
    case SDL_MOUSEMOTION:
        if (fingerDown_) {
            toWorld(e.motion.x, e.motion.y, p);
            deliverTouch(eng::TouchPhase::Moved, p);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && fingerDown_) {
            fingerDown_ = false;
            toWorld(e.button.x, e.button.y, p);
            deliverTouch(eng::TouchPhase::Ended, p);
        }
        break;
    case SDL_MOUSEWHEEL: {
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        if (toWorld(e.wheel.mouseX, e.wheel.mouseY, p))
            deliverWheel(p, {flip * e.wheel.preciseX, flip * e.wheel.preciseY});
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if (e.key.repeat) break;
        if (k.sym == SDLK_F11 || ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && isAlt(k))) toggleFullscreen();
        else if (k.sym == SDLK_q && isCtrl(k)) quit_ = true;
        else if (k.sym == SDLK_ESCAPE) deliverEscape();
        else if (k.sym == SDLK_BACKSPACE) deliverBackKey();
        break;
    }
    default: break;
    }
}

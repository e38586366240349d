#pragma once
// The game's window. The game's own screen size is fixed for the run (its layout is computed once,
// as on a phone); the window takes any size the player gives it, maximised or fullscreen, and the
// picture is scaled to fit and letterboxed. The mouse is mapped back through the same fit.
#include <memory>

#include "engine/math/geometry.h"
#include "engine/render/letterbox.h"

struct SDL_Window;
union SDL_Event;

// The screen size of a run and the window that shows it, from the room a display leaves.
struct WindowSizes {
    eng::Size game;    // the game's own screen
    eng::Size window;  // the window's size when not fullscreen: the game's, or smaller to fit
};
// With a size given it is the game's and the window fits it into `room`; with none the game takes
// the largest of its sizes (1280 x 720, 1024 x 768) that fits, or the one that shows largest
// scaled down to fit when none does.
WindowSizes chooseWindowSizes(eng::Size room, const eng::Size* given);
// The room the primary display leaves a window: its usable area less a frame's allowance.
eng::Size displayRoom();

class GameWindow {
public:
    // Null (logged) when it cannot be opened.
    static std::unique_ptr<GameWindow> open(eng::Size game, eng::Size window, bool fullscreen);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Handles every waiting event; the mouse, the keys, the wheel and minimising reach the game.
    void pollEvents();
    void handle(const SDL_Event& e);
    // Closed by the player (the close button, Ctrl+Q) or destroyed from outside.
    bool closed() const;
    void toggleFullscreen();
    bool isFullscreen() const;
    // The game's picture in the window, in window coordinates.
    eng::Letterbox letterbox() const;

private:
    GameWindow(SDL_Window* w, eng::Size game) : window_(w), game_(game) {}
    bool toWorld(int x, int y, eng::Vec2& out) const;

    SDL_Window* window_;
    eng::Size game_;
    bool quit_ = false;
    bool fingerDown_ = false;
    bool inBackground_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the size to come back to from fullscreen
};

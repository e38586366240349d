#pragma once
// Draws the Director's scene. Every frame the tree is walked (so every node's draw runs and the
// post-draw tasks see a finished frame); a window back end then rasterises and presents, while the
// headless back end rasterises only when a picture is asked for (capture, screenshots).
//
// Draw order: global z, then tree order, children with negative local z before their parent.
// During a fade the scene the Director says is showing is drawn under a black veil.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/geometry.h"
#include "engine/render/draw_context.h"
#include "engine/render/rasteriser.h"

struct SDL_Window;
struct SDL_Surface;

namespace eng {

class Renderer {
public:
    // A software surface of `pixels` (visible size in whole pixels); needs no display.
    static std::unique_ptr<Renderer> createHeadless(Size pixels);
    // SDL's preferred renderer for the window (accelerated where there is one). Null on failure.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool vsync);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer that is the Director's draw stage, if any.
    static Renderer* current();
    // Becomes the Director's draw stage; the destructor undoes it. `beforeEachFrame` runs at the
    // start of every draw (the runner's journal watches for new scenes there).
    void install(std::function<void()> beforeEachFrame = {});

    // One frame: walk, then rasterise and present (window) or keep the walk only (headless,
    // unless rasterising every frame was asked for, as the benchmark does).
    void drawFrame();
    void setRasteriseEveryFrame(bool on) { everyFrame_ = on; }
    bool isHeadless() const { return window_ == nullptr; }
    Size getPixelSize() const { return pixels_; }
    SDL_Renderer* sdlRenderer() const { return raster_.sdl(); }

    // The screen as it is now: a new RGBA32 surface of the pixel size (the caller frees it).
    SDL_Surface* capture();
    // capture() written as PNG (JPEG for a .jpg name); logs and returns false when it cannot.
    bool saveScreenshot(const std::string& path);

    // Quads and SDL calls of the last frame (tests and the benchmark read them).
    std::size_t lastQuadCount() const { return lastQuads_; }
    int lastBatchCount() const { return raster_.batchesLastDraw(); }

    // The screen's quads in final order, the fade veil included.
    static void collectScreen(DrawContext& ctx);

private:
    Renderer(SDL_Renderer* r, SDL_Window* w, SDL_Surface* target, Size pixels);
    void rasterise();

    // Declared before the rasteriser so the software renderer goes first and the surface after.
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    std::unique_ptr<SDL_Surface, SurfaceFree> target_;  // headless: what the software renderer draws on
    Rasteriser raster_;
    SDL_Window* window_;
    Size pixels_;
    DrawContext ctx_;
    bool everyFrame_ = false;
    std::size_t lastQuads_ = 0;
    bool installed_ = false;
};

// Writes an RGBA surface as PNG (alpha kept) or JPEG (alpha dropped), to a temporary name first
// and then renamed, so no reader ever sees half a file. Logs and returns false when it cannot.
bool writeImageFile(SDL_Surface* rgba, const std::string& path, bool jpeg);

}  // namespace eng

#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/base/safe_write.h"
#include "engine/director/director.h"
#include "engine/render/letterbox.h"
#include "engine/render/texture.h"

namespace eng {
namespace {
Renderer* g_current = nullptr;
constexpr Color4B kBackdrop{0, 0, 0, 255};
constexpr std::size_t kUploadBytesPerFrame = 4u << 20;  // a full-screen picture and a few props

SDL_Surface* newRgbaSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
}
}  // namespace

Renderer::Renderer(SDL_Renderer* r, SDL_Window* w, SDL_Surface* target, Size pixels)
    : target_(target), raster_(r), window_(w), pixels_(pixels) {}

void Renderer::SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

std::unique_ptr<Renderer> Renderer::createHeadless(Size pixels) {
    int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    SDL_Surface* s = newRgbaSurface(w, h);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) logError("cannot make the headless renderer: %s", SDL_GetError());
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr, s, {float(s ? s->w : 1), float(s ? s->h : 1)}));
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
    if (!r) {
        logError("cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return std::unique_ptr<Renderer>(new Renderer(r, window, nullptr, {float(w), float(h)}));
}

// Only the renderer that is the draw stage now takes it down; an older one leaves its successor be.
Renderer::~Renderer() {
    if (installed_ && g_current == this) Director::get().setDrawStage(nullptr);
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() { return g_current; }

void Renderer::install(std::function<void()> beforeEachFrame) {
    g_current = this;
    installed_ = true;
    Director::get().setDrawStage([this, before = std::move(beforeEachFrame)] {
        if (before) before();
        drawFrame();
    });
}

void Renderer::collectScreen(DrawContext& ctx) {
    ctx.clear();
    Director& d = Director::get();
    Scene* out = d.getOutgoingScene();
    Scene* shown = out && d.isSceneDrawnNow(out) ? out : d.getRunningScene();
    if (shown) ctx.visit(shown, Affine::identity());
    ctx.finish();
    float dark = d.getFadeDarkness();
    if (dark > 0) {
        Size v = d.getVisibleSize();
        ctx.globalZ = 0, ctx.clip = -1;
        ctx.addRect({Vec2(), v}, {0, 0, 0, static_cast<uint8_t>(std::min(dark, 1.0f) * 255 + 0.5f)});
    }
}

void Renderer::rasterise() {
    raster_.clear(kBackdrop);
    raster_.draw(ctx_, Rasteriser::worldToPixels(Director::get().getVisibleSize(), pixels_));
    // SDL may hold the commands back; a headless frame is only drawn once they have run.
    if (!window_) SDL_RenderFlush(raster_.sdl());
}

void Renderer::drawFrame() {
    collectScreen(ctx_);
    lastQuads_ = ctx_.quads.size();
    if (window_) {
        // The game keeps its own size whatever the window's; it is scaled to fit and letterboxed,
        // and the viewport keeps whatever lies off the game's screen out of the bands.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(raster_.sdl(), &w, &h);
        const Size visible = Director::get().getVisibleSize();
        const Letterbox box = Letterbox::fit(visible, {float(w), float(h)});
        pixels_ = {float(box.width), float(box.height)};
        raster_.clear(kBackdrop);
        const SDL_Rect viewport{box.x, box.y, box.width, box.height};
        SDL_RenderSetViewport(raster_.sdl(), &viewport);
        raster_.draw(ctx_, Rasteriser::worldToPixels(visible, pixels_));
        SDL_RenderSetViewport(raster_.sdl(), nullptr);
        SDL_RenderPresent(raster_.sdl());
        // Pictures a new screen has cached go to the GPU a few a frame (the fade's first half
        // still shows the old screen), not all in the frame that first shows them.
        TextureCache::get().uploadSome(raster_.sdl(), kUploadBytesPerFrame);
    } else if (everyFrame_) {
        rasterise();
    }
}

SDL_Surface* Renderer::capture() {
    Size v = Director::get().getVisibleSize();
    DrawContext ctx;
    collectScreen(ctx);
    if (!window_) {
        // The headless target is the picture: rasterise the scene as it stands and copy it out.
        raster_.clear(kBackdrop);
        raster_.draw(ctx, Rasteriser::worldToPixels(v, pixels_));
        SDL_RenderFlush(raster_.sdl());
        return SDL_ConvertSurfaceFormat(target_.get(), SDL_PIXELFORMAT_RGBA32, 0);
    }
    // A window's pixels live on the GPU; the same picture is drawn in software instead, at the
    // game's own size however large the window is, so every back end captures identically.
    const Size own{std::round(v.width), std::round(v.height)};
    SDL_Surface* s = newRgbaSurface(static_cast<int>(own.width), static_cast<int>(own.height));
    if (!s) return nullptr;
    {
        Rasteriser soft(SDL_CreateSoftwareRenderer(s));
        soft.clear(kBackdrop);
        soft.draw(ctx, Rasteriser::worldToPixels(v, own));
        SDL_RenderFlush(soft.sdl());
    }
    return s;
}

bool Renderer::saveScreenshot(const std::string& path) {
    SDL_Surface* s = capture();
    if (!s) {
        logError("cannot capture the screen for %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool ok = writeImageFile(s, path, ext == ".jpg" || ext == ".jpeg");
    SDL_FreeSurface(s);
    return ok;
}

bool writeImageFile(SDL_Surface* rgba, const std::string& path, bool jpeg) {
    return writeFileSafely(
        path,
        [&](int fd) {
            std::FILE* f = ::fdopen(::dup(fd), "wb");
            SDL_RWops* out = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
            if (!out) {
                if (f) std::fclose(f);
                return false;
            }
            int rc;
            if (jpeg) {
                // JPEG has no alpha: the colour channels are kept as they are.
                SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
                rc = rgb ? IMG_SaveJPG_RW(rgb, out, 0, 90) : -1;
                if (rgb) SDL_FreeSurface(rgb);
            } else {
                rc = IMG_SavePNG_RW(rgba, out, 0);
            }
            const bool closed = SDL_RWclose(out) == 0;
            if (rc != 0) logError("cannot encode %s: %s", path.c_str(), SDL_GetError());
            return rc == 0 && closed;
        },
        "picture");
}

}  // namespace eng

/*
 * Keeps a canvas as one surface with two users: the software renderer in raster_ writes to it and
 * the sprite's own texture shows it. Visiting a node only collects quads in pending_; end()
 * rasterises them, flushes SDL's queue and marks the texture changed. Reading and saving go
 * straight to the surface, so nodes visited but not yet ended are absent there. If the surface
 * cannot be made, raster_ and the texture stay null, and end() and clear() return early.
 */
#include "engine/render/render_texture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/rasteriser.h"
#include "engine/render/renderer.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) { return make<RenderTexture>(width, height); }

RenderTexture* RenderTexture::snapshotOfScene() {
    Size v = Director::get().getVisibleSize();
    auto* rt = create(static_cast<int>(v.width), static_cast<int>(v.height));
    // With no running scene the canvas comes back transparent, not null.
    if (Scene* s = Director::get().getRunningScene()) rt->render(s);
    return rt;
}

RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
    if (width_ < 1 || height_ < 1) {
        logError("render texture of %dx%d pixels: made 1x1 instead", width_, height_);
        width_ = std::max(width_, 1), height_ = std::max(height_, 1);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("cannot make a %dx%d render texture: %s", width_, height_, SDL_GetError());
        return;
    }
    SDL_FillRect(s, nullptr, 0);
    auto* tex = new Texture(s, "");
    setTextureResetRect(tex);
    tex->release();  // the sprite holds it now
    raster_ = new Rasteriser(SDL_CreateSoftwareRenderer(tex->getSurface()));
}

// The body runs before ~Sprite drops its reference to the texture, so the renderer is destroyed
// ahead of the surface it draws on.
RenderTexture::~RenderTexture() { delete raster_; }

void RenderTexture::begin() {
    pending_.clear();
    drawing_ = true;
}

void RenderTexture::beginWithClear(Color4B color) {
    clear(color);
    begin();
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    // end() lowers the flag, so a visit after it starts a fresh pass without a begin().
    if (!drawing_) begin();
    pending_.visit(node, Affine::identity());
}

void RenderTexture::end() {
    drawing_ = false;
    if (!raster_ || !getTexture()) return;
    pending_.finish();
    Size px{float(width_), float(height_)};
    // World and pixel sizes are equal, so the scale is 1 and only y turns over: on a canvas 100
    // high, y = 30 lands at 70 from the top.
    raster_->draw(pending_, Rasteriser::worldToPixels(px, px), getTexture());
    SDL_RenderFlush(raster_->sdl());
    pending_.clear();
    getTexture()->markChanged();
}

void RenderTexture::render(Node* node) {
    begin();
    visit(node);
    end();
}

void RenderTexture::clear(Color4B color) {
    if (!raster_ || !getTexture()) return;
    raster_->clear(color);
    SDL_RenderFlush(raster_->sdl());
    getTexture()->markChanged();
}

Color4B RenderTexture::pixelAt(int x, int y) const {
    SDL_Surface* s = getTexture() ? getTexture()->getSurface() : nullptr;
    if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Surface rows run from the top: with height_ 100, y = 0 reads row 99. Rows are stepped by
    // pitch, as SDL may pad them beyond width_ * 4 bytes.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + (height_ - 1 - y) * s->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

SDL_Surface* RenderTexture::copyPixels() const {
    SDL_Surface* s = getTexture() ? getTexture()->getSurface() : nullptr;
    return s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
}

void RenderTexture::saveToFile(const std::string& file, Format format, SaveCallback done) {
    std::string path = !file.empty() && file[0] == '/' ? file : FileUtils::get().getWritablePath() + file;
    // The pixels are taken now: what the caller drew is what is saved, whatever is drawn after.
    SDL_Surface* pixels = copyPixels();
    // The task holds its own copies and not `this`, so the canvas may be gone when it runs; it
    // also frees the copied surface.
    Director::get().addPostDrawTask([pixels, path, format, done = std::move(done)] {
        bool ok = false;
        if (pixels) {
            ok = writeImageFile(pixels, path, format == Format::JPEG);
            SDL_FreeSurface(pixels);
        } else {
            logError("cannot save %s: the render texture has no pixels", path.c_str());
        }
        Journal::get().record("file_saved", {{"path", path}, {"ok", ok}});
        if (done) done(ok, path);
    });
}

void RenderTexture::saveToFile(const std::string& file, SaveCallback done) {
    std::string lower = file;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the lowered copy is tested: "Shot.JPG" is written as JPEG under its own spelling, and
    // any other ending gives PNG.
    bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    saveToFile(file, jpeg ? Format::JPEG : Format::PNG, std::move(done));
}

}  // namespace eng

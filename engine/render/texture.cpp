#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <unordered_set>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace eng {
namespace {
// Every live texture, so a renderer that goes away can take its copies back from all of them.
std::unordered_set<Texture*>& liveTextures() {
    static std::unordered_set<Texture*> all;
    return all;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string key) : surface_(surface), key_(std::move(key)) {
    liveTextures().insert(this);
    if (surface_ && surface_->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface_);
        surface_ = conv;
    }
    if (surface_) width_ = surface_->w, height_ = surface_->h;
}

Texture::~Texture() {
    liveTextures().erase(this);
    for (auto& b : bindings_) SDL_DestroyTexture(b.texture);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::bindingFor(SDL_Renderer* renderer) {
    if (!surface_ || !renderer) return nullptr;
    for (auto& b : bindings_) {
        if (b.renderer != renderer) continue;
        if (b.version != version_) {
            SDL_UpdateTexture(b.texture, nullptr, surface_->pixels, surface_->pitch);
            b.version = version_;
        }
        return b.texture;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!t) {
        logError("cannot make a renderer texture of %s (%dx%d): %s", key_.c_str(), width_, height_, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, surface_->pixels, surface_->pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A window's renderer filters turned and scaled art; software renderers (headless frames,
    // canvases, captures) keep nearest pixels, so pictures come out the same on every machine.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    bindings_.push_back({renderer, t, version_});
    return t;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture* t : liveTextures())
        std::erase_if(t->bindings_, [renderer](const Binding& b) { return b.renderer == renderer; });
}

TextureCache& TextureCache::get() {
    static TextureCache* c = [] {
        auto* t = new TextureCache;
        addResetHook([t] { t->removeAllTextures(); });
        return t;
    }();
    return *c;
}

namespace {

// The size a PNG or JPEG says it has, from its header, without decoding it; false for anything
// else (which is then judged once decoded).
bool headerSize(const std::string& path, long& w, long& h) {
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (!in) return false;
    unsigned char b[24];
    bool known = false;
    auto be16 = [](const unsigned char* p) { return long(p[0]) << 8 | p[1]; };
    if (SDL_RWread(in, b, 1, 24) == 24) {
        if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
            w = be16(b + 16) << 16 | be16(b + 18);
            h = be16(b + 20) << 16 | be16(b + 22);
            known = true;
        } else if (b[0] == 0xff && b[1] == 0xd8) {
            // Walk the segments to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
            Sint64 at = 2;
            unsigned char seg[9];
            while (!known && SDL_RWseek(in, at, RW_SEEK_SET) == at && SDL_RWread(in, seg, 1, 9) == 9 && seg[0] == 0xff) {
                const unsigned char m = seg[1];
                if (m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc) {
                    h = be16(seg + 5), w = be16(seg + 7), known = true;
                } else {
                    at += 2 + be16(seg + 2);
                }
            }
        }
    }
    SDL_RWclose(in);
    return known;
}

// Past this the software rasteriser has crashed drawing it full screen, and decoding costs more
// memory than a phone gives a game.
bool tooLarge(long w, long h) { return w > Texture::kMaxSide || h > Texture::kMaxSide || w * h > Texture::kMaxPixels; }

Texture* load(const std::string& path, const std::string& key) {
    long w = 0, h = 0;
    if (headerSize(path, w, h) && tooLarge(w, h)) {
        logError("image %s is too large: %ldx%ld (at most %dx%d and %d pixels)", path.c_str(), w, h,
                 Texture::kMaxSide, Texture::kMaxSide, Texture::kMaxPixels);
        return nullptr;
    }
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        logError("cannot read image %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    if (tooLarge(s->w, s->h)) {
        logError("image %s is too large: %dx%d (at most %dx%d and %d pixels)", path.c_str(), s->w, s->h,
                 Texture::kMaxSide, Texture::kMaxSide, Texture::kMaxPixels);
        SDL_FreeSurface(s);
        return nullptr;
    }
    return new Texture(s, key);
}
}  // namespace

Texture* TextureCache::addImage(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    std::string path = FileUtils::get().fullPathForFilename(file);
    if (path.empty()) {
        FileUtils::get().reportMissingAsset(file);
        return nullptr;
    }
    Texture* t = load(path, file);
    if (!t) {
        FileUtils::get().reportMissingAsset(file);
        return nullptr;
    }
    cache_[file] = t;  // the cache keeps the birth reference
    return t;
}

Texture* TextureCache::addImageFromPath(const std::string& path) {
    Texture* t = load(path, path);
    if (t) AutoreleasePool::add(t);
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = cache_.find(file);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : cache_) t->release();
    cache_.clear();
}

}  // namespace eng

#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/render/image_preloader.h"

namespace eng {
namespace {
// Every live texture, so a renderer that goes away can take its copies back from all of them.
std::unordered_set<Texture*>& liveTextures() {
    static std::unordered_set<Texture*> all;
    return all;
}
long g_copiesMade = 0;
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string key, std::string source)
    : surface_(surface), key_(std::move(key)), source_(std::move(source)) {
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

SDL_Surface* Texture::getSurface() const {
    if (!surface_ && !source_.empty() && width_ > 0) {
        std::string why;
        surface_ = decodeImageFile(source_, &why);
        if (!surface_) logError("cannot read image %s again: %s", source_.c_str(), why.c_str());
    }
    return surface_;
}

std::size_t Texture::pixelBytes() const {
    return surface_ ? std::size_t(surface_->pitch) * std::size_t(surface_->h) : 0;
}

SDL_Texture* Texture::bindingFor(SDL_Renderer* renderer) {
    if (!renderer || width_ <= 0) return nullptr;
    for (auto& b : bindings_) {
        if (b.renderer != renderer) continue;
        if (b.version != version_ && getSurface()) {
            SDL_UpdateTexture(b.texture, nullptr, surface_->pixels, surface_->pitch);
            b.version = version_;
        }
        return b.texture;
    }
    if (!getSurface()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!t) {
        logError("cannot make a renderer texture of %s (%dx%d): %s", key_.c_str(), width_, height_, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, surface_->pixels, surface_->pitch);
    ++g_copiesMade;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A window's renderer filters turned and scaled art; software renderers (headless frames,
    // canvases, captures) keep nearest pixels, so pictures come out the same on every machine.
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
    if (!software) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    bindings_.push_back({renderer, t, version_});
    // A software renderer draws from these very pixels; a window's has its own copy now, and a
    // picture from a file can be read again if anything else ever asks.
    if (!software && !source_.empty()) SDL_FreeSurface(surface_), surface_ = nullptr;
    return t;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture* t : liveTextures())
        std::erase_if(t->bindings_, [renderer](const Binding& b) { return b.renderer == renderer; });
}

long Texture::copiesMade() { return g_copiesMade; }

TextureCache& TextureCache::get() {
    static TextureCache* c = [] {
#ifdef __GLIBC__
        // Pictures are large blocks: each is mapped and unmapped on its own, so a purged screen's
        // memory goes back to the system at once instead of staying in a heap (the decoding
        // worker's among them) that the next screen may never reuse.
        constexpr int kOwnMappingBytes = 256 << 10;  // a 256 x 256 picture and up
        mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
        auto* t = new TextureCache;
        addResetHook([t] { t->removeAllTextures(); });
        return t;
    }();
    return *c;
}

namespace {
// `reloadable`: the file stays as it is, so the pixels may be let go and read again.
Texture* load(const std::string& path, const std::string& key, bool reloadable, SDL_Surface* decoded = nullptr) {
    std::string why;
    SDL_Surface* s = decoded ? decoded : decodeImageFile(path, &why);
    if (!s) {
        logError("cannot read image %s: %s", path.c_str(), why.c_str());
        return nullptr;
    }
    return new Texture(s, key, reloadable ? path : std::string());
}
}  // namespace

Texture* TextureCache::addImage(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    std::string path = FileUtils::get().fullPathForFilename(file);
    if (path.empty()) {
        FileUtils::get().reportMissingAsset(file);
        return nullptr;
    }
    SDL_Surface* ahead = ImagePreloader::get().take(file);
    if (!ahead) ++decodedOnTheSpot_;
    Texture* t = load(path, file, true, ahead);
    if (!t) {
        FileUtils::get().reportMissingAsset(file);
        return nullptr;
    }
    cache_[file] = t;  // the cache keeps the birth reference
    unbound_.push_back(file);
    return t;
}

Texture* TextureCache::addImageFromPath(const std::string& path) {
    Texture* t = load(path, path, false);  // the writable folder's pictures change under their names
    if (t) AutoreleasePool::add(t);
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = cache_.find(file);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto& hook : purgeHooks_) hook();
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(unbound_, [this](const std::string& f) { return !cache_.count(f); });
}

void TextureCache::removeAllTextures() {
    for (auto& [k, t] : cache_) t->release();
    cache_.clear();
    unbound_.clear();
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    for (auto& [k, t] : cache_) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t TextureCache::pixelBytes() const {
    std::size_t n = 0;
    for (auto& [k, t] : cache_) n += t->pixelBytes();
    return n;
}

std::size_t TextureCache::rendererBytes() const {
    std::size_t n = 0;
    for (auto& [k, t] : cache_) n += t->rendererBytes();
    return n;
}

void TextureCache::uploadSome(SDL_Renderer* renderer, std::size_t budget) {
    std::size_t spent = 0, i = 0;
    for (; i < unbound_.size() && (i == 0 || spent < budget); ++i) {
        auto it = cache_.find(unbound_[i]);
        if (it == cache_.end()) continue;  // purged before it was drawn
        Texture* t = it->second;
        if (t->bindingFor(renderer)) spent += std::size_t(t->getPixelsWide()) * std::size_t(t->getPixelsHigh()) * 4;
    }
    unbound_.erase(unbound_.begin(), unbound_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace eng

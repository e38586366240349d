#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace eng {

Texture::Texture(SDL_Surface* surface, std::string key) : surface_(surface), key_(std::move(key)) {
    if (surface_ && surface_->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface_);
        surface_ = conv;
    }
    if (surface_) width_ = surface_->w, height_ = surface_->h;
}

Texture::~Texture() {
    if (freeRendererData && rendererData) freeRendererData(rendererData);
    if (surface_) SDL_FreeSurface(surface_);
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
Texture* load(const std::string& path, const std::string& key) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        logError("cannot read image %s: %s", path.c_str(), IMG_GetError());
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

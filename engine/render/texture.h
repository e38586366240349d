#pragma once
// Images in memory. Pixels stay in an RGBA surface so the headless renderer can draw without a
// display; the window renderer makes its GPU copy on first use.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture : public Ref {
public:
    // The largest picture a file may hold; a larger one is refused (logged) and draws nothing.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxPixels = 4096 * 2048;
    // Takes ownership of the surface (converted to RGBA32 if needed).
    Texture(SDL_Surface* surface, std::string key);
    ~Texture() override;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    const std::string& getKey() const { return key_; }
    SDL_Surface* getSurface() const { return surface_; }
    // Bumped whenever the pixels change (render textures), so renderer copies know to refresh.
    unsigned getVersion() const { return version_; }
    void markChanged() { ++version_; }

    // This image as a texture of one SDL renderer: made on first use, refreshed when the pixels
    // changed since. Null when the renderer cannot take it.
    SDL_Texture* bindingFor(SDL_Renderer* renderer);
    // A renderer about to be destroyed drops its copies here (SDL frees them with the renderer).
    static void forgetRenderer(SDL_Renderer* renderer);

private:
    struct Binding {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        unsigned version;
    };
    SDL_Surface* surface_;
    std::string key_;
    int width_ = 0, height_ = 0;
    unsigned version_ = 0;
    std::vector<Binding> bindings_;  // one or two at most: the screen's and a canvas's
};

class TextureCache {
public:
    static TextureCache& get();
    // Cached by file name. A missing or unreadable file is logged, reported as a missing asset and
    // gives null; callers draw nothing for it.
    Texture* addImage(const std::string& file);
    // An image by absolute path (the writable directory), read fresh every time, not cached.
    Texture* addImageFromPath(const std::string& path);
    Texture* getTextureForKey(const std::string& file) const;
    // Drops every cached texture that nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return cache_.size(); }

private:
    std::unordered_map<std::string, Texture*> cache_;  // each retained once by the cache
};

}  // namespace eng

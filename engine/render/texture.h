#pragma once
// Images in memory. Pixels stay in an RGBA surface so the headless renderer can draw without a
// display; the window renderer makes its GPU copy on first use, after which a picture read from a
// file lets its pixels go (they are read again from the file should a software renderer ask).
#include <cstddef>
#include <functional>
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
    // The largest picture file read at all: the game's pictures are a few hundred kilobytes, a
    // screen-sized photo or page a few megabytes at most.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    // Takes ownership of the surface (converted to RGBA32 if needed). `source`, when given, is the
    // file the pixels came from: they may then be dropped once a window renderer holds them.
    Texture(SDL_Surface* surface, std::string key, std::string source = {});
    ~Texture() override;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    const std::string& getKey() const { return key_; }
    // The pixels, read again from the file if they were let go; null when that fails.
    SDL_Surface* getSurface() const;
    // Bytes of pixels held in memory, and held by renderers.
    std::size_t pixelBytes() const;
    std::size_t rendererBytes() const { return bindings_.size() * std::size_t(width_) * std::size_t(height_) * 4; }
    // Bumped whenever the pixels change (render textures), so renderer copies know to refresh.
    unsigned getVersion() const { return version_; }
    void markChanged() { ++version_; }

    // This image as a texture of one SDL renderer: made on first use, refreshed when the pixels
    // changed since. Null when the renderer cannot take it.
    SDL_Texture* bindingFor(SDL_Renderer* renderer);
    // A renderer about to be destroyed drops its copies here (SDL frees them with the renderer).
    static void forgetRenderer(SDL_Renderer* renderer);
    // Pictures copied into a renderer they were not in yet, since the start (a refresh of a copy
    // already made does not count).
    static long copiesMade();

private:
    struct Binding {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        unsigned version;
    };
    mutable SDL_Surface* surface_;
    std::string key_;
    std::string source_;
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
    // The cached file names, sorted.
    std::vector<std::string> keys() const;
    // Bytes of every cached picture, in memory and in renderers.
    std::size_t pixelBytes() const;
    std::size_t rendererBytes() const;
    // Makes the renderer copies of up to `budget` bytes (at least one picture) of the pictures
    // cached since, so the first frame showing a new screen does not make them all at once.
    void uploadSome(SDL_Renderer* renderer, std::size_t budget);
    // Pictures decoded by addImage itself, on the frame thread, since the start.
    long decodedOnTheSpot() const { return decodedOnTheSpot_; }
    // Runs before every purge (the skeleton cache lets its unused pages go here).
    void addPurgeHook(std::function<void()> fn) { purgeHooks_.push_back(std::move(fn)); }

private:
    std::unordered_map<std::string, Texture*> cache_;  // each retained once by the cache
    std::vector<std::string> unbound_;                 // cached since the last uploads, oldest first
    std::vector<std::function<void()>> purgeHooks_;
    long decodedOnTheSpot_ = 0;
};

}  // namespace eng

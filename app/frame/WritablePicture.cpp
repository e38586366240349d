/*
 * Keeps just-written pixels in a map by file name until a load takes them, once; later loads of
 * that name go to the file.
 */
#include "app/frame/WritablePicture.h"

#include <SDL.h>

#include <map>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {
std::map<std::string, SDL_Surface*>& kept() {
    static std::map<std::string, SDL_Surface*> k;
    static bool hooked = [] {
        // Runs once, on the first use of the map, which owns its surfaces until a load takes them.
        addResetHook([] {
            for (auto& [file, s] : k) SDL_FreeSurface(s);
            k.clear();
        });
        return true;
    }();
    (void)hooked;
    return k;
}
}  // namespace

void keepWrittenPicture(const std::string& file, SDL_Surface* pixels) {
    if (!pixels) return;
    // A new name gets a null slot; a second write before any load replaces the older surface.
    SDL_Surface*& slot = kept()[file];
    if (slot) SDL_FreeSurface(slot);
    slot = pixels;
}

Texture* loadWritablePicture(const std::string& file) {
    const std::string path = FileUtils::get().getWritablePath() + file;
    if (auto it = kept().find(file); it != kept().end()) {
        auto* t = new Texture(it->second, path);
        // Erased without freeing, as the surface now belongs to the texture.
        kept().erase(it);
        AutoreleasePool::add(t);
        return t;
    }
    if (!FileUtils::get().isFileExist(path)) {
        logError("no picture %s in the writable directory", file.c_str());
        return nullptr;
    }
    return TextureCache::get().addImageFromPath(path);  // unreadable: null, and the cache has logged why
}

bool showWritablePicture(Sprite* sprite, const std::string& file) {
    if (!sprite) return false;
    Texture* picture = loadWritablePicture(file);
    if (!picture) return false;
    // Read before the swap and put back after: a 200 x 100 sprite given an 800 x 600 picture stays
    // 200 x 100.
    const Size art = sprite->getContentSize();
    sprite->setTextureResetRect(picture);
    sprite->setContentSize(art);
    return true;
}

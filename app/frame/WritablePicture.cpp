/*
 * Loads a picture by its full path in the writable directory and swaps it into a sprite. The
 * sprite is not touched until the texture is in hand.
 */
#include "app/frame/WritablePicture.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using namespace eng;

Texture* loadWritablePicture(const std::string& file) {
    const std::string path = FileUtils::get().getWritablePath() + file;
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
    // Taken before the swap, which gives the sprite the picture's own size: an 800 by 600 picture
    // on 400 by 300 art ends at 400 by 300.
    const Size art = sprite->getContentSize();
    sprite->setTextureResetRect(picture);
    sprite->setContentSize(art);
    return true;
}

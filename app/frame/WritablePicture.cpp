#include "app/frame/WritablePicture.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

using namespace eng;

bool showWritablePicture(Sprite* sprite, const std::string& file) {
    if (!sprite) return false;
    const std::string path = FileUtils::get().getWritablePath() + file;
    if (!FileUtils::get().isFileExist(path)) {
        logError("no picture %s in the writable directory", file.c_str());
        return false;
    }
    Texture* picture = TextureCache::get().addImageFromPath(path);
    if (!picture) return false;  // unreadable: the cache has logged why
    const Size art = sprite->getContentSize();
    sprite->setTextureResetRect(picture);
    sprite->setContentSize(art);
    return true;
}

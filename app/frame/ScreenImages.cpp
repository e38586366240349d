/*
 * Looks a screen's name up in a table that is built once, on first use, from the included list. An
 * unknown name gives one shared empty vector, so the returned reference stays valid after the
 * call.
 */
#include "app/frame/ScreenImages.h"

#include <map>

#include "engine/render/image_preloader.h"

namespace ScreenImages {
namespace {
const std::map<std::string, std::vector<std::string>>& table() {
    static const std::map<std::string, std::vector<std::string>> t = {
#include "app/frame/ScreenImages.inc"
    };
    return t;
}
}  // namespace

const std::vector<std::string>& of(const std::string& screen) {
    static const std::vector<std::string> none;
    auto it = table().find(screen);
    return it == table().end() ? none : it->second;
}

void preload(const std::string& screen) { eng::ImagePreloader::get().preload(of(screen)); }

}  // namespace ScreenImages

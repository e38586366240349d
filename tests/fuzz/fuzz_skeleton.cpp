// A skeleton .json and its .atlas of any content (split at the first NUL byte) are read, every
// animation is played, and the pose is measured and drawn. The two go through the files as the
// game loads them, beside a real page picture "p.png", so the atlas's page checks run too.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "fuzz_support.h"

namespace {
const std::string& folder() {
    static const std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("twins-fuzz-skeleton-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
        IMG_SavePNG(page, (p / "p.png").c_str());
        SDL_FreeSurface(page);
        return p.string();
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Driver& d = fuzz::engine();
    const std::string& dir = folder();
    std::string all = fuzz::text(data, size);
    std::size_t cut = all.find('\0');
    std::ofstream(dir + "/s.json", std::ios::binary | std::ios::trunc) << all.substr(0, cut);
    std::ofstream(dir + "/s.atlas", std::ios::binary | std::ios::trunc)
        << (cut == std::string::npos ? "" : all.substr(cut + 1));
    eng::SkeletonData::clearCache();
    eng::TextureCache::get().removeAllTextures();
    auto skeleton = eng::SkeletonData::load(dir + "/s.json", dir + "/s.atlas", 0.5f);
    eng::Scene* scene = eng::Scene::create();
    eng::Director::get().runWithScene(scene);
    auto* sk = eng::SkeletonAnimation::createWithData(skeleton);
    sk->setPosition(48, 10);
    scene->addChild(sk);
    int track = 0;
    for (const std::string& name : sk->getAnimationNames()) {
        sk->setAnimation(track % 3, name, track % 2 == 0);
        sk->addAnimation(track % 3, name, false, 0.1f);
        if (++track > 8) break;
    }
    d.step(30);
    (void)sk->getBoundingBox();
    if (SDL_Surface* s = d.renderer().capture()) SDL_FreeSurface(s);
    eng::Director::get().reset();
    eng::FileUtils::get().clearMissingAssets();
    return 0;
}

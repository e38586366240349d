// A skeleton .json and its .atlas of any content (split at the first NUL byte) are read, every
// animation is played, and the pose is measured and drawn.
#include <SDL.h>

#include <cstring>

#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Driver& d = fuzz::engine();
    std::string all = fuzz::text(data, size);
    std::size_t cut = all.find('\0');
    std::string json = all.substr(0, cut), atlasText = cut == std::string::npos ? "" : all.substr(cut + 1);
    eng::Atlas atlas = eng::Atlas::parse(atlasText, "fuzz.atlas");
    auto skeleton = eng::SkeletonData::parse(json, atlas, 0.5f, "fuzz.json");
    eng::Scene* scene = eng::Scene::create();
    eng::Director::get().runWithScene(scene);
    auto* sk = eng::SkeletonAnimation::createWithData(skeleton);
    sk->setPosition(48, 10);
    scene->addChild(sk);
    int track = 0;
    for (const std::string& name : sk->getAnimationNames()) {
        sk->setAnimation(track % 3, name, track % 2 == 0);
        sk->addAnimation(track % 3, name, false, 0.1f);
        ++track;
        if (track > 8) break;
    }
    d.step(30);
    (void)sk->getBoundingBox();
    if (SDL_Surface* s = d.renderer().capture()) SDL_FreeSurface(s);
    eng::Director::get().reset();
    return 0;
}

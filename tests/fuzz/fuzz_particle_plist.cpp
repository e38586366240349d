// A particle description of any content is read, emitted for a second and drawn.
#include <SDL.h>

#include "engine/base/files.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Driver& d = fuzz::engine();
    eng::ParticleConfig c = eng::ParticleConfig::parse(fuzz::text(data, size), "fuzz.plist");
    eng::Scene* scene = eng::Scene::create();
    eng::Director::get().runWithScene(scene);
    auto* ps = eng::ParticleSystem::createWithConfig(c);
    ps->setPosition(48, 32);
    scene->addChild(ps);
    d.step(60);
    if (SDL_Surface* s = d.renderer().capture()) SDL_FreeSurface(s);
    // The engine from fuzz::engine() lives as long as the process, so the scene and the list of
    // missing assets are dropped here; otherwise an input would start from what earlier ones left
    // behind and a crash might not repeat alone.
    eng::Director::get().reset();
    eng::FileUtils::get().clearMissingAssets();
    return 0;
}

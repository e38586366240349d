// The platform layer's per-frame costs: the settings reads a scene's poll makes, a frame of
// particle bursts and of skeletons, and a settings write (which goes to disk every time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/frame/Layout.h"
#include "engine/base/files.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/node/scheduler.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_context.h"
#include "engine/settings/settings_store.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace eng;

namespace {
constexpr float kDt = 1.0f / 60;

std::string benchDir() {
    std::string dir = (std::filesystem::temp_directory_path() / "twins-bench").string();
    FileUtils::get().setWritablePath(dir);
    return dir;
}

// What a scene's poll reads in one frame: the sound setting and the rewarded-video locks.
void BM_Settings_EightReadsAFrame(benchmark::State& state) {
    resetEngine();
    benchDir();
    auto& store = SettingsStore::get();
    store.setBoolForKey("isSound", true);
    for (int i = 1; i <= 11; ++i) store.setBoolForKey("V4VC_PlayVideo" + std::to_string(i), i % 2);
    const std::string keys[8] = {"isSound",         "V4VC_PlayVideo1", "V4VC_PlayVideo2", "V4VC_PlayVideo3",
                                 "V4VC_PlayVideo4", "V4VC_PlayVideo5", "V4VC_PlayVideo6", "V4VC_PlayVideo7"};
    for (auto _ : state) {
        int on = 0;
        for (const auto& k : keys) on += store.getBoolForKey(k);
        benchmark::DoNotOptimize(on);
    }
    resetEngine();
}

// The same reads with each key formatted first, as the lock badges' poll did before it kept them.
void BM_Settings_EightReadsFormattingKeys(benchmark::State& state) {
    resetEngine();
    benchDir();
    auto& store = SettingsStore::get();
    store.setBoolForKey("isSound", true);
    for (int i = 1; i <= 11; ++i) store.setBoolForKey("V4VC_PlayVideo" + std::to_string(i), i % 2);
    for (auto _ : state) {
        int on = store.getBoolForKey("isSound");
        for (int i = 1; i <= 7; ++i) on += store.getBoolForKey(::format("V4VC_PlayVideo%d", i));
        benchmark::DoNotOptimize(on);
    }
    resetEngine();
}

void BM_Settings_DurableWrite(benchmark::State& state) {
    resetEngine();
    benchDir();
    auto& store = SettingsStore::get();
    int i = 0;
    for (auto _ : state) store.setIntegerForKey("cc_total_coins", ++i);
    resetEngine();
}

// Timers (particles and skeletons update there) and the walk that emits the quads, once a frame.
void runFrames(benchmark::State& state, Scene* scene) {
    DrawContext ctx;
    for (auto _ : state) {
        Scheduler::get().update(kDt);
        ctx.clear();
        ctx.visit(scene, Affine::identity());
        benchmark::DoNotOptimize(ctx.quads.data());
    }
}

// A frame of n particle systems of 40 particles each: update and the walk that emits their quads.
void BM_Particles_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    ParticleConfig c;
    c.maxParticles = 40;
    c.emissionRate = 40;
    c.life = 1;
    c.angleVar = 180;
    for (int i = 0; i < n; ++i) {
        auto* ps = ParticleSystem::createWithConfig(c);
        ps->setPosition(float(i % 30) * 30, float(i / 30) * 30);
        scene->addChild(ps);
    }
    AutoreleasePool::drain();
    for (int i = 0; i < 90; ++i) Scheduler::get().update(kDt);  // full of particles
    runFrames(state, scene);
    state.SetItemsProcessed(state.iterations() * n * 40);
    resetEngine();
}

// A frame of n generated babies crying: pose every bone and emit every picture.
void BM_Skeletons_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    for (int i = 0; i < n; ++i) {
        auto* s = SkeletonAnimation::createWithFile("Boy_Standing_Animation.json", "Boy_Standing_Animation.atlas");
        s->setAnimation(0, "Boy__Cry_Animation1", true);
        scene->addChild(s);
    }
    AutoreleasePool::drain();
    runFrames(state, scene);
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
}
}  // namespace

BENCHMARK(BM_Settings_EightReadsAFrame);
BENCHMARK(BM_Settings_EightReadsFormattingKeys);
BENCHMARK(BM_Settings_DurableWrite);
BENCHMARK(BM_Particles_Frame)->Arg(20)->Arg(200);
BENCHMARK(BM_Skeletons_Frame)->Arg(4)->Arg(40);

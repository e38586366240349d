// N moving sprites through the engine (scene graph, traversal, batching, SDL_RenderGeometry) against
// the floor: the same quads moved in a flat array and drawn with one SDL_RenderGeometry call, on the
// same SDL renderer. Size 1 makes the sprites 1x1 pixels, so the scene graph's cost shows apart from
// pixel filling.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

using namespace eng;

namespace {
constexpr Size kScreen{1024, 768};

Texture* makeTexture(int px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px, px, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 120, 60, 255));
    return new Texture(s, "bench");
}

struct Start {
    std::vector<Vec2> at;
    explicit Start(int n) {
        seedRandom(42);
        for (int i = 0; i < n; ++i) at.push_back({randomUnit() * kScreen.width, randomUnit() * kScreen.height});
    }
};

float wrap(float x) { return x >= kScreen.width ? x - kScreen.width : x; }

void BM_Sprites_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), px = static_cast<int>(state.range(1));
    resetEngine();
    Director::get().setVisibleSize(kScreen);
    auto renderer = Renderer::createHeadless(kScreen);
    renderer->setRasteriseEveryFrame(true);
    renderer->install();
    Texture* tex = makeTexture(px);
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    std::vector<Sprite*> sprites;
    Start start(n);
    for (const Vec2& p : start.at) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(p);
        scene->addChild(s);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        for (Sprite* s : sprites) s->setPosition(wrap(s->getPositionX() + 1), s->getPositionY());
        Director::get().mainLoop(1.0f / 60);
    }
    state.counters["batches"] = renderer->lastBatchCount();
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
    renderer.reset();
    tex->release();
}

void BM_Sprites_Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), px = static_cast<int>(state.range(1));
    auto renderer = Renderer::createHeadless(kScreen);  // only for its SDL renderer and surface
    SDL_Renderer* r = renderer->sdlRenderer();
    Texture* tex = makeTexture(px);
    SDL_Texture* t = tex->bindingFor(r);
    Start start(n);
    std::vector<Vec2> pos = start.at;
    std::vector<SDL_Vertex> v(static_cast<std::size_t>(n) * 4);
    std::vector<int> idx(static_cast<std::size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const int o[6] = {0, 1, 2, 2, 1, 3};
        for (int k = 0; k < 6; ++k) idx[static_cast<std::size_t>(i * 6 + k)] = i * 4 + o[k];
    }
    const float h = px * 0.5f;
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0}, dx[4] = {-h, h, -h, h}, dy[4] = {h, h, -h, -h};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            Vec2& p = pos[static_cast<std::size_t>(i)];
            p.x = wrap(p.x + 1);
            float sx = p.x, sy = kScreen.height - p.y;
            for (int k = 0; k < 4; ++k)
                v[static_cast<std::size_t>(i * 4 + k)] = {{sx + dx[k], sy + dy[k]}, {255, 255, 255, 255}, {us[k], vs[k]}};
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, t, v.data(), n * 4, idx.data(), n * 6);
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(state.iterations() * n);
    renderer.reset();
    tex->release();
}
}  // namespace

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Repeated and interleaved (run with --benchmark_enable_random_interleaving=true on a busy
// machine); the ratios use the fastest repetition of each.
#define SPRITE_BENCH(fn)                                                                                   \
    BENCHMARK(fn)->Args({1000, 32})->Args({10000, 32})->Args({1000, 1})->Args({10000, 1})->Repetitions(5) \
        ->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond)
SPRITE_BENCH(BM_Sprites_Engine);
SPRITE_BENCH(BM_Sprites_Floor);

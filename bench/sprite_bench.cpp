// N moving sprites through the engine (scene graph, traversal, batching, SDL_RenderGeometry) against
// the floor: the same quads moved in a flat array and drawn with one SDL_RenderGeometry call, on the
// same SDL renderer. Size 1 makes the sprites 1x1 pixels, so the scene graph's cost shows apart from
// pixel filling. The headless runs use SDL's software renderer on a surface; the window runs (a
// display is needed, e.g. Xvfb) use the renderer SDL picks for a window, with turned sprites.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

using namespace eng;

namespace {
constexpr Size kScreen{1024, 768};
enum Target { kHeadless = 0, kWindow = 1 };

Texture* makeTexture(int px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px, px, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 120, 60, 255));
    return new Texture(s, "bench");
}

// Where both sides draw: the same SDL renderer, with the same sprites at the same places.
struct Stage {
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::vector<Vec2> at;
    std::vector<float> degrees;

    Stage(benchmark::State& state, int n, bool turned) {
        if (state.range(2) == kWindow) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
                !(window = SDL_CreateWindow("bench", 0, 0, int(kScreen.width), int(kScreen.height), 0))) {
                state.SkipWithError("no display for a window");
                return;
            }
            renderer = Renderer::createForWindow(window, false);
        } else {
            renderer = Renderer::createHeadless(kScreen);
        }
        seedRandom(42);
        for (int i = 0; i < n; ++i) {
            at.push_back({randomUnit() * kScreen.width, randomUnit() * kScreen.height});
            degrees.push_back(turned ? static_cast<float>(i * 37 % 360) : 0.0f);
        }
    }
    ~Stage() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
    }
    bool ok() const { return renderer != nullptr; }
    void finishFrame() {
        if (window) SDL_RenderPresent(renderer->sdlRenderer());
        else SDL_RenderFlush(renderer->sdlRenderer());
    }
};

float wrap(float x) { return x >= kScreen.width ? x - kScreen.width : x; }

void BM_Sprites_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), px = static_cast<int>(state.range(1));
    resetEngine();
    Director::get().setVisibleSize(kScreen);
    Stage stage(state, n, state.range(2) == kWindow);
    if (!stage.ok()) return;
    stage.renderer->setRasteriseEveryFrame(true);
    stage.renderer->install();
    Texture* tex = makeTexture(px);
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    std::vector<Sprite*> sprites;
    for (std::size_t i = 0; i < stage.at.size(); ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(stage.at[i]);
        s->setRotation(stage.degrees[i]);
        scene->addChild(s);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        for (Sprite* s : sprites) s->setPosition(wrap(s->getPositionX() + 1), s->getPositionY());
        Director::get().mainLoop(1.0f / 60);  // a window's frame presents itself
    }
    state.counters["batches"] = stage.renderer->lastBatchCount();
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
    tex->release();
}

void BM_Sprites_Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), px = static_cast<int>(state.range(1));
    Stage stage(state, n, state.range(2) == kWindow);
    if (!stage.ok()) return;
    SDL_Renderer* r = stage.renderer->sdlRenderer();
    Texture* tex = makeTexture(px);
    SDL_Texture* t = tex->bindingFor(r);
    std::vector<Vec2> pos = stage.at;
    std::vector<SDL_Vertex> v(static_cast<std::size_t>(n) * 4);
    std::vector<int> idx(static_cast<std::size_t>(n) * 6);
    // Each quad's corners around its centre, turned once: moving only adds the centre.
    std::vector<Vec2> offsets(static_cast<std::size_t>(n) * 4);
    const float h = px * 0.5f;
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0}, dx[4] = {-h, h, -h, h}, dy[4] = {-h, -h, h, h};
    for (int i = 0; i < n; ++i) {
        const int o[6] = {0, 1, 2, 2, 1, 3};
        for (int k = 0; k < 6; ++k) idx[static_cast<std::size_t>(i * 6 + k)] = i * 4 + o[k];
        float rad = degToRad(stage.degrees[static_cast<std::size_t>(i)]), c = std::cos(rad), s = std::sin(rad);
        for (int k = 0; k < 4; ++k)  // clockwise in y-up space, then y flipped for pixels
            offsets[static_cast<std::size_t>(i * 4 + k)] = {c * dx[k] + s * dy[k], -(-s * dx[k] + c * dy[k])};
    }
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            Vec2& p = pos[static_cast<std::size_t>(i)];
            p.x = wrap(p.x + 1);
            float sx = p.x, sy = kScreen.height - p.y;
            for (int k = 0; k < 4; ++k) {
                std::size_t j = static_cast<std::size_t>(i * 4 + k);
                v[j] = {{sx + offsets[j].x, sy + offsets[j].y}, {255, 255, 255, 255}, {us[k], vs[k]}};
            }
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, t, v.data(), n * 4, idx.data(), n * 6);
        stage.finishFrame();
    }
    state.SetItemsProcessed(state.iterations() * n);
    tex->release();
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Repeated and interleaved (run with --benchmark_enable_random_interleaving=true on a busy
// machine); the ratios use the fastest repetition of each. Arguments: sprites, pixels, target.
#define SPRITE_BENCH(fn)                    \
    BENCHMARK(fn)                           \
        ->Args({1000, 32, kHeadless})       \
        ->Args({10000, 32, kHeadless})      \
        ->Args({1000, 1, kHeadless})        \
        ->Args({10000, 1, kHeadless})       \
        ->Args({200, 64, kWindow})          \
        ->Repetitions(5)                    \
        ->ComputeStatistics("min", fastest) \
        ->Unit(benchmark::kMillisecond)
SPRITE_BENCH(BM_Sprites_Engine);
SPRITE_BENCH(BM_Sprites_Floor);
}  // namespace

// A 5,000-point stroke of the colouring book drawn into its canvas at 1280 x 720 (brush size 3 at
// that screen's scale, tinted), as 50 finger moves of 100 points, each its own drawing pass as in
// the scene, against the floor: the same stamps copied with plain SDL calls into a target texture
// of a software renderer, flushed after every move. A third run makes a sprite for every stamp,
// the way the stroke would cost without the reused brush.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "activities/play_rooms/Painting.h"
#include "engine/base/reset.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"

using namespace eng;

namespace {
constexpr int kWidth = 1280, kHeight = 720;
constexpr float kScale = 720.0f / 768;  // s at 1280 x 720
constexpr int kBrushPx = 28;            // brush size 3
constexpr int kMoves = 50, kPointsPerMove = 100;
constexpr Color3B kColour{183, 28, 28};

// A white disc on clear, like the generated brush.
SDL_Surface* brushSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kBrushPx, kBrushPx, 32, SDL_PIXELFORMAT_RGBA32);
    const float r = kBrushPx / 2.0f;
    for (int y = 0; y < kBrushPx; ++y)
        for (int x = 0; x < kBrushPx; ++x) {
            float cover = std::fmin(std::fmax(r - std::hypot(x + 0.5f - r, y + 0.5f - r), 0.0f), 1.0f);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255, p[3] = static_cast<uint8_t>(cover * 255);
        }
    return s;
}

// The finger's points: five rows of ten 100-point moves across the canvas. The jump from one row's
// end to the next row's start is not a move (forEachMove leaves it out).
std::vector<Vec2> strokePoints() {
    std::vector<Vec2> pts;
    for (int row = 0; row < kMoves / 10; ++row)
        for (int col = 0; col <= 10; ++col) pts.push_back({100.0f + col * kPointsPerMove, 100.0f + row * 120.0f});
    return pts;
}

template <class Draw>
int forEachMove(const std::vector<Vec2>& pts, Draw draw) {
    int stamps = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Vec2 d = pts[i] - pts[i - 1];
        if (std::fabs(std::hypot(d.x, d.y) - kPointsPerMove) > 0.01f) continue;
        stamps += draw(pts[i], pts[i - 1]);
    }
    return stamps;
}

void BM_PaintStroke_Engine(benchmark::State& state) {
    resetEngine();
    const std::vector<Vec2> pts = strokePoints();
    {
        Ptr<RenderTexture> canvas(RenderTexture::create(kWidth, kHeight));
        auto* tex = new Texture(brushSurface(), "brush");
        Ptr<Sprite> brush(Sprite::createWithTexture(tex));
        tex->release();
        brush->setScale(kScale);
        brush->setColor(kColour);
        int stamps = 0;
        for (auto _ : state)
            stamps =
                forEachMove(pts, [&](Vec2 p, Vec2 q) { return Painting::drawStroke(canvas.get(), brush.get(), p, q); });
        state.counters["stamps"] = stamps;
        state.SetItemsProcessed(state.iterations() * stamps);
    }
    resetEngine();
}

// The stroke as it would be with a new sprite for every stamp.
void BM_PaintStrokeSpritePerStamp(benchmark::State& state) {
    resetEngine();
    const std::vector<Vec2> pts = strokePoints();
    {
        Ptr<RenderTexture> canvas(RenderTexture::create(kWidth, kHeight));
        auto* tex = new Texture(brushSurface(), "brush");
        int stamps = 0;
        for (auto _ : state) {
            stamps = forEachMove(pts, [&](Vec2 p, Vec2 q) {
                const Vec2 d = q - p;
                const float len = std::hypot(d.x, d.y);
                int n = 0;
                canvas->begin();
                for (; float(n) < len; ++n) {
                    Sprite* one = Sprite::createWithTexture(tex);
                    one->setScale(kScale);
                    one->setColor(kColour);
                    one->setPosition(p + d * (float(n) / len));
                    canvas->visit(one);
                }
                canvas->end();
                return n;
            });
            AutoreleasePool::drain();
        }
        tex->release();
        state.SetItemsProcessed(state.iterations() * stamps);
    }
    resetEngine();
}

void BM_PaintStroke_Floor(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_Surface* brushPixels = brushSurface();
    SDL_Texture* brush = SDL_CreateTextureFromSurface(r, brushPixels);
    SDL_FreeSurface(brushPixels);
    if (!r || !canvas || !brush) {
        state.SkipWithError("no software renderer with target textures");
        return;
    }
    SDL_SetTextureBlendMode(brush, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(brush, kColour.r, kColour.g, kColour.b);
    SDL_SetRenderTarget(r, canvas);
    const std::vector<Vec2> pts = strokePoints();
    const float size = kBrushPx * kScale;
    int stamps = 0;
    for (auto _ : state) {
        stamps = forEachMove(pts, [&](Vec2 p, Vec2 q) {
            const Vec2 d = q - p;
            const float len = std::hypot(d.x, d.y);
            int n = 0;
            for (; float(n) < len; ++n) {
                const Vec2 at = p + d * (float(n) / len);
                SDL_FRect dst{at.x - size / 2, kHeight - at.y - size / 2, size, size};
                SDL_RenderCopyF(r, brush, nullptr, &dst);
            }
            SDL_RenderFlush(r);
            return n;
        });
    }
    state.counters["stamps"] = stamps;
    state.SetItemsProcessed(state.iterations() * stamps);
    SDL_DestroyTexture(brush);
    SDL_DestroyTexture(canvas);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_PaintStroke_Engine)->Repetitions(5)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStroke_Floor)->Repetitions(5)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStrokeSpritePerStamp)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);
}  // namespace

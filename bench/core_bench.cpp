// Engine core against the floor: the same work on flat arrays with no engine around it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/action/action.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/node/scheduler.h"
#include "engine/action/action_manager.h"

using namespace eng;

namespace {
constexpr float kDt = 1.0f / 60;

void BM_Actions_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
    }
    AutoreleasePool::drain();
    for (auto _ : state) ActionManager::get().update(kDt);
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
}

// The floor: the same two-leg tweens over flat arrays.
void BM_Actions_Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Tween { float x, from, elapsed; int leg; };
    std::vector<Tween> tw(static_cast<std::size_t>(n), Tween{0, 0, 0, 0});
    for (auto _ : state) {
        for (auto& t : tw) {
            t.elapsed += kDt;
            if (t.elapsed >= 0.5f) {
                t.elapsed -= 0.5f;
                t.from += t.leg ? -10.f : 10.f;
                t.leg ^= 1;
            }
            t.x = t.from + (t.leg ? -10.f : 10.f) * (t.elapsed / 0.5f);
        }
        benchmark::DoNotOptimize(tw.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Timers_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    long fired = 0;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->schedule("t", [&fired](float) { ++fired; }, 0.1f * static_cast<float>(1 + i % 10));
    }
    AutoreleasePool::drain();
    for (auto _ : state) Scheduler::get().update(kDt);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
}

void BM_Timers_Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct T { double elapsed; float interval; };
    std::vector<T> ts;
    for (int i = 0; i < n; ++i) ts.push_back({0, 0.1f * static_cast<float>(1 + i % 10)});
    long fired = 0;
    std::vector<std::function<void(float)>> fns(ts.size(), [&fired](float) { ++fired; });
    for (auto _ : state) {
        for (std::size_t i = 0; i < ts.size(); ++i) {
            ts[i].elapsed += kDt;
            if (ts[i].elapsed >= ts[i].interval) {
                ts[i].elapsed -= ts[i].interval;
                fns[i](ts[i].interval);
            }
        }
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

BENCHMARK(BM_Actions_Engine)->Arg(10000);
BENCHMARK(BM_Actions_Floor)->Arg(10000);
BENCHMARK(BM_Timers_Engine)->Arg(1000);
BENCHMARK(BM_Timers_Floor)->Arg(1000);

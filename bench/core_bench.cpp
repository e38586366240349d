// Engine core against the floor: the same work on flat arrays with no engine around it; the
// actions also against a peer library doing the same tweens.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/node/scheduler.h"

using namespace eng;

namespace {
// Every loop but the tweeny one advances by this fixed step, however long an iteration really
// takes, so runs do the same simulated work on any machine.
constexpr float kDt = 1.0f / 60;

// The scene is built before the timed loop, so only ActionManager's update is measured. Items are
// nodes times iterations, which makes the item rate one node's action step.
void BM_Actions_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // The legs cancel out (+10, then -10), so a node returns to its start after one second,
        // about 60 updates, and never drifts however many iterations run.
        node->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
    }
    AutoreleasePool::drain();
    for (auto _ : state) ActionManager::get().update(kDt);
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
}

// The peer: tweeny (a C++ tweening library), one tween per node of the same two legs (its time in
// whole milliseconds, as it counts), sought back to its start when it ends, writing the same node
// positions as the actions do.
void BM_Actions_Tweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    constexpr int kLegMs = 500;
    std::vector<Node*> nodes;
    std::vector<tweeny::tween<float>> tweens;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        nodes.push_back(node);
        tweens.push_back(tweeny::from(0.f).to(10.f).during(kLegMs).to(0.f).during(kLegMs));
    }
    AutoreleasePool::drain();
    int carry = 0;  // 1/60 s in whole milliseconds: 16, 17, 17, ...
    for (auto _ : state) {
        // The remainder is carried over: 1000 gives 16 and leaves 40, 1040 gives 17 and leaves 20,
        // 1020 gives 17 and leaves 0. Three frames make exactly 50 ms, and 60 frames the full 1000
        // ms of both legs.
        carry += 1000;
        const int dt = carry / 60;
        carry %= 60;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            tweeny::tween<float>& t = tweens[i];
            // Tested before the step, so a finished tween's end position is written for one frame
            // before it starts over.
            if (t.progress() >= 1.f) t.seek(0);
            nodes[i]->setPosition({t.step(dt), 0});
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
}

// The same two legs by hand.
struct FlatTween {
    float x = 0, from = 0, elapsed = 0;
    int leg = 0;
    float step() {
        elapsed += kDt;
        if (elapsed >= 0.5f) {
            elapsed -= 0.5f;
            from += leg ? -10.f : 10.f;
            leg ^= 1;
        }
        return x = from + (leg ? -10.f : 10.f) * (elapsed / 0.5f);
    }
};

// The floor: the same two-leg tweens over flat arrays.
void BM_Actions_Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<FlatTween> tw(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (auto& t : tw) t.step();
        benchmark::DoNotOptimize(tw.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The floor again, writing each tween's position into its own node as the engine must: what
// touching a node per tween costs, which no bookkeeping can save.
void BM_Actions_FloorOnNodes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    struct Tween {
        Node* node;
        FlatTween tween;
    };
    std::vector<Tween> tw;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // The engine's nodes lie between their actions in the heap; so do these.
        node->runAction(
            RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0}))));
        tw.push_back({node, {}});
    }
    AutoreleasePool::drain();
    for (auto _ : state) {
        for (auto& t : tw) t.node->setPosition({t.tween.step(), 0});
    }
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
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
        // Intervals run from 0.1 to 1.0 s, so most updates only advance a given timer. The
        // callback refers to a local, so it must not run after this function returns.
        node->schedule(
            "t", [&fired](float) { ++fired; }, 0.1f * static_cast<float>(1 + i % 10));
    }
    AutoreleasePool::drain();
    for (auto _ : state) Scheduler::get().update(kDt);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
    resetEngine();
}

void BM_Timers_Floor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct T {
        double elapsed;
        float interval;
    };
    std::vector<T> ts;
    for (int i = 0; i < n; ++i) ts.push_back({0, 0.1f * static_cast<float>(1 + i % 10)});
    long fired = 0;
    // Calls go through std::function so that the floor also pays for an indirect call per firing.
    std::vector<std::function<void(float)>> fns(ts.size(), [&fired](float) { ++fired; });
    for (auto _ : state) {
        for (std::size_t i = 0; i < ts.size(); ++i) {
            ts[i].elapsed += kDt;
            // A single test suffices: the shortest interval, 0.1 s, spans about six steps, so no
            // timer is due twice in one.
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

BENCHMARK(BM_Actions_Engine)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Actions_Tweeny)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Actions_Floor)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Actions_FloorOnNodes)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Timers_Engine)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Timers_Floor)->Arg(1000)->Arg(10000);

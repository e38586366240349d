// Cost of one touch through the dispatcher as the scene grows: a tap (began and ended) over a scene
// of N nodes of which every tenth carries a one-by-one listener that declines, plus one
// all-at-once listener on the scene, as a busy screen with many buttons has.
#include <benchmark/benchmark.h>

#include "engine/base/reset.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"

using namespace eng;

namespace {

void BM_Input_TapThroughScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetEngine();
    Scene* scene = Scene::create();
    Director::get().runWithScene(scene);
    int seen = 0;
    auto* all = AllAtOnceTouchListener::create();
    all->onTouchesBegan = [&](const Touches& t, Event*) { seen += static_cast<int>(t.size()); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(all, scene);
    Node* parent = scene;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        (i % 20 == 0 ? scene : parent)->addChild(node, i % 3 - 1);
        if (i % 20 == 0) parent = node;
        if (i % 10 == 0) {
            auto* l = OneByOneTouchListener::create();
            l->onTouchBegan = [](Touch*, Event*) { return false; };
            EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, node);
        }
    }
    AutoreleasePool::drain();
    const std::vector<TouchPoint> at{{0, {100, 100}}};
    for (auto _ : state) {
        EventDispatcher::get().touchesBegan(at);
        EventDispatcher::get().touchesEnded(at);
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
    resetEngine();
}
BENCHMARK(BM_Input_TapThroughScene)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

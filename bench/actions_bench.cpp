// Per-frame cost of the action system: 10,000, 20,000 and 40,000 nodes, each running a
// move-and-scale sequence (repeated, so that every frame does the same work and children change
// regularly). Figures: the action step alone, and a whole director frame (scheduler, actions,
// visit with the null renderer, pool drain). The time per node should stay flat as the count grows.
//
// Wall time on a shared machine also measures the caches: about 720 bytes of heap per node (the
// node and its four actions) puts 40,000 nodes near the size of a shared last-level cache, and
// the time per node rises there while the work does not. The work itself is counted, free of
// load and caches, in instructions per frame:
//   valgrind --tool=callgrind --toggle-collect='engine::ActionManager::update(float)'
//     --dump-after='engine::ActionManager::update(float)' build/default/bench/actions_bench
//     --benchmark_filter='BM_ActionStep/40000$' --benchmark_min_time=0.05
// (one command line) gives one dump per frame, its "summary:" the frame's instruction count; the
// first frame also starts every action.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

Action* moveAndScale(int i, bool repeat) {
    float d = 0.5f + 0.001f * static_cast<float>(i % 97);  // children end on different frames
    Sequence* s = Sequence::create(MoveBy::create(d, {30, -10}), ScaleTo::create(d, 1.0f + 0.1f * static_cast<float>(i % 5)));
    if (!repeat) return s;
    return RepeatForever::create(s);
}

Scene* buildScene(int nodes, bool repeat) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    d->mainLoop(0);
    for (int i = 0; i < nodes; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 100) * 7, static_cast<float>(i / 100) * 12);
        n->setContentSize(Size(8, 8));
        scene->addChild(n);
        n->runAction(moveAndScale(i, repeat));
    }
    AutoreleasePool::framePool().drain();
    return scene;
}

void perNode(benchmark::State& state) {
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ActionStep(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)), true);
    ActionManager* m = Director::getInstance()->getActionManager();
    for (auto _ : state) m->update(kFrame);
    perNode(state);
    Director::destroyInstance();
}
BENCHMARK(BM_ActionStep)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// One pass of the plain sequence (1 s at most), restarted between batches.
void BM_ActionStepSequenceOnce(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    buildScene(nodes, false);
    ActionManager* m = Director::getInstance()->getActionManager();
    int frame = 0;
    for (auto _ : state) {
        m->update(kFrame);
        if (++frame == 60) {
            state.PauseTiming();
            Director::destroyInstance();
            buildScene(nodes, false);
            m = Director::getInstance()->getActionManager();
            frame = 0;
            state.ResumeTiming();
        }
    }
    perNode(state);
    Director::destroyInstance();
}
BENCHMARK(BM_ActionStepSequenceOnce)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Leaving a screen: every node is removed with cleanup, which stops its actions one target at
// a time outside the step loop.
void BM_RemoveAllTargets(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene* scene = buildScene(nodes, true);
        state.ResumeTiming();
        scene->removeAllChildrenWithCleanup(true);
        state.PauseTiming();
        Director::destroyInstance();
        state.ResumeTiming();
    }
    perNode(state);
}
BENCHMARK(BM_RemoveAllTargets)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_FrameWithVisit(benchmark::State& state) {
    NullRenderer renderer;
    renderer.setRecording(false);
    buildScene(static_cast<int>(state.range(0)), true);
    Director* d = Director::getInstance();
    d->setRenderer(&renderer);
    for (auto _ : state) d->mainLoop(kFrame);
    d->setRenderer(nullptr);
    perNode(state);
    Director::destroyInstance();
}
BENCHMARK(BM_FrameWithVisit)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

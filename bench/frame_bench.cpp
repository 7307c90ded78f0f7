// One director frame (scheduler tick with the action manager, visit with the null renderer)
// over a scene of 10,000 nodes, each running an action.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void BM_Frame10kNodes10kActions(benchmark::State& state) {
    NullRenderer renderer;
    renderer.setRecording(false);
    Director* d = Director::getInstance();
    d->setRenderer(&renderer);
    Scene* scene = Scene::create();
    const int groups = 100, perGroup = 100;
    for (int g = 0; g < groups; ++g) {
        Node* group = Node::create();
        group->setPosition(Vec2(static_cast<float>(g % 10) * 70, static_cast<float>(g / 10) * 120));
        scene->addChild(group, g % 3);
        for (int i = 0; i < perGroup; ++i) {
            Node* n = (i % 2) ? static_cast<Node*>(LayerColor::create(Color4B(200, 100, 50, 255), 8, 8)) : Node::create();
            n->setPosition(Vec2(static_cast<float>(i % 10) * 7, static_cast<float>(i / 10) * 12));
            n->setRotation(static_cast<float>(i));
            group->addChild(n, i % 5);
            // Every node runs one action, eased moves back and forth for ever.
            float d = 1.0f + static_cast<float>(i % 7) * 0.1f;
            auto* there = EaseSineInOut::create(MoveBy::create(d, Vec2(20, 10)));
            auto* back = EaseSineInOut::create(MoveBy::create(d, Vec2(-20, -10)));
            n->runAction(RepeatForever::create(Sequence::create(there, back)));
        }
    }
    d->runWithScene(scene);
    d->mainLoop(1.0f / 60.0f);
    for (auto _ : state) {
        d->mainLoop(1.0f / 60.0f);
    }
    state.counters["draw_calls"] = renderer.drawCallsThisFrame();
    d->setRenderer(nullptr);
    Director::destroyInstance();
}
BENCHMARK(BM_Frame10kNodes10kActions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

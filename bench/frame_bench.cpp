// One director frame (scheduler tick with the action manager, visit with the null renderer)
// over a scene of 10,000 nodes, each running an action.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Sweeps its target back and forth, for ever: a stand-in for any running interval action.
class Sweep : public ActionInterval {
public:
    static Sweep* create(float d) {
        auto* s = new Sweep();
        s->initWithDuration(d);
        s->autorelease();
        return s;
    }
    Sweep* clone() const override { return create(duration_); }
    bool isDone() const override { return false; }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        start_ = t->getPosition();
    }
    void step(float dt) override {
        elapsed_ += dt;
        float t = elapsed_ / duration_;
        t -= static_cast<float>(static_cast<int>(t));
        update(t);
    }
    void update(float t) override { target_->setPosition(start_ + Vec2(20 * t, 10 * t)); }

private:
    Vec2 start_;
};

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
            n->runAction(Sweep::create(1.0f + static_cast<float>(i % 7) * 0.1f));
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

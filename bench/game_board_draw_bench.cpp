// The board's own drawing per frame: the pulsing outline of a full board and of a board with
// holes, and one colour frame redrawn into its texture (as each food piece does every frame),
// with the null renderer (the node's own work) and with GLES2 offscreen (Mesa's software
// rasteriser here; the time to submit, as the GPU may finish later).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/POS.h"
#include "base/bBack_type.h"
#include "csDataBase/cKuang_spr.h"
#include "csDataBase/csKuang2.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Offscreen.h"

using namespace engine;

namespace {

bBack_type shape(bool holes) {
    bBack_type b;
    if (holes) {
        for (int x = 0; x < 9; ++x) b[h_pos(x, 8)] = 0;
        b[h_pos(4, 4)] = 0;
        b[h_pos(0, 0)] = 0;
        b[h_pos(8, 3)] = 0;
    }
    return b;
}

std::unique_ptr<Renderer> makeRenderer(bool gl) {
    if (!gl) {
        auto n = std::make_unique<NullRenderer>();
        n->setRecording(false);
        return n;
    }
    std::string error;
    return createOffscreenRenderer(768, 1280, error);
}

FrameSetup screen() {
    FrameSetup f;
    f.viewportWidth = 768;
    f.viewportHeight = 1280;
    f.designSize = f.frameSize = Size(768, 1280);
    return f;
}

void BM_Outline(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    const bBack_type b = shape(state.range(1) != 0);
    std::unique_ptr<Renderer> r = makeRenderer(gl);
    if (!r) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Director::getInstance()->setRenderer(r.get());
    POS::shareOb() = Vec2(384, 440);
    AutoreleasePool::Scope pool;
    csKuang2* k = csKuang2::create(&b);
    k->retain();
    for (auto _ : state) {
        r->beginFrame(screen());
        k->visit(*r, AffineTransform::identity(), false);
        r->endFrame();
    }
    state.counters["drawCalls"] = r->drawCallsThisFrame();
    k->release();
    Director::getInstance()->setRenderer(nullptr);
    Director::destroyInstance();
}
BENCHMARK(BM_Outline)->ArgNames({"gl", "holes"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ColourFrame(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    std::unique_ptr<Renderer> r = makeRenderer(gl);
    if (!r) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Director::getInstance()->setRenderer(r.get());
    AutoreleasePool::Scope pool;
    cKuang_spr* f = cKuang_spr::create(0.5f, 84, 8, 5760);
    f->retain();
    for (auto _ : state) f->upspr(1.0f / 60);
    f->release();
    Director::getInstance()->setRenderer(nullptr);
    Director::destroyInstance();
}
BENCHMARK(BM_ColourFrame)->ArgNames({"gl"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

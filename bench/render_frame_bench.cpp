// One frame of a busy screen: 2,000 sprites from one sheet and 10 particle systems of 200
// particles each, drawn with the null renderer (the cost of the scene walk and vertex work)
// and with the GLES2 renderer on an offscreen 768x1280 surface (Mesa's software rasteriser
// here), including the particle update and a GPU finish. Reports draw calls per frame. The
// argument is the sprite scale in percent.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000, kSystems = 10, kParticles = 200;

struct BusyScene {
    Scene* scene = nullptr;
    std::vector<ParticleSystem*> systems;

    // `scale` sizes the 64-unit pictures: 0.5 gives 32-unit sprites (about 2 million pixels of
    // fill, twice the screen), 0.75 gives 48-unit ones (about 4.5 million).
    explicit BusyScene(float scale) {
        AutoreleasePool::Scope pool;
        // A 512x512 sheet of 64 pictures of 64x64.
        Image sheet;
        sheet.width = sheet.height = 512;
        sheet.rgba.resize(512 * 512 * 4);
        for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
            size_t px = i / 4, x = px % 512, y = px / 512;
            sheet.rgba[i] = static_cast<uint8_t>(x / 2);
            sheet.rgba[i + 1] = static_cast<uint8_t>(y / 2);
            sheet.rgba[i + 2] = static_cast<uint8_t>((x ^ y) & 0xff);
            sheet.rgba[i + 3] = (x % 64 < 4 || y % 64 < 4) ? 0 : 255;
        }
        Texture2D* tex = Texture2D::createWithImage(sheet, PixelFormat::RGBA4444);
        Image dotImg;
        dotImg.width = dotImg.height = 16;
        dotImg.rgba.assign(16 * 16 * 4, 200);
        Texture2D* dot = Texture2D::createWithImage(dotImg, PixelFormat::RGBA4444);
        scene = Scene::create();
        scene->retain();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(0, 768), uy(0, 1280), ur(0, 360);
        for (int i = 0; i < kSprites; ++i) {
            int f = i % 64;
            bool rotated = (i % 3) == 0;
            auto* frame = SpriteFrame::create(tex, Rect(static_cast<float>(f % 8 * 64), static_cast<float>(f / 8 * 64), 60, 60),
                                              rotated, Vec2(2, -2), Size(64, 64));
            Sprite* s = Sprite::createWithSpriteFrame(frame);
            s->setPosition(Vec2(ux(rng), uy(rng)));
            s->setRotation(ur(rng));
            s->setScale(scale);
            scene->addChild(s);
        }
        for (int k = 0; k < kSystems; ++k) {
            ParticleSystem* p = ParticleSystem::createWithTotalParticles(kParticles);
            p->setTexture(dot);
            p->setLife(100);
            p->setEmissionRate(1e6f);
            p->setSpeed(40);
            p->setAngleVar(180);
            p->setStartSize(12);
            p->setEndSize(4);
            p->setBlendAdditive(true);
            p->setPosition(Vec2(ux(rng), uy(rng)));
            p->update(1.0f);  // fills it
            scene->addChild(p, 1);
            systems.push_back(p);
        }
    }
    ~BusyScene() {
        scene->release();
        Director::destroyInstance();
    }
    void frame(Renderer& r) {
        for (ParticleSystem* p : systems) p->update(1.0f / 60);
        FrameSetup setup;
        setup.viewportWidth = 768;
        setup.viewportHeight = 1280;
        setup.designSize = Size(768, 1280);
        setup.frameSize = setup.designSize;
        r.beginFrame(setup);
        scene->visit(r, AffineTransform::identity(), false);
        r.endFrame();
    }
};

void BM_FrameNullRenderer(benchmark::State& state) {
    BusyScene busy(static_cast<float>(state.range(0)) / 100.0f);
    NullRenderer r;
    r.setRecording(false);
    int calls = 0;
    for (auto _ : state) {
        busy.frame(r);
        calls = r.drawCallsThisFrame();
    }
    state.counters["draw_calls"] = calls;
    state.counters["particles"] = static_cast<double>(busy.systems[0]->getParticleCount() * kSystems);
}
BENCHMARK(BM_FrameNullRenderer)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_FrameGLES2Offscreen(benchmark::State& state) {
    std::string error;
    std::unique_ptr<Renderer> r = createOffscreenRenderer(768, 1280, error);
    if (!r) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return;
    }
    BusyScene busy(static_cast<float>(state.range(0)) / 100.0f);
    auto* gl = dynamic_cast<GLES2Renderer*>(r.get());
    busy.frame(*r);  // uploads the textures
    int calls = 0;
    for (auto _ : state) {
        busy.frame(*r);
        if (gl) gl->finish();
        calls = r->drawCallsThisFrame();
    }
    state.counters["draw_calls"] = calls;
}
BENCHMARK(BM_FrameGLES2Offscreen)->Arg(50)->Arg(75)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Opening the level map and scrolling it, on the shipped assets.
//   BM_MapOpen/cold        the first opening in a process (coming from the menu, whose sheet
//                          is loaded) with nothing decoded ahead: the map's sheet and the font
//                          are decoded on the way
//   BM_MapOpen/after_menu  the first opening after the main menu has shown for a moment (the
//                          menu decodes the map's pictures on a worker thread)
//   BM_MapOpen/again       later openings, as when coming back from a level
// Both time the screen's creator plus every step of its staged building run back to back, that
// is all the work of opening the map, without drawing; the counter worst_step_ms is the largest
// single step (what one frame carries).
//   BM_MapFrameOffscreen one frame of the fully built map while it scrolls: the director's whole
// frame (timers, actions, the fling, the scene walk) drawn by the GLES2 renderer on an
// offscreen 768 x 1280 surface, GPU finish included.
//   BM_MenuFirstFrame    the main menu's creator and its first frame drawn offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ZuInit.h"
#include "ZuMenu.h"
#include "ZuPlist.h"
#include "ZuRand.h"
#include "ZuScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "screens/csMain.h"
#include "screens/csMap.h"
#include "screens/csPictureWarmer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The launch's settings: sheets registered (nothing loaded), the framework started, a record in
// memory, no sound device.
void startGame() {
    engine::FileUtils::getInstance()->setResourceRoot(BERRYWICK_BENCH_ASSETS);
    engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    const char* sheets[] = {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"};
    for (const char* s : sheets) zu_reg_plist(s, -1, -1);
    zu_srand(3);
    zu_init();
    PageData::shareDatac()->levelReached = 120;  // a player well on: buttons, stars and sparkles
}

void stopGame() {
    // The menu hands the map's pictures to a worker: it must be done before the caches go (and
    // before the process ends, which a running worker would abort).
    csPictureWarmer::finish();
    hNode::remove_node(hNode::only);
    engine::Director::destroyInstance();
    __zu_scene_stack_reset();
    ZuPositionsOfPlist::purgeZuPositionsOfPlist();
    __zu_plist_reset_for_tests();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

// Runs the map's creator and all of its staged building by hand; returns the worst step.
double openMap(csMap*& map) {
    ZuScene* scene = csMap::__scene1();
    map = static_cast<csMap*>(scene->getSceneLayer());
    map->unschedule("build");
    double worst = 0;
    for (int step = 0; step <= csMap::stepLast; ++step) {
        auto t0 = Clock::now();
        map->build_step();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return worst;
}

enum class Opening { cold, afterMenu, again };

void BM_MapOpen(benchmark::State& state, Opening how) {
    const bool cold = how != Opening::again;
    double worst = 0;
    engine::NullRenderer null;
    null.setRecording(false);
    if (!cold) {
        startGame();
        engine::Director::getInstance()->setRenderer(&null);
        csMap* warmUp = nullptr;
        engine::AutoreleasePool::Scope pool;
        openMap(warmUp);
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            stopGame();
            startGame();
            engine::Director::getInstance()->setRenderer(&null);
            zu_load_sheet_for_frame(nullptr, "p1-01.png");  // the menu's own sheet, loaded by the menu
            if (how == Opening::afterMenu) {
                csPictureWarmer::start({"map.png", "p4.png", "font/d-32.png"});
                std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the menu pops in
            }
            state.ResumeTiming();
        }
        engine::AutoreleasePool::Scope pool;
        csMap* map = nullptr;
        worst = std::max(worst, openMap(map));
        benchmark::DoNotOptimize(map);
    }
    state.counters["worst_step_ms"] = worst;
    stopGame();
}
BENCHMARK_CAPTURE(BM_MapOpen, cold, Opening::cold)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapOpen, after_menu, Opening::afterMenu)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapOpen, again, Opening::again)->Unit(benchmark::kMillisecond);

void BM_MapFrameOffscreen(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::Renderer> renderer = engine::createOffscreenRenderer(768, 1280, error);
    if (!renderer) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return;
    }
    auto* gl = dynamic_cast<engine::GLES2Renderer*>(renderer.get());
    startGame();
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    PageData::shareDatac()->mapY = -3000;
    director->runWithScene(zu_get_launch_scene(&csMap::__scene1));
    for (int i = 0; i <= csMap::stepLast + 1; ++i) director->mainLoop(1.0f / 60);
    auto* map = static_cast<csMap*>(static_cast<ZuScene*>(director->getRunningScene())->getSceneLayer());
    int frame = 0;
    for (auto _ : state) {
        // Keep it scrolling up and down, as a fling does.
        if (frame++ % 120 == 0) csMap::m_vy = (frame / 120) % 2 ? 30.0f : -30.0f;
        director->mainLoop(1.0f / 60);
        if (gl) gl->finish();
    }
    state.counters["draw_calls"] = renderer->drawCallsThisFrame();
    state.counters["map_y"] = map->mapLayer()->getPositionY();
    director->setRenderer(nullptr);
    stopGame();
}
BENCHMARK(BM_MapFrameOffscreen)->Unit(benchmark::kMillisecond);

void BM_MenuFirstFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<engine::Renderer> renderer = engine::createOffscreenRenderer(768, 1280, error);
    if (!renderer) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return;
    }
    auto* gl = dynamic_cast<engine::GLES2Renderer*>(renderer.get());
    for (auto _ : state) {
        state.PauseTiming();
        stopGame();
        startGame();
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer.get());
        state.ResumeTiming();
        director->runWithScene(zu_get_launch_scene(&csMain::__scene1));
        director->mainLoop(1.0f / 60);
        if (gl) gl->finish();
    }
    engine::Director::getInstance()->setRenderer(nullptr);
    stopGame();
}
BENCHMARK(BM_MenuFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

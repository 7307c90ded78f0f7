// The game scene at its busiest and a whole level played.
// (1) One frame of a boss level while a colour blast clears every piece of the boss's colour:
//     the chain that follows, the pieces flying to the boss and off the board with their
//     trails, the "+N" labels, the boss's hits and shakes; with the null renderer and with
//     GLES2 offscreen. Every 90 frames (not timed) a new blast starts and the boss's health is
//     restored, so every timed frame is one of the busy second and a half after a blast.
// (2) `--play` of one level by the bot, from the launch through the pre-level panel to the
//     result panel, as the program runs it (headless, null renderer, store in memory): the
//     greedy bot on the first level and on a level of 30 moves; and the launch alone (up to
//     the first frame of the game screen), which the two include.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameRun.h"
#include "ZuPlist.h"
#include "ZuScene.h"
#include "base/zu_rand.h"
#include "board/csBoardState.h"
#include "csRun.h"
#include "engine/core/Director.h"
#include "engine/core/Shutdown.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Offscreen.h"
#include "game/csGame.h"
#include "game/csPlayHarness.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "player/csZuStepStore.h"

namespace {

constexpr int kBusyFrames = 90;

struct BossRun {
    std::unique_ptr<engine::Renderer> renderer;
    csGame* game = nullptr;
    int colour = 0;

    explicit BossRun(bool gles) {
        engine::shutdown();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        engine::FileUtils::getInstance()->setResourceRoot(BERRYWICK_BENCH_ASSETS);
        engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
        std::string error;
        if (gles) renderer = engine::createOffscreenRenderer(768, 1280, error);
        if (!renderer) renderer = std::make_unique<engine::NullRenderer>();
        engine::Director* d = engine::Director::getInstance();
        d->getOpenGLView()->setFrameSize(engine::Size(768, 1280));
        d->getOpenGLView()->setDesignResolutionSize(768, 1280, engine::ResolutionPolicy::NoBorder);
        d->setRenderer(renderer.get());
        for (const char* sheet : {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"})
            zu_reg_plist(sheet, -1, -1);
        csInstallStores();
        zu_srand(zu_fixed_seed(5, 0));
        PageData::shareInstance();
        // No lessons in the way.
        PageData::shareDatac()->firstGameDone = 1;
        PageData::shareDatac()->propUnlocked[0] = 1;
        share_sgd()->setData(5);  // level 6 always holds a boss
        share_sgd()->reset_gd();
        for (int t = 1; t <= 7 && !colour; ++t)
            if (sharec_sgd()->goals[0][t] != 0) colour = t;
        d->runWithScene(csGame::__scene1());
        game = csGame::oncep;
        settle();
    }
    ~BossRun() {
        engine::shutdown();
        csEndRun();
    }
    void settle() {
        engine::Director* d = engine::Director::getInstance();
        for (int i = 0; i < 20000 && !game->settled(); ++i) d->mainLoop(1.0f / 60);
    }
    // Every piece of one colour cleared at once, as the colour prop does it: the boss's colour
    // while the board holds enough of it, else the commonest one.
    void blast() {
        csGD* gd = share_sgd();
        gd->goals[2][0] = 0;
        gd->movesUsed = 0;
        int count[8] = {};
        h_pos at[8];
        for (int i = 0; i < game->cellOrder->size(); ++i) {
            const h_pos c = (*game->cellOrder)[i];
            const int t = game->mtype(c);
            if (t > 0 && t < 8) ++count[t], at[t] = c;
        }
        int t = colour;
        if (count[t] < 8)
            for (int k = 1; k < 8; ++k)
                if (count[k] > count[t]) t = k;
        if (count[t] == 0) return;
        game->game_fprop(2, at[t]);
        game->game_rprop(2, t, at[t]);
    }
};

void busiestFrame(benchmark::State& state, bool gles) {
    BossRun run(gles);
    engine::Director* d = engine::Director::getInstance();
    int frame = 0, blasts = 0;
    const int clearedBefore = run.game->cleared[0][0];
    size_t nodes = 0;
    for (auto _ : state) {
        if (frame % kBusyFrames == 0) {
            state.PauseTiming();
            run.settle();
            run.blast();
            ++blasts;
            state.ResumeTiming();
        }
        d->mainLoop(1.0f / 60);
        if (frame % kBusyFrames == 20) nodes = std::max(nodes, run.game->effectsLayer->getChildrenCount());
        ++frame;
    }
    state.SetLabel(gles ? "gles2 offscreen" : "null renderer");
    // How busy: pieces cleared per blast (with the chain after it), and the effect layer's nodes.
    state.counters["cleared"] = blasts ? static_cast<double>(run.game->cleared[0][0] - clearedBefore) / blasts : 0;
    state.counters["effects"] = static_cast<double>(nodes);
}
void BM_BusiestFrameNull(benchmark::State& state) { busiestFrame(state, false); }
BENCHMARK(BM_BusiestFrameNull)->Unit(benchmark::kMicrosecond);
void BM_BusiestFrameGles(benchmark::State& state) { busiestFrame(state, true); }
BENCHMARK(BM_BusiestFrameGles)->Unit(benchmark::kMicrosecond);

void playLevel(benchmark::State& state, int level, csPlayOptions::Bot bot, int budget, bool startOnly = false) {
    engine::LaunchOptions options;
    options.headless = true;
    options.hasSeed = true;
    options.seed = 1;
    options.assetsDir = BERRYWICK_BENCH_ASSETS;
    GameOptions game;
    game.budget = budget;
    csPlayOptions play;
    play.level = level;
    play.hasSeed = true;
    play.seed = 1;
    play.bot = bot;
    play.stopAtStart = startOnly;
    csPlayOutcome outcome;
    for (auto _ : state) {
        if (playOneLevel(options, game, play, outcome, stderr) != 0) state.SkipWithError("the level did not end");
    }
    state.counters["moves"] = outcome.movesUsed;
    state.counters["frames"] = outcome.frames;
    state.counters["won"] = outcome.won ? 1 : 0;
}
// The launch and the pre-level panel alone, up to the first frame of the game screen.
void BM_PlayLaunchOnly(benchmark::State& state) { playLevel(state, 1, csPlayOptions::Bot::Greedy, 0, true); }
BENCHMARK(BM_PlayLaunchOnly)->Unit(benchmark::kMillisecond);
void BM_PlayFirstLevelGreedy(benchmark::State& state) { playLevel(state, 1, csPlayOptions::Bot::Greedy, 0); }
BENCHMARK(BM_PlayFirstLevelGreedy)->Unit(benchmark::kMillisecond);
void BM_PlayLevel30MovesGreedy(benchmark::State& state) { playLevel(state, 21, csPlayOptions::Bot::Greedy, 30); }
BENCHMARK(BM_PlayLevel30MovesGreedy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

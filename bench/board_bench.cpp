// The board engine at play: (1) one settled move with animations collapsed (frames of 0.2 s,
// the longest the scheduler lets through, so every action ends at its next steps; the same
// code as play), (2) one settled move as played at 1/60 s frames, (3) one frame of an idle full
// board with the null renderer and with GLES2 offscreen. The null renderer only counts calls,
// as in a headless run; the Recorded variant keeps every call's record, as tests do. Moves are
// the greedy bot's (the choice itself is not timed). Instruction counts for (1): run this under callgrind, collecting only
// inside csMover::game_up(float) and csMover::game_swap(h_pos, h_pos) (--toggle-collect, once
// for each), with --benchmark_filter=Collapsed20, and divide the total by the "moves" counter
// (the count is zeroed once the board is built and has come to rest). The fixed-count variants
// (Played20, IdleFrameNull1000) under plain callgrind give whole-frame counts for (2) and (3).
// The exact function names matter: a pattern like game_up* also takes in game_uprop.
// bench/callgrind-board runs the three counts and prints them per move and per frame.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#endif

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZuPlist.h"
#include "ZuScene.h"
#include "base/POS.h"
#include "base/zu_rand.h"
#include "board/csBoard.h"
#include "csRun.h"
#include "engine/core/Director.h"
#include "engine/core/Shutdown.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Offscreen.h"
#include "level/csGD.h"
#include "player/PageData.h"

namespace {

struct BoardRun {
    std::unique_ptr<engine::Renderer> renderer;
    csBoard* board = nullptr;

    // With `recording`, the null renderer keeps a record of every call, as tests read them;
    // without, it only counts them, as a headless run does.
    explicit BoardRun(bool gles, bool recording = false) {
        engine::Director::destroyInstance();
        engine::MessageBox::setBackend(nullptr);
        // Decoding sounds is the audio engine's work, not the board's.
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        engine::FileUtils::getInstance()->setResourceRoot(BERRYWICK_BENCH_ASSETS);
        engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
        std::string error;
        if (gles) renderer = engine::createOffscreenRenderer(768, 1280, error);
        if (!renderer) {
            auto null = std::make_unique<engine::NullRenderer>();
            null->setRecording(recording);
            renderer = std::move(null);
        }
        engine::Director* d = engine::Director::getInstance();
        d->getOpenGLView()->setFrameSize(engine::Size(768, 1280));
        d->getOpenGLView()->setDesignResolutionSize(768, 1280, engine::ResolutionPolicy::NoBorder);
        d->setRenderer(renderer.get());
        for (const char* sheet : {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "menu.plist"})
            zu_reg_plist(sheet, -1, -1);
        // The frame node reseeds from the clock unless the run has a fixed seed.
        zu_rand_fix_seed(3);
        zu_srand(zu_fixed_seed(3, 0));
        PageData::shareInstance();
        share_sgd()->setData(0);
        share_sgd()->reset_gd();
        ZuScene* scene = zu_build_scene<csBoard>("csBoard", nullptr);
        d->runWithScene(scene);
        board = csBoard::oncep;
        settle(1.0f / 60);
    }
    ~BoardRun() {
        engine::shutdown();
        csEndRun();
    }
    void settle(float dt) {
        engine::Director* d = engine::Director::getInstance();
        for (int i = 0; i < 20000 && !board->settled(); ++i) d->mainLoop(dt);
    }
    // The greedy bot's swap: the one clearing most at once.
    std::pair<h_pos, h_pos> pick() {
        std::pair<h_pos, h_pos> best;
        size_t most = 0;
        csMover::cell_set t;
        for (const auto& s : board->legal_swaps()) {
            board->trial_swap(s.first, s.second, t);
            if (t.size() > most) most = t.size(), best = s;
        }
        return best;
    }
};

void settledMove(benchmark::State& state, float dt, bool recording = false) {
    BoardRun run(false, recording);
    // Under callgrind, the count starts here: building and first settling the board is not a move.
    CALLGRIND_ZERO_STATS;
    int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = run.pick();
        state.ResumeTiming();
        run.board->game_swap(s.first, s.second);
        run.settle(dt);
        ++moves;
    }
    state.counters["moves"] = static_cast<double>(moves);
}

void BM_SettledMoveCollapsed(benchmark::State& state) { settledMove(state, 0.2f); }
BENCHMARK(BM_SettledMoveCollapsed)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
// The same first 20 moves every run, for instruction counts that compare.
BENCHMARK(BM_SettledMoveCollapsed)->Name("BM_SettledMoveCollapsed20")->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_SettledMovePlayed(benchmark::State& state) { settledMove(state, 1.0f / 60); }
BENCHMARK(BM_SettledMovePlayed)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SettledMovePlayed)->Name("BM_SettledMovePlayed20")->Iterations(20)->Unit(benchmark::kMicrosecond);
// The same with every draw call recorded, as the tests' null renderer does.
void BM_SettledMovePlayedRecorded(benchmark::State& state) { settledMove(state, 1.0f / 60, true); }
BENCHMARK(BM_SettledMovePlayedRecorded)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SettledMovePlayedRecorded)->Name("BM_SettledMovePlayedRecorded20")->Iterations(20)->Unit(benchmark::kMicrosecond);

void idleFrame(benchmark::State& state, bool gles) {
    BoardRun run(gles);
    engine::Director* d = engine::Director::getInstance();
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.SetLabel(gles ? "gles2 offscreen" : "null renderer");
}
void BM_IdleFrameNull(benchmark::State& state) { idleFrame(state, false); }
BENCHMARK(BM_IdleFrameNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameNull)->Name("BM_IdleFrameNull1000")->Iterations(1000)->Unit(benchmark::kMicrosecond);
void BM_IdleFrameGles(benchmark::State& state) { idleFrame(state, true); }
BENCHMARK(BM_IdleFrameGles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

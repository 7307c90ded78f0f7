// The balance simulator's speed on one core: whole attempts of the greedy bot, each played in a
// forked copy of a started game exactly as a simulator job plays them (animations collapsed,
// no drawing), on level 100 of each kind, seeds changing per iteration. Counters: settled moves
// per second of wall time, one copy at a time on one core (moves the game accepted and let come
// to rest), and frames per settled move.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "engine/base/Log.h"
#include "sim/csSimWorld.h"

namespace {

csSimWorld* world() {
    static csSimWorld* w = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        auto* made = new csSimWorld();
        csSimWorldOptions o;
        o.assetsDir = BERRYWICK_BENCH_ASSETS;
        std::string error;
        if (!made->setUp([](ZuScene* (*first)()) { return std::unique_ptr<engine::Application>(new AppDelegate(first)); },
                         o, error)) {
            std::fprintf(stderr, "game_sim_bench: %s\n", error.c_str());
            std::exit(1);
        }
        return made;
    }();
    return w;
}

// One attempt in a copy; returns {settled moves, frames}.
std::pair<long, long> playInCopy(const csSimTask& t) {
    int fd[2];
    if (pipe(fd) != 0) return {0, 0};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        const int64_t before = world()->settledMoves();
        const csSimResult r = world()->play(t);
        long out[2] = {static_cast<long>(world()->settledMoves() - before), r.frames};
        ssize_t n = write(fd[1], out, sizeof out);
        (void)n;
        _exit(0);
    }
    close(fd[1]);
    long in[2] = {0, 0};
    ssize_t n = read(fd[0], in, sizeof in);
    (void)n;
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {in[0], in[1]};
}

void BM_SimGreedyAttempt(benchmark::State& state) {
    world();
    csSimTask t;
    t.level = 100;
    t.kind = static_cast<int>(state.range(0));
    long moves = 0, frames = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        t.seed = seed++;
        const auto r = playInCopy(t);
        moves += r.first;
        frames += r.second;
    }
    state.counters["settled_moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["frames_per_move"] = moves ? static_cast<double>(frames) / moves : 0.0;
}
BENCHMARK(BM_SimGreedyAttempt)->ArgName("kind")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

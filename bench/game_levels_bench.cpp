// Generating all 200 levels once, as a player opening level after level would (goal: well
// under 20 ms in total).
#include <benchmark/benchmark.h>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "level/csBossTable.h"
#include "level/csGD.h"

static void BM_GenerateAllLevels(benchmark::State& state) {
    uint8_t slots[csBossTable::slotCount], pictures[csBossTable::slotCount];
    zu_srand(7);
    csBossTable::makeSlots(slots, pictures);
    csBossTable bosses(slots);
    csGD::setBossSource(&bosses);
    csGD gd;
    uint32_t seed = 1;
    for (auto _ : state) {
        zu_srand(zu_fixed_seed(seed++, 0));
        for (unsigned level = 0; level < 200; ++level) {
            gd.setData(level);
            benchmark::DoNotOptimize(gd.goals[0][0]);
        }
    }
    csGD::setBossSource(nullptr);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_GenerateAllLevels)->Unit(benchmark::kMillisecond);

// One level of each of the costlier kinds, for comparison.
static void BM_GenerateOneLevel(benchmark::State& state) {
    csBossTable none;
    csGD::setBossSource(&none);
    csGD gd;
    zu_srand(11);
    const unsigned level = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        gd.setData(level);
        benchmark::DoNotOptimize(gd.moves);
    }
    csGD::setBossSource(nullptr);
}
BENCHMARK(BM_GenerateOneLevel)->Arg(0)->Arg(100)->Arg(199)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

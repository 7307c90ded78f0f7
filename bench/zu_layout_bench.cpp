// Layout, text and record costs of the framework as screens use them: placing 200 nodes through
// the zu_pos / zu_view / zu_layer families, converting a GBK message, a record round trip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "zuveno.h"

namespace {

// Times building and freeing a scene of 200 nodes, 50 for each of the four placement calls. For
// example, i = 4 goes through zu_pos(36, 20) and i = 6 through zu_view_lt_relate(6, -6). zu_init()
// runs once, outside the timed loop.
void BM_Place200Nodes(benchmark::State& state) {
    zu_init();
    for (auto _ : state) {
        auto* scene = engine::Scene::create();
        for (int i = 0; i < 200; ++i) {
            auto* n = engine::Node::create();
            n->setContentSize(engine::Size(80, 80));
            zu_anchor_mm(n);
            switch (i % 4) {
                case 0: n->setPosition(zu_pos(24 + i * 3, i * 5)); break;
                case 1: n->setPosition(zu_pos_mb(i, 100)); break;
                case 2: n->setPosition(zu_view_lt_relate(i, -i)); break;
                default: n->setPosition(zu_layer_rm(engine::Size(200, 100), i, 0, engine::Vec2())); break;
            }
            scene->addChild(n, i);
        }
        benchmark::DoNotOptimize(scene);
        // No director frame runs here to empty the frame pool, so it is drained by hand; otherwise
        // the scenes of all passes would pile up. The cost of freeing them is part of the result.
        engine::AutoreleasePool::framePool().drain();
    }
}
BENCHMARK(BM_Place200Nodes)->Unit(benchmark::kMicrosecond);

void BM_GbkMessageToUtf8(benchmark::State& state) {
    // A 40-character developer text.
    std::string gbk;
    // Each pass adds two double-byte characters, giving 80 bytes for 40 characters.
    for (int i = 0; i < 20; ++i) gbk += "\xd6\xd0\xce\xc4";
    for (auto _ : state) benchmark::DoNotOptimize(zu_gbk_to_utf8(gbk));
}
BENCHMARK(BM_GbkMessageToUtf8);

// Uses an in-memory store, so the figure covers the framework's own work and no disk wait. The
// load writes into the same buffer that the next pass saves.
void BM_PlayerRecordRoundTrip(benchmark::State& state) {
    engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    unsigned char record[1148];
    // The cast keeps the low byte, so i = 9 gives 279 - 256 = 23 and the record holds varied
    // bytes.
    for (int i = 0; i < 1148; ++i) record[i] = static_cast<unsigned char>(i * 31);
    for (auto _ : state) {
        zu_data_save("data", record, 1148);
        benchmark::DoNotOptimize(zu_data_load("data", record, 1148));
    }
    engine::UserDefault::destroyInstance();
}
BENCHMARK(BM_PlayerRecordRoundTrip);

}  // namespace

BENCHMARK_MAIN();

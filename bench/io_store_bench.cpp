// Key-value store writes as the game makes them: the player record (1148 bytes, Base64) after
// every change of lives or gold, and the move history (16000 bytes) at exit. Each write is
// committed to disk before it returns. Goal: under 2 ms per write.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/SqliteKeyValueStore.h"

namespace {

std::string tempStorePath() {
    std::string pattern = (std::filesystem::temp_directory_path() / "berrywick-bench-XXXXXX").string();
    char* dir = ::mkdtemp(pattern.data());
    return std::string(dir ? dir : "/tmp") + "/store.sqlite3";
}

void removeStore(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ec);
}

void writes(benchmark::State& state, size_t valueBytes) {
    std::string path = tempStorePath();
    auto store = engine::SqliteKeyValueStore::open(path);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::string value(valueBytes, 'Q');
    int i = 0;
    for (auto _ : state) {
        value[static_cast<size_t>(i) % valueBytes] = static_cast<char>('A' + i % 26);
        bool ok = store->set(i % 2 ? "data" : "lastep", value);
        if (!ok) state.SkipWithError("write failed");
        ++i;
    }
    store.reset();
    removeStore(path);
}

// 1148 bytes of record as Base64: 1532 characters.
void BM_StoreWritePlayerRecord(benchmark::State& state) { writes(state, 1532); }
// 16000 bytes of move history as Base64: 21336 characters.
void BM_StoreWriteMoveHistory(benchmark::State& state) { writes(state, 21336); }

void BM_StoreRead(benchmark::State& state) {
    std::string path = tempStorePath();
    auto store = engine::SqliteKeyValueStore::open(path);
    store->set("data", std::string(1532, 'Q'));
    for (auto _ : state) benchmark::DoNotOptimize(store->get("data"));
    store.reset();
    removeStore(path);
}

}  // namespace

// Time is per write (wall clock: the wait for the disk is the cost).
BENCHMARK(BM_StoreWritePlayerRecord)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StoreWriteMoveHistory)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Decoding the shipped sheets' pictures (checksums and size checks included), the start-up
// cost of each texture before it is converted and uploaded.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

std::vector<uint8_t> readAsset(const std::string& name) {
    std::ifstream f(std::string(BERRYWICK_BENCH_ASSETS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void BM_DecodePng(benchmark::State& state, const char* name) {
    std::vector<uint8_t> bytes = readAsset(name);
    if (bytes.empty()) {
        state.SkipWithError("asset missing");
        return;
    }
    for (auto _ : state) {
        engine::Image img;
        std::string error;
        if (!engine::decodeImage(bytes.data(), bytes.size(), img, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(img.rgba.data());
    }
}
BENCHMARK_CAPTURE(BM_DecodePng, map, "map.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePng, p1, "p1.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePng, menu, "menu.png")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

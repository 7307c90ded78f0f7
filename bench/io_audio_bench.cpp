// Starting the audio engine (opening the device through SDL2_mixer) and playing a loaded effect.
// Runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"

namespace {

// Writes a short mono 16-bit PCM WAV into a fresh temporary directory and returns that directory.
// At 44100 samples a second, 4410 samples last 0.1 s and take 8820 bytes, so the RIFF size field
// holds 36 + 8820 = 8856. The stream closes on return, so the file is complete before a caller
// loads it.
std::string makeAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "berrywick-bench-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable buffer.
    std::string dir = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(dir + "/music");
    std::ofstream f(dir + "/music/click.wav", std::ios::binary);
    const uint32_t rate = 44100, samples = 4410, bytes = samples * 2;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.06))));
    return dir;
}

void BM_AudioEngineStart(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::AudioEngine::getInstance()->getBackend());
        state.PauseTiming();
        // Ended with the clock stopped, so only starting is timed and the next pass starts over.
        engine::AudioEngine::end();
        state.ResumeTiming();
    }
}

void BM_AudioPlayEffect(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir = makeAssets();
    engine::FileUtils::getInstance()->setResourceRoot(dir);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadEffect("music/click.wav");
    for (auto _ : state) {
        unsigned id = audio->playEffect("music/click.wav");
        if (id == 0) state.SkipWithError("the effect did not play");
        // Passes follow each other much faster than the 0.1 s effect ends, so without this stop
        // playing effects would pile up.
        audio->stopEffect(id);
    }
    engine::AudioEngine::end();
    engine::FileUtils::destroyInstance();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_AudioEngineStart)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_AudioPlayEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

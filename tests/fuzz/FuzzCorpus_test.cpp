// Every committed seed and regression input of each fuzz target, through its harness: the
// harness aborts (and the sanitizers report) on the faults the fuzzers look for, so an input
// that once found a fault stays in the normal test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define BERRYWICK_HARNESS(name) extern "C" int name##_one(const uint8_t* data, size_t size);
BERRYWICK_HARNESS(fuzz_plist)
BERRYWICK_HARNESS(fuzz_sheet)
BERRYWICK_HARNESS(fuzz_fnt)
BERRYWICK_HARNESS(fuzz_particle)
BERRYWICK_HARNESS(fuzz_inflate)
BERRYWICK_HARNESS(fuzz_image)
BERRYWICK_HARNESS(fuzz_script)
BERRYWICK_HARNESS(fuzz_ini)
BERRYWICK_HARNESS(fuzz_zudata)
BERRYWICK_HARNESS(fuzz_reply)
BERRYWICK_HARNESS(fuzz_player_record)
BERRYWICK_HARNESS(fuzz_lastep)
BERRYWICK_HARNESS(fuzz_store)
#undef BERRYWICK_HARNESS

namespace {

struct Harness {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};
void PrintTo(const Harness& h, std::ostream* os) { *os << h.name; }

std::vector<std::filesystem::path> inputsOf(const std::string& target) {
    std::vector<std::filesystem::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        std::filesystem::path dir = std::filesystem::path(BERRYWICK_SOURCE_DIR) / "fuzz" / kind / target;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpus : public ::testing::TestWithParam<Harness> {};

TEST_P(FuzzCorpus, EveryKeptInputPasses) {
    std::vector<std::filesystem::path> files = inputsOf(GetParam().name);
    ASSERT_FALSE(files.empty()) << "no seeds for " << GetParam().name;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Named before it runs: a harness that finds a fault aborts the whole binary.
        std::fprintf(stderr, "%s < %s\n", GetParam().name, file.string().c_str());
        GetParam().run(bytes.data(), bytes.size());
    }
}

#define BERRYWICK_CASE(name) Harness{#name, &name##_one}
INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpus,
    ::testing::Values(BERRYWICK_CASE(fuzz_plist), BERRYWICK_CASE(fuzz_sheet), BERRYWICK_CASE(fuzz_fnt),
                      BERRYWICK_CASE(fuzz_particle), BERRYWICK_CASE(fuzz_inflate), BERRYWICK_CASE(fuzz_image),
                      BERRYWICK_CASE(fuzz_script), BERRYWICK_CASE(fuzz_ini), BERRYWICK_CASE(fuzz_zudata),
                      BERRYWICK_CASE(fuzz_reply), BERRYWICK_CASE(fuzz_player_record), BERRYWICK_CASE(fuzz_lastep),
                      BERRYWICK_CASE(fuzz_store)),
    [](const ::testing::TestParamInfo<Harness>& info) { return std::string(info.param.name); });
#undef BERRYWICK_CASE

}  // namespace

// Inflate, both back ends on the same bytes: each gives the same answer (both refuse, or both
// give the same bytes), under a small output cap so that bombs are cheap to try.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/io/formats/Inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    constexpr size_t kCap = 1 << 20;
    std::vector<uint8_t> viaZlib, viaStb;
    bool a = engine::Inflate::decompressWith(engine::InflateBackend::Zlib, data, size, viaZlib, kCap).ok();
    bool b = engine::Inflate::decompressWith(engine::InflateBackend::Stb, data, size, viaStb, kCap).ok();
    if (a != b || viaZlib != viaStb) std::abort();
    if (!a && !viaZlib.empty()) std::abort();  // a refusal leaves nothing behind
    return 0;
}

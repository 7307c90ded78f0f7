#pragma once
// An index below n drawn from a 64-bit generator the same way by every C++ library (the
// library's own distributions are free to differ), so that the bots replay the same game from
// the same seed in every build, the browser's included. n must be at least 1.
#include <cstddef>
#include <cstdint>
#include <random>

inline size_t hPickIndex(std::mt19937_64& rng, size_t n) {
    const uint64_t span = static_cast<uint64_t>(n);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = rng();
    } while (v >= limit);
    return static_cast<size_t>(v % span);
}

#include "ZuRand.h"


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ZuContext.h"
#include "engine/base/Clock.h"

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;
constexpr uint32_t kMultiplier = 1103515145u;  // 0x41C64E09
constexpr uint32_t kIncrement = 12345u;

// The classic initial state of the degree-31 additive generator, used until the first seed.
constexpr uint32_t kInitialTable[kDegree] = {
    0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5, 0xf103bc02, 0x48f340fb,
    0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd, 0x8c2e680f, 0xeb3d799f, 0xb11ee0b7, 0x2d436b86,
    0xda672e2a, 0x1588ca88, 0xe369735d, 0x904f35f7, 0xd7158fd6, 0x6fa6f051, 0x616e6b96, 0xac94efdc,
    0x36413f93, 0xc622c298, 0xf5a42ab8, 0x8a88d77b, 0xf5ad9d0e, 0x8999220b, 0x27fb47b9};

struct RandState {
    uint32_t table[kDegree];
    int front = kSeparation;
    int rear = 0;
    RandState() { std::memcpy(table, kInitialTable, sizeof table); }
};

// x * 1000 truncated toward zero, held inside the int range.
int toThousandths(float x) {
    double v = std::trunc(double(x * 1000));
    // The negated test also catches NaN, which compares false and so gives INT32_MIN instead of an
    // undefined cast.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v > 2147483647.0) return INT32_MAX;
    return int(v);
}

// A test's clock: a seam, not part of a run.
std::function<int64_t()> g_nowSource;

}  // namespace

// The generator's part of the framework's run.
struct ZuRandState {
    RandState state;
    RandState saved;              // zu_save_rand_seed's slot
    uint32_t clockSeedings = 0;   // zu_srand_now calls so far
    bool hasFixedSeed = false;
    uint64_t fixedSeed = 0;
};

namespace {
ZuRandState& st() { return zu_context().rand.get(); }
}  // namespace

int64_t zu_now() {
    if (g_nowSource) return g_nowSource();
    return engine::Clock::nowMicros();
}

double zu_now_sec() { return double(zu_now()) / 1000000.0; }

void __zu_set_now_source(std::function<int64_t()> source) { g_nowSource = std::move(source); }

void zu_srand(uint32_t seed) {
    RandState& g = st().state;
    g.table[0] = seed;
    for (int i = 1; i < kDegree; ++i) g.table[i] = g.table[i - 1] * kMultiplier + kIncrement;
    g.front = kSeparation;
    g.rear = 0;
}

uint32_t zu_fixed_seed(uint64_t seed, uint32_t k) {
    // Nearby seeds make this generator's first outputs move in lockstep; clock seedings land far
    // apart, so the fixed seedings are spread the same way (a 64-bit mix of seed and k).
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(k) + 1);
    // Adding 1 to k keeps seed 0 with k = 0 from starting at zero, which these steps would map to
    // zero.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z) & 0x7FFFFFFFu;
}

void zu_rand_fix_seed(uint64_t seed) {
    st().hasFixedSeed = true;
    st().fixedSeed = seed;
}

void zu_srand_now() {
    ZuRandState& r = st();
    uint32_t k = r.clockSeedings++;
    if (r.hasFixedSeed) {
        zu_srand(zu_fixed_seed(r.fixedSeed, k));
    } else {
        zu_srand(uint32_t(uint64_t(zu_now()) & 0x7FFFFFFFu));
    }
}

uint32_t zu_rand() {
    RandState& g = st().state;
    uint32_t sum = g.table[g.front] + g.table[g.rear];
    g.table[g.front] = sum;
    ++g.front;
    ++g.rear;
    if (g.front >= kDegree) g.front = 0;
    else if (g.rear >= kDegree) g.rear = 0;
    return sum >> 1;
}

int zu_rand_int(int a, int b) {
    int lo = std::min(a, b), hi = std::max(a, b);
    // Unsigned arithmetic avoids signed overflow on wide ranges: -3 and 2 give n = 6, and a draw
    // of 10 gives offset 4, hence 1.
    uint32_t n = uint32_t(hi) - uint32_t(lo) + 1u;
    uint32_t r = zu_rand();
    // n is 0 only for the full int range, where every draw is already in range.
    uint32_t off = n ? r % n : r;
    return int(uint32_t(lo) + off);
}

float zu_rand_float(float a, float b) {
    float lo = std::min(a, b), hi = std::max(a, b);
    int ilo = toThousandths(lo), ihi = toThousandths(hi);
    float r = float(double(float(zu_rand_int(ilo, ihi))) / 1000.0);
    // Truncated ends can lie outside the range: 0.0015 to 0.0035 draws from 1 to 3, and 1 gives
    // 0.001, which is raised to 0.0015.
    if (lo > r) r = lo;
    if (hi < r) r = hi;
    return r;
}

void zu_save_rand_seed() { st().saved = st().state; }
void zu_restore_rand_seed() { st().state = st().saved; }

uint32_t __zu_rand_table(int i) { return i >= 0 && i < kDegree ? st().state.table[i] : 0; }
int __zu_rand_front() { return st().state.front; }
int __zu_rand_rear() { return st().state.rear; }

zu_rand_state_type zu_rand_state() {
    zu_rand_state_type s{};
    const RandState& g = st().state;
    std::memcpy(s.table, g.table, sizeof s.table);
    s.front = g.front;
    s.rear = g.rear;
    return s;
}

void zu_rand_reset() { zu_context().rand.reset(); }

#include "base/zu_rand.h"

#include <chrono>
#include <climits>
#include <cstring>

#include "engine/platform/LaunchOptions.h"

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;
constexpr uint32_t kMultiplier = 0x41C64E09u;
constexpr uint32_t kIncrement = 12345u;

// The classic additive generator's initial table (degree 31, separation 3), in force until the
// first seeding.
constexpr uint32_t kInitialTable[kDegree] = {
    0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5, 0xf103bc02, 0x48f340fb,
    0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd, 0x8c2e680f, 0xeb3d799f, 0xb11ee0b7, 0x2d436b86,
    0xda672e2a, 0x1588ca88, 0xe369735d, 0x904f35f7, 0xd7158fd6, 0x6fa6f051, 0x616e6b96, 0xac94efdc,
    0x36413f93, 0xc622c298, 0xf5a42ab8, 0x8a88d77b, 0xf5ad9d0e, 0x8999220b, 0x27fb47b9,
};

struct Generator {
    zu_rand_state_type live;
    zu_rand_state_type saved;
    uint32_t clockSeedings;
};

Generator makeInitial() {
    Generator g;
    std::memcpy(g.live.table, kInitialTable, sizeof kInitialTable);
    g.live.front = kSeparation;
    g.live.rear = 0;
    g.saved = g.live;
    g.clockSeedings = 0;
    return g;
}

Generator& gen() {
    static Generator g = makeInitial();
    return g;
}

}  // namespace

int64_t zu_now() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double zu_now_sec() { return static_cast<double>(zu_now()) / 1000000.0; }

void zu_srand(uint32_t seed) {
    zu_rand_state_type& s = gen().live;
    s.table[0] = seed;
    for (int i = 1; i < kDegree; ++i) s.table[i] = s.table[i - 1] * kMultiplier + kIncrement;
    s.front = kSeparation;
    s.rear = 0;
}

uint32_t zu_fixed_seed(uint64_t seed, uint32_t k) {
    // The generator keeps its first outputs after seeding, and those of nearby seeds move in
    // lockstep; a clock seeding lands far from the previous one, so the fixed seedings are
    // spread the same way (a 64-bit mix of the seed and k), with the clock seed's top bit clear.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(k) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z) & 0x7FFFFFFFu;
}

void zu_srand_now() {
    const engine::LaunchOptions& options = engine::LaunchOptions::current();
    uint32_t k = gen().clockSeedings++;
    if (options.hasSeed) {
        zu_srand(zu_fixed_seed(options.seed, k));
    } else {
        zu_srand(static_cast<uint32_t>(zu_now()) & 0x7FFFFFFFu);
    }
}

uint32_t zu_rand() {
    zu_rand_state_type& s = gen().live;
    uint32_t sum = s.table[s.front] + s.table[s.rear];
    s.table[s.front] = sum;
    ++s.front;
    ++s.rear;
    if (s.front >= kDegree) {
        s.front = 0;
    } else if (s.rear >= kDegree) {
        s.rear = 0;
    }
    return sum >> 1;
}

int zu_rand_int(int a, int b) {
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    uint32_t n = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    uint32_t r = zu_rand();
    // n wraps to 0 only for the full int range, where every draw is already in range.
    uint32_t offset = n == 0 ? r : r % n;
    return static_cast<int>(static_cast<uint32_t>(lo) + offset);
}

namespace {
int thousandths(float v) {
    float scaled = v * 1000.0f;
    if (!(scaled > static_cast<float>(INT_MIN))) return INT_MIN;  // also NaN
    if (scaled >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(scaled);
}
}  // namespace

float zu_rand_float(float a, float b) {
    float lo = a, hi = b;
    if (lo > hi) {
        lo = b;
        hi = a;
    }
    float r = static_cast<float>(static_cast<float>(zu_rand_int(thousandths(lo), thousandths(hi))) / 1000.0);
    if (lo > r) r = lo;
    if (hi < r) r = hi;
    return r;
}

void zu_save_rand_seed() { gen().saved = gen().live; }

void zu_restore_rand_seed() { gen().live = gen().saved; }

zu_rand_state_type zu_rand_state() { return gen().live; }

void zu_rand_reset() { gen() = makeInitial(); }

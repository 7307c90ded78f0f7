/*
 * Checks a random generator that keeps a table of 31 words and two indices into it, and the clock
 * readers used to seed it. A draw adds the words at the two indices and drops the lowest bit of
 * the sum. Tests look inside through zu_rand_state(), whose snapshot is taken before a draw to
 * predict its result. The generator is shared state, so the fixture resets it before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>

#include "ZuRand.h"

namespace {

// The table is compared as bytes and the indices as values, so padding in the struct cannot make
// equal states look different.
bool sameState(const zu_rand_state_type& a, const zu_rand_state_type& b) {
    return std::memcmp(a.table, b.table, sizeof a.table) == 0 && a.front == b.front && a.rear == b.rear;
}

class ZuRand : public ::testing::Test {
protected:
    void SetUp() override { zu_rand_reset(); }
    void TearDown() override { zu_rand_reset(); }
};

}  // namespace

TEST_F(ZuRand, BeforeAnySeedingTheClassicTableIsInForce) {
    zu_rand_state_type s = zu_rand_state();
    EXPECT_EQ(s.table[0], 0x9a319039u);
    EXPECT_EQ(s.table[30], 0x27fb47b9u);
    EXPECT_EQ(s.front, 3);
    EXPECT_EQ(s.rear, 0);
    // The first draw adds the words at indices 3 and 0: 0x5da1f342 + 0x9a319039 = 0xf7d3837b, and
    // shifting right by one gives 0x7be9c1bd.
    EXPECT_EQ(zu_rand(), static_cast<uint32_t>(0x5da1f342u + 0x9a319039u) >> 1);
}

TEST_F(ZuRand, SeedingFillsTheTableByTheRecurrence) {
    for (uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        zu_srand(seed);
        zu_rand_state_type s = zu_rand_state();
        EXPECT_EQ(s.table[0], seed);
        // The product wraps modulo 2^32, which unsigned arithmetic defines, so the large seeds are
        // valid too. Seed 0 is taken as it is and gives 12345 here.
        EXPECT_EQ(s.table[1], seed * 1103515145u + 12345u) << seed;
        EXPECT_EQ(s.front, 3);
        EXPECT_EQ(s.rear, 0);
        EXPECT_EQ(zu_rand(), static_cast<uint32_t>(s.table[3] + s.table[0]) >> 1) << seed;
    }
}

TEST_F(ZuRand, DrawsAreThirtyOneBitsAndTheIndicesCycleEveryThirtyOneDraws) {
    zu_srand(77);
    for (int i = 0; i < 31; ++i) {
        EXPECT_LT(zu_rand(), 1u << 31);
        zu_rand_state_type s = zu_rand_state();
        // The front index stays 3 ahead of the rear around the ring. In C++ a negative dividend
        // gives a negative remainder, so 31 is added: front 0 and rear 28 give -28 + 31 = 3.
        EXPECT_EQ(((s.front - s.rear) % 31 + 31) % 31, 3);
    }
    zu_rand_state_type s = zu_rand_state();
    EXPECT_EQ(s.front, 3);
    EXPECT_EQ(s.rear, 0);
}

TEST_F(ZuRand, IntRangeTakesEitherOrderAndAlwaysOneDraw) {
    zu_srand(5);
    for (int i = 0; i < 200; ++i) {
        // Saving and restoring lets both calls use the same draw, so equal results show that the
        // order of the bounds does not matter.
        zu_save_rand_seed();
        int a = zu_rand_int(5, 2);
        zu_restore_rand_seed();
        int b = zu_rand_int(2, 5);
        EXPECT_EQ(a, b);
        EXPECT_GE(a, 2);
        EXPECT_LE(a, 5);
    }
    zu_save_rand_seed();
    // Equal bounds leave nothing to choose but must still use up one draw, or a replayed sequence
    // would shift. The state is compared with that after one plain draw.
    EXPECT_EQ(zu_rand_int(7, 7), 7);
    zu_rand_state_type afterInt = zu_rand_state();
    zu_restore_rand_seed();
    zu_rand();
    EXPECT_TRUE(sameState(afterInt, zu_rand_state()));

    // The whole int range has no modulus to take; it must not fault.
    int wide = zu_rand_int(INT_MIN, INT_MAX);
    (void)wide;
    int negative = zu_rand_int(-3, -1);
    EXPECT_GE(negative, -3);
    EXPECT_LE(negative, -1);
}

TEST_F(ZuRand, FloatRangeStepsInThousandthsAndKeepsEqualBoundsExact) {
    zu_srand(11);
    for (int i = 0; i < 500; ++i) {
        float r = zu_rand_float(0.5f, 0.2f);
        EXPECT_GE(r, 0.2f);
        EXPECT_LE(r, 0.5f);
        float thousandths = r * 1000.0f;
        EXPECT_NEAR(thousandths, std::round(thousandths), 1e-3);
    }
    // 1.2345 is not a whole number of thousandths, so it comes back exactly only if equal bounds
    // skip the rounding.
    for (float x : {0.0f, 0.25f, 1.2345f, -3.7f, 100.0f}) EXPECT_EQ(zu_rand_float(x, x), x);
    float huge = zu_rand_float(-1e30f, 1e30f);  // out of int range: limited, no fault
    EXPECT_TRUE(std::isfinite(huge));
}

TEST_F(ZuRand, RestoringTheSavedStateReplaysTheSequence) {
    zu_srand(2024);
    // One draw before saving separates the saved state from the freshly seeded one, so going back
    // to the seed would be noticed.
    zu_rand();
    zu_save_rand_seed();
    uint32_t next = zu_rand();
    for (int i = 0; i < 100; ++i) zu_rand();
    zu_restore_rand_seed();
    EXPECT_EQ(zu_rand(), next);

    zu_save_rand_seed();  // a second save overwrites the first
    uint32_t later = zu_rand();
    zu_restore_rand_seed();
    EXPECT_EQ(zu_rand(), later);
}

TEST_F(ZuRand, ClockSeedingUsesTheFixedSeedOfTheRun) {
    zu_rand_fix_seed(7);
    zu_srand_now();  // the launch seeding
    zu_rand_state_type launch = zu_rand_state();
    zu_srand_now();  // the next level start
    zu_rand_state_type levelStart = zu_rand_state();

    // Each clock seeding takes the next number of the run, from 0, so launch and level start
    // differ yet repeat in a run with the same seed. A reset starts the count again.
    EXPECT_EQ(launch.table[0], zu_fixed_seed(7, 0));
    EXPECT_EQ(levelStart.table[0], zu_fixed_seed(7, 1));
    EXPECT_NE(launch.table[0], levelStart.table[0]);

    // A second run with the same seed gets the same seedings.
    zu_rand_reset();
    zu_rand_fix_seed(7);
    zu_srand_now();
    EXPECT_TRUE(sameState(launch, zu_rand_state()));
    zu_rand_reset();
}

TEST_F(ZuRand, FixedSeedingsAreThirtyOneBitsAndApart) {
    for (uint64_t seed : {0ull, 7ull, 0xFFFFFFFFFFFFFFFFull}) {
        uint32_t a = zu_fixed_seed(seed, 0);
        uint32_t b = zu_fixed_seed(seed, 1);
        EXPECT_LT(a, 1u << 31);
        EXPECT_LT(b, 1u << 31);
        EXPECT_NE(a, b);
        EXPECT_GT(a > b ? a - b : b - a, 1000u);  // nearby seeds would give nearby sequences
    }
    EXPECT_NE(zu_fixed_seed(7, 0), zu_fixed_seed(8, 0));
    // These seeds differ only above the low 32 bits, so cutting the seed to 32 bits would make
    // them equal.
    EXPECT_NE(zu_fixed_seed(1ull << 32, 0), zu_fixed_seed(0, 0));
}

TEST_F(ZuRand, ClockSeedingWithoutAFixedSeedClearsTheTopBit) {
    zu_rand_reset();
    zu_srand_now();
    EXPECT_LT(zu_rand_state().table[0], 1u << 31);
}

TEST_F(ZuRand, ClockReadersAgreeAndAdvance) {
    int64_t us = zu_now();
    double sec = zu_now_sec();
    EXPECT_NEAR(sec, static_cast<double>(us) / 1000000.0, 0.5);
    EXPECT_GT(us, 1600000000LL * 1000000LL);  // after 2020
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    double later = zu_now_sec();
    EXPECT_GT(later - sec, 0.03);
    EXPECT_LT(later - sec, 1.0);
}

TEST(ZuClock, ATestClockReplacesTheTimeOfDay) {
    int64_t us = zu_now();
    double s = zu_now_sec();
    EXPECT_NEAR(s, double(us) / 1000000.0, 1.0);
    // The source counts microseconds, so 1500000 must read as 1.5 seconds. Passing null afterwards
    // brings back the real clock for later tests.
    __zu_set_now_source([] { return int64_t(1500000); });
    EXPECT_EQ(zu_now(), 1500000);
    EXPECT_DOUBLE_EQ(zu_now_sec(), 1.5);
    __zu_set_now_source(nullptr);
    EXPECT_GT(zu_now(), us - 1);
}

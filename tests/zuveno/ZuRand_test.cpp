/*
 * Pins down the random generator and the clock. The generator keeps a 31-entry table with two
 * indices that move together, and save and restore bring back its whole state. Range helpers draw
 * from that same sequence, so the number of draws they use matters to replay. Each test seeds
 * first because the state is global.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZuRand.h"

namespace {

TEST(ZuRand, SeedingFillsTheTableAndResetsTheIndices) {
    for (uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        zu_srand(seed);
        EXPECT_EQ(__zu_rand_table(0), seed);
        // Unsigned arithmetic wraps at 32 bits, so large seeds are well defined.
        EXPECT_EQ(__zu_rand_table(1), seed * 1103515145u + 12345u);
        EXPECT_EQ(__zu_rand_front(), 3);
        EXPECT_EQ(__zu_rand_rear(), 0);
        // The shift drops the lowest bit, which keeps results below 2^31.
        uint32_t expected = (__zu_rand_table(3) + __zu_rand_table(0)) >> 1;
        EXPECT_EQ(zu_rand(), expected);
    }
}

TEST(ZuRand, ThirtyOneDrawsComeBackToTheStartIndices) {
    zu_srand(99);
    for (int i = 0; i < 31; ++i) {
        uint32_t v = zu_rand();
        EXPECT_LT(v, 0x80000000u);
        // The indices stay 3 apart, counted modulo 31.
        EXPECT_EQ((__zu_rand_front() - __zu_rand_rear() + 31) % 31, 3);
    }
    EXPECT_EQ(__zu_rand_front(), 3);
    EXPECT_EQ(__zu_rand_rear(), 0);
}

TEST(ZuRand, IntRangeInEitherOrderAndOneDrawEach) {
    zu_srand(7);
    for (int i = 0; i < 200; ++i) {
        int v = zu_rand_int(5, 2);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 5);
    }
    zu_srand(7);
    zu_save_rand_seed();
    // A single-value range still uses up a draw. The replay below therefore needs one discarded
    // draw before it matches.
    EXPECT_EQ(zu_rand_int(7, 7), 7);
    uint32_t afterOne = zu_rand();
    zu_restore_rand_seed();
    zu_rand();
    EXPECT_EQ(zu_rand(), afterOne);
    // The full int range does not divide by zero.
    (void)zu_rand_int(INT32_MIN, INT32_MAX);
}

TEST(ZuRand, FloatsAreThousandthsInsideTheRange) {
    zu_srand(3);
    for (int i = 0; i < 200; ++i) {
        float v = zu_rand_float(0.5f, 0.2f);
        EXPECT_GE(v, 0.2f);
        EXPECT_LE(v, 0.5f);
        float thousandths = v * 1000.0f;
        EXPECT_NEAR(thousandths, std::round(thousandths), 1e-3);
    }
    // Equal bounds come back as given; rounding to thousandths would give 0.123.
    EXPECT_EQ(zu_rand_float(0.1234f, 0.1234f), 0.1234f);
}

TEST(ZuRand, RestoreReplaysTheSequenceFromTheSave) {
    zu_srand(2024);
    zu_rand();
    zu_save_rand_seed();
    uint32_t a = zu_rand(), b = zu_rand();
    // Goes round the table more than three times, so restoring the indices alone would not be
    // enough.
    for (int i = 0; i < 100; ++i) zu_rand();
    zu_restore_rand_seed();
    EXPECT_EQ(zu_rand(), a);
    EXPECT_EQ(zu_rand(), b);
}

TEST(ZuClock, SecondsFollowMicroseconds) {
    int64_t us = zu_now();
    double s = zu_now_sec();
    EXPECT_NEAR(s, double(us) / 1000000.0, 1.0);
    __zu_set_now_source([] { return int64_t(1500000); });
    EXPECT_EQ(zu_now(), 1500000);
    EXPECT_DOUBLE_EQ(zu_now_sec(), 1.5);
    // Null brings back the real clock, which later tests need because the source is global.
    __zu_set_now_source(nullptr);
    EXPECT_GT(zu_now(), us - 1);
}

}  // namespace

#pragma once
// The one process-wide pseudo-random generator (an additive lagged generator over 31 words,
// seeded through a linear congruential recurrence) and the wall-clock readers. Main thread
// only; nothing here fails.
#include <cstdint>
#include <functional>

// Microseconds since the epoch (seconds * 1000000 + microseconds) from the time-of-day clock.
int64_t zu_now();
// zu_now() / 1000000.0.
double zu_now_sec();
// Replaces the clock behind zu_now (tests step time by hand); an empty function restores it.
void __zu_set_now_source(std::function<int64_t()> source);

void zu_srand(uint32_t seed);
// Seeds from the low 31 bits of zu_now() or, once the run's seed is fixed (zu_rand_fix_seed,
// the program's --seed N), from that seed: the k-th call of the run (k = 0 at launch) seeds
// zu_fixed_seed(N, k), so that a whole run is reproducible.
void zu_srand_now();
// Fixes the seed of the run for zu_srand_now (until zu_rand_reset).
void zu_rand_fix_seed(uint64_t seed);
// The seed of the k-th seeding of a run with the fixed seed `seed`: a 31-bit mix of both, so
// that successive seedings lie as far apart as clock readings do.
uint32_t zu_fixed_seed(uint64_t seed, uint32_t k);
// One step: a value in 0 .. 2^31 - 1.
uint32_t zu_rand();
// A value in the closed range between a and b (either order); always exactly one draw.
int zu_rand_int(int a, int b);
// A value in the closed range between a and b (either order), in steps of 0.001.
float zu_rand_float(float a, float b);
// One save slot for the whole state; a second save overwrites the first.
void zu_save_rand_seed();
void zu_restore_rand_seed();

// The state, for tests and diagnostics: table entry i (0..30) and the two indices.
uint32_t __zu_rand_table(int i);
int __zu_rand_front();
int __zu_rand_rear();
struct zu_rand_state_type {
    uint32_t table[31];
    int front;
    int rear;
};
zu_rand_state_type zu_rand_state();
// Puts the generator, its save slot, the count of clock seedings and the fixed seed back to
// their state at process start (tests that need a fresh process use this).
void zu_rand_reset();

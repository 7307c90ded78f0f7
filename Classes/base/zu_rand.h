#pragma once
// The single process-wide random generator and the wall-clock readers.
// Every game and framework draw comes from this one sequence (main thread only, no locking).
// With a fixed seed on the command line (--seed N) every clock seeding is replaced by a
// seed derived from N, so that a whole run is reproducible; see zu_srand_now.
#include <cstdint>

// Microseconds since 1970 from the time-of-day clock.
int64_t zu_now();
// zu_now() in seconds.
double zu_now_sec();

// Seeds the generator: table[0] = seed, the other 30 words by a linear congruential recurrence.
void zu_srand(uint32_t seed);
// Seeds from the clock, or, when the program was given a fixed seed, from that seed:
// the k-th call of the process (k = 0 at launch) seeds zu_fixed_seed(seed, k).
void zu_srand_now();
// The seed used for the k-th seeding of a run with the fixed seed `seed`: a 31-bit mix of both,
// so that successive seedings lie as far apart as clock readings do.
uint32_t zu_fixed_seed(uint64_t seed, uint32_t k);

// One step of the generator: a value in 0 .. 2^31 - 1.
uint32_t zu_rand();
// An int in the closed range between a and b (either order); always exactly one draw.
int zu_rand_int(int a, int b);
// A float in the closed range between a and b in steps of 0.001; one draw.
float zu_rand_float(float a, float b);

// One save slot for the whole state; a second save overwrites the first.
void zu_save_rand_seed();
void zu_restore_rand_seed();

// The generator's state, for tests and diagnostics.
struct zu_rand_state_type {
    uint32_t table[31];
    int front;
    int rear;
};
zu_rand_state_type zu_rand_state();
// Puts the generator, its save slot and the count of clock seedings back to their state at
// process start (tests that need a fresh process use this).
void zu_rand_reset();

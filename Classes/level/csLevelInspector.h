#pragma once
// The level inspector behind `berrywick --levels FIRST-LAST [--seed N] [--json]`: runs the real
// generator and prints, for each level, its kind, sub-kind, colours, hard colours, move budget,
// goals and board shape (a 9 x 9 text picture, or JSON).
//
// It replays a first run that opens level after level: the generator is seeded once as at
// launch (zu_fixed_seed(seed, 0), or the clock when no seed is given; the seed is printed), a
// fresh boss table is drawn as a new player record does, then levels 1, 2, ... are generated
// one after the other from the same sequence. The board build's re-seeding is left out: right
// after a seeding the generator's low bits follow the seed's low bits, so generating each level
// straight after one would show only a few kinds. Levels are always generated from level 1 on,
// so a level's description does not depend on FIRST.
// It restarts the process-wide generator state (random sequence, permutations, last kind):
// run it in a process of its own, not inside a running game.
#include <cstdint>
#include <cstdio>

// Returns 0, or 2 after a message on stderr when the range is not within 1..200.
int csLevelInspector(int first, int last, bool hasSeed, uint64_t seed, bool json, FILE* out);

#pragma once
// What a simulator run plays, in its fixed order: for each level of the range, each kind asked
// for, each sub-kind asked for (or one drawn by the generator) and each seed number, one
// attempt. Combinations the generator cannot make (a colour-collect first level, a sub-kind
// outside its kind's range at that level) are left out. A shard is one contiguous slice of that
// order, so the attempts files of shards 1..N concatenated are the whole run's file.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/csSimTypes.h"

struct csSimPlanOptions {
    int first = 1, last = 200;          // levels, 1-based, inclusive
    std::vector<int> kinds;             // 0..4; empty: all five
    std::vector<int> subKinds;          // 0..14; empty: drawn by the generator
    int seeds = 1;                      // seed numbers 1..seeds
    uint64_t baseSeed = 1;
    int shard = 1, shards = 1;          // 1-based slice of the order
};

// The tasks of the whole run (not sliced).
std::vector<csSimTask> csSimPlanAll(const csSimPlanOptions& o);
// Slice `shard` (1..shards) of `count` tasks: [begin, end).
void csSimShardRange(int64_t count, int shard, int shards, int64_t& begin, int64_t& end);
// The tasks of this run: the shard's slice of the whole order.
std::vector<csSimTask> csSimPlan(const csSimPlanOptions& o);

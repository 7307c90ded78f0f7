/*
 * Expands the run options into one flat, numbered list of tasks and cuts a shard's slice out of
 * it. csSimPlan builds the whole list before slicing, so a task has the same index and seed
 * whichever shard plays it.
 */
#include "sim/csSimPlan.h"

#include "level/csGD.h"
#include "sim/csSimWorld.h"

namespace {

// One sub-kind the generator accepts is enough to keep the kind at this level.
bool kindPossible(int kind, unsigned L) {
    for (unsigned s = 0; s <= 15; ++s)
        if (csGD::canGenerate(static_cast<unsigned>(kind), s, L)) return true;
    return false;
}

}  // namespace

std::vector<csSimTask> csSimPlanAll(const csSimPlanOptions& o) {
    std::vector<int> kinds = o.kinds;
    if (kinds.empty()) kinds = {0, 1, 2, 3, 4};
    std::vector<csSimTask> out;
    int64_t index = 0;
    for (int level = o.first; level <= o.last; ++level) {
        // The generator counts levels from 0, the options from 1.
        const unsigned L = static_cast<unsigned>(level - 1);
        for (int kind : kinds) {
            if (!kindPossible(kind, L)) continue;
            std::vector<int> subs;
            if (o.subKinds.empty()) {
                subs.push_back(-1);
            } else {
                for (int s : o.subKinds)
                    if (csGD::canGenerate(static_cast<unsigned>(kind), static_cast<unsigned>(s), L)) subs.push_back(s);
            }
            for (int s : subs) {
                for (int n = 1; n <= o.seeds; ++n) {
                    csSimTask t;
                    // Numbered only once a combination is accepted, so skipped ones leave no gaps.
                    t.index = index++;
                    t.level = level;
                    t.kind = kind;
                    t.subKind = s;
                    t.seedNumber = n;
                    t.seed = csSimAttemptSeed(o.baseSeed, level, kind, s, n);
                    out.push_back(t);
                }
            }
        }
    }
    return out;
}

void csSimShardRange(int64_t count, int shard, int shards, int64_t& begin, int64_t& end) {
    if (shards < 1) shards = 1;
    if (shard < 1) shard = 1;
    if (shard > shards) shard = shards;
    // Multiplying before dividing makes each slice begin where the previous one ends: 10 tasks in
    // 3 shards give [0,3), [3,6) and [6,10).
    begin = count * (shard - 1) / shards;
    end = count * shard / shards;
}

std::vector<csSimTask> csSimPlan(const csSimPlanOptions& o) {
    std::vector<csSimTask> all = csSimPlanAll(o);
    int64_t b = 0, e = 0;
    csSimShardRange(static_cast<int64_t>(all.size()), o.shard, o.shards, b, e);
    return std::vector<csSimTask>(all.begin() + b, all.begin() + e);
}

#pragma once
// What a run's attempts add up to, as DIR/summary.json writes it: the totals and how the
// attempts ended, then by kind, by bot and by (level, kind): attempts, wins, pass rate, the
// moves winning attempts used (median and mean), the budget, stars; and the ten hardest and
// easiest (level, kind) cells. Only the attempts go in, so the same attempts give the same
// summary, whichever machine or number of jobs played them.
#include <string>
#include <utility>
#include <vector>

#include "sim/csSimTypes.h"

struct csSimTally {
    int attempts = 0;
    int won = 0;
    int stars = 0;              // summed over won attempts
    long movesUsedWon = 0;      // summed over won attempts
    long budget = 0;            // summed over all attempts
    std::vector<int> wonMoves;  // moves used by each won attempt

    void add(const csSimResult& r);
    double passRate() const { return attempts ? static_cast<double>(won) / attempts : 0.0; }
    double medianWonMoves() const;  // 0 without a win
};

struct csSimSummary {
    csSimTally all;
    int ends[7] = {};           // by csSimEnd
    csSimTally byKind[5];
    csSimTally byBot[4];
    struct cell {
        int level = 0, kind = 0;
        csSimTally t;
    };
    std::vector<cell> byLevel;  // in (level, kind) order, only cells with attempts

    static csSimSummary of(const std::vector<csSimResult>& results);
    // The JSON text of summary.json; `about` (what was run: range, kinds, bot...) comes first as
    // the "run" object, in the order given.
    std::string json(const std::vector<std::pair<std::string, std::string>>& about) const;
};

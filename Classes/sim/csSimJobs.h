#pragma once
// Plays a list of attempts on J job processes and hands the results back in the list's order.
//
// Each job is a process of its own (the engine's singletons stay single): it starts the game
// once (csSimWorld::setUp) and then plays the attempts the parent sends it, each in a forked
// copy of itself, so an attempt's result does not depend on the job or on what it played
// before. Results stream back over pipes; the parent keeps them in the fixed order and passes
// each one on as soon as every earlier one is in (onResult), so the output is the same for any
// J. An attempt whose copy dies or runs past the time limit gets a "crashed" or "timeout"
// result. A job that dies (killed from outside) is reported through onReport; its attempt is
// played again by a new job, and an attempt that loses two jobs is given up ("lost").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/csSimTypes.h"
#include "sim/csSimWorld.h"

struct csSimJobsOptions {
    int jobs = 1;
    double attemptSeconds = 900;  // wall-clock limit of one attempt
    csSimWorldOptions world;
};

struct csSimJobsOutcome {
    bool ok = false;            // every job started; false with `error`
    std::string error;
    int jobsStarted = 0;
    int jobsKilled = 0;
    int64_t settledMoves = 0;   // summed over the attempts
    double wallSeconds = 0;
    double cpuSeconds = 0;      // of the jobs and the attempts' copies
};

class csSimJobs {
public:
    // Called in order of the tasks, once each.
    using ResultFn = std::function<void(const csSimResult&)>;
    // Called often (at most a few times a second): results in, tasks in all.
    using ProgressFn = std::function<void(int64_t done, int64_t total)>;
    using ReportFn = std::function<void(const std::string&)>;

    static csSimJobsOutcome run(const std::vector<csSimTask>& tasks, const csSimJobsOptions& options,
                                const csSimAppFactory& makeApp, const ResultFn& onResult, const ProgressFn& onProgress,
                                const ReportFn& onReport);
};

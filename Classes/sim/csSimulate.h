#pragma once
// The balance simulator's command:
//
//   berrywick --simulate FIRST-LAST [--kinds K,...] [--subkinds S,...|all] [--seeds N]
//             [--seed BASE] [--bot random|greedy|goal|lookahead] [--jobs J] [--shard I/N]
//             [--out DIR] [--real-time] [--free-moves] [--history shipped|formula] [--draw]
//             [--quiet] [--assets DIR]
//
// plays every level of the range through the real game screen, N seeds of each kind asked for
// (all five by default; kinds by number 0..4 or name), and writes DIR/attempts.jsonl (one line
// per attempt, in the run's fixed order), DIR/summary.json (what the attempts add up to) and
// DIR/run.json (how the run went: jobs, wall time, rates). The same command writes the same
// attempts and summary whatever J is. Exit status: 0 done, 1 some attempt has no result (a job
// was killed twice on it) or an output could not be written, 2 a bad command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/csSimPlan.h"
#include "sim/csSimWorld.h"

struct csSimOptions {
    csSimPlanOptions plan;
    csSimWorldOptions world;
    int jobs = 0;            // 0: one per core
    std::string out = "runs/simulate";
    bool quiet = false;      // no progress bar
    std::string commandLine; // as given, for run.json
};

class csSimulate {
public:
    static bool wanted(int argc, const char* const argv[]);
    static bool parse(int argc, const char* const argv[], csSimOptions& out, std::string& error);
    static const char* usage();
    static int main(int argc, const char* const argv[], const csSimAppFactory& makeApp, FILE* err);
};

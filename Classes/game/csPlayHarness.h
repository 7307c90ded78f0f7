#pragma once
// Plays a whole level headless, as a player meets it: the pre-level panel opens, its play button
// is tapped, and a bot makes moves in the real game screen (through the same touch steps a
// script uses) until the level ends; then the outcome is printed.
//
//   berrywick --play LEVEL [--seed N] [--bot random|greedy] [--json] [--record FILE]
//             [--render null|offscreen] [--assets DIR]
//
// LEVEL is 1..200. The bot follows a tutorial's hand when one runs. --record writes the run as
// a headless script (waits, taps and drags) that replays the same game under the same seed.
// The player record and move history are kept in memory only. Exit status: 0 the level ended,
// 1 it did not end within the frame limit, 2 bad arguments or set-up failure.
//
// Also `--level N` (1..200) for the normal program: opens the pre-level panel of level N first.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/csBoardHarness.h"

struct csPlayOptions {
    int level = 1;
    bool hasSeed = false;
    uint64_t seed = 0;
    std::string bot = "greedy";
    bool json = false;
    std::string record;
    std::string render = "null";
    std::string assetsDir;
};

// What a played level came to.
struct csPlayOutcome {
    int level = 0;          // 1..200
    unsigned kind = 0;
    bool won = false;
    unsigned movesUsed = 0;
    unsigned moves = 0;
    unsigned stars = 0;
    unsigned score = 0;
    unsigned gold = 0;
    unsigned goalsLeft = 0;
    unsigned bossLeft = 0;
    int frames = 0;
    int mode = -1;          // the result panel's mode
};

class csPlayHarness {
public:
    static constexpr int frameLimit = 60 * 60 * 20;  // 20 minutes of play

    // True when the arguments ask for --play.
    static bool wanted(int argc, const char* const argv[]);
    static bool parse(int argc, const char* const argv[], csPlayOptions& out, std::string& error);
    static int main(int argc, const char* const argv[], const csAppFactory& makeApp, FILE* out, FILE* err);
    static int run(const csPlayOptions& options, const csAppFactory& makeApp, csPlayOutcome& outcome, FILE* err);
    static std::string json(const csPlayOutcome& o);
    static const char* usage();

    // Takes `--level N` out of the arguments (the rest go on to the normal command line). Returns
    // false with `error` for a bad N; `level` is 0 when the option is absent, else 1..200.
    static bool takeLevel(int argc, const char* const argv[], std::vector<std::string>& rest, int& level,
                          std::string& error);
    // Makes the first screen open the pre-level panel of `level` (1..200).
    static void prepareLevelStart(int level);
};

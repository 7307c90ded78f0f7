#pragma once
// The board harness: plays one level's board with a bot, headless and as fast as the CPU
// allows, for people, tests and the balance simulator. The program reads the command line
// (`--board LEVEL [--moves K] [--bot random|greedy] [--json] [--shot FILE.png]` and the
// engine's `--seed`, `--render`, `--tree`) and runs the application; this plays it.
//
// Each of K moves is a legal swap picked by the bot (random: uniform; greedy: the one clearing
// most, ties broken by the seed), performed as a drag through the touch dispatcher; then frames
// are stepped until the board has settled, and the board and its counters are printed (text,
// or one JSON object per line).
#include <cstdio>
#include <string>

namespace engine {
class Application;
struct LaunchOptions;
}

struct csBoardHarnessOptions {
    int moves = 10;
    std::string bot = "greedy";  // random | greedy
    bool json = false;
    std::string shot;  // the screen after the last move (needs the offscreen renderer)
};

class csBoardHarness {
public:
    // Before the application launches: its first screen (csBoard::__scene1) will open `level`
    // (1..200), and the run keeps nothing (the store is a memory one: the player's record and
    // move history stay untouched). For the window as for the bot.
    static void prepare(int level);
    // Launches `app` (whose first screen is the board) on a headless driver made from `engine`
    // and plays. Writes the moves to `out`, errors to `err`. Exit status: 0 done, 1 the board
    // did not settle, 2 set-up failure or an output file that cannot be written. The caller
    // ends the run (engine::shutdown) afterwards.
    static int play(engine::Application& app, const engine::LaunchOptions& engine,
                    const csBoardHarnessOptions& options, FILE* out, FILE* err);
};

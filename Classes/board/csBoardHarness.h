#pragma once
// The board harness: plays one level's board with a bot, headless and as fast as the CPU
// allows, or opens it in the window for a person to play with the mouse.
//
//   berrywick --board LEVEL [--seed N] [--moves K] [--bot random|greedy] [--json]
//             [--render null|offscreen] [--shot FILE.png] [--tree FILE.json] [--assets DIR]
//             [--headless]
//
// LEVEL is 1..200 as the map shows it. Any of --moves, --bot, --json, --shot, --tree, --render
// or --headless runs headless; --board LEVEL alone (with --seed, --assets) opens the window.
// Headless, each of K moves (default 10) is a legal swap picked by the bot (random: uniform;
// greedy: the one clearing most, ties broken by the seed), performed as a drag through the
// touch dispatcher, then frames are stepped until the board has settled; after each move the
// board and its counters are printed (text, or one JSON object per line with --json).
// Exit status: 0 done, 1 the board did not settle, 2 bad arguments or set-up failure.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
}
class ZuScene;

// Makes the program's application object around a first screen (the program's own launch
// sequence, so the harness starts the board exactly as the game starts its screens).
using csAppFactory = std::function<std::unique_ptr<engine::Application>(ZuScene* (*)())>;

struct csBoardHarnessOptions {
    int level = 1;             // 1..200
    bool hasSeed = false;
    uint64_t seed = 0;
    int moves = 10;
    std::string bot = "greedy";
    bool json = false;
    std::string render = "null";
    std::string shot;
    std::string tree;          // --tree FILE: the scene tree as JSON after the last move
    std::string assetsDir;
    bool headless = false;
};

class csBoardHarness {
public:
    // True when the argument list asks for the board harness (it holds --board).
    static bool wanted(int argc, const char* const argv[]);
    // Parses the harness's own arguments (argv[0] is the program). False with `error` on bad input.
    static bool parse(int argc, const char* const argv[], csBoardHarnessOptions& out, std::string& error);
    // The program entry for --board: parses, then plays. Writes the moves to `out`, errors to `err`.
    static int main(int argc, const char* const argv[], const csAppFactory& makeApp, FILE* out, FILE* err);
    static int runHeadless(const csBoardHarnessOptions& options, const csAppFactory& makeApp, FILE* out, FILE* err);
    static int runWindow(const csBoardHarnessOptions& options, const csAppFactory& makeApp, FILE* err);
    static const char* usage();
};

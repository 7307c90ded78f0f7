#pragma once
// The game's part of the command line: what the engine hands on after taking its own switches.
// A mode switch picks what the program does instead of opening the game (`--levels` prints
// generated levels, `--play` plays one level with a bot); setting switches change the game that
// opens (`--set KEY=VALUE`, `--level N`). New modes are one row of the switch table in
// GameOptions.cpp.
#include <string>
#include <utility>
#include <vector>

struct GameOptions {
    enum class Mode { Play, Levels, PlayLevel };
    Mode mode = Mode::Play;
    int levelsFirst = 0, levelsLast = 0;  // --levels FIRST-LAST: print generated levels and exit
    bool json = false;                    // --json: machine-readable output for --levels and --play
    // --set KEY=VALUE (repeatable): overrides a game setting of the settings file, in order.
    std::vector<std::pair<std::string, std::string>> settings;
    int startLevel = 0;                   // --level N (1..200): open the pre-level panel of N first
    int playLevel = 0;                    // --play LEVEL (1..200): play the level with a bot
    std::string bot = "greedy";           // --bot random|greedy
    std::string record;                   // --record FILE: the --play run as a headless script
    int budget = 0;                       // --budget N: levels start with N moves (0: their own)
    bool help = false;  // --help / -h

    // Parses the arguments the engine handed on. An unknown switch, a bad value, two modes or a
    // switch that belongs to another mode return false with `error` set; the program then
    // exits with status 2.
    static bool parse(const std::vector<std::string>& args, GameOptions& out, std::string& error);
    // The game's switches, one usage block (no program name).
    static std::string usage();
};

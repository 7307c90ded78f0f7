#pragma once
// The game's part of the command line: what the engine hands on after taking its own switches.
// A mode switch picks what the program does instead of opening the game (`--levels` prints
// generated levels, `--board` plays one level's board, `--play` plays one level through its
// panels with a bot); setting switches change the game that opens (`--set KEY=VALUE`,
// `--level N`, `--budget N`). New modes are one row of the switch table in GameOptions.cpp.
#include <string>
#include <utility>
#include <vector>

namespace engine {
struct LaunchOptions;
}

struct GameOptions {
    enum class Mode { Play, Levels, Board, PlayLevel, Soak };
    Mode mode = Mode::Play;
    int levelsFirst = 0, levelsLast = 0;  // --levels FIRST-LAST: print generated levels and exit
    bool json = false;  // --json: machine-readable output for --levels, --board and --play
    // --board LEVEL (1..200): that level's board on its own screen, in the window for a person
    // or, with any of the bot switches below (or the engine's --headless, --render offscreen,
    // --tree), played headless by a bot that prints the board after every move.
    int boardLevel = 0;
    int boardMoves = 10;            // --moves K
    std::string bot = "greedy";     // --bot random|greedy (--board and --play)
    std::string boardShot;          // --shot FILE.png: the screen after the last move
    bool boardBotSwitch = false;    // one of --moves, --bot, --json, --shot was given
    // --set KEY=VALUE (repeatable): overrides a game setting of the settings file, in order.
    std::vector<std::pair<std::string, std::string>> settings;
    bool mute = false;  // --mute: no sound this run (the player's sound switch is left as it is)
    int startLevel = 0;   // --level N (1..200): open the pre-level panel of N first
    int playLevel = 0;    // --play LEVEL (1..200): the level played through its panels by a bot
    int soakSeconds = 0;  // --soak SECONDS: levels played by a bot one after another, sampled
    std::string record;   // --record FILE: the --play run as a headless script
    bool fromMenu = false;  // --from-menu: --play reaches its level from the main menu through the map
    int budget = 0;       // --budget N: every level starts with N moves (0: its own budget)
    bool help = false;  // --help / -h

    // Parses the arguments the engine handed on. An unknown switch, a bad value, two modes or a
    // switch that belongs to another mode return false with `error` set; the program then
    // exits with status 2.
    static bool parse(const std::vector<std::string>& args, GameOptions& out, std::string& error);
    // What the game's switches ask of the engine's: false with `error` when they disagree
    // (--shot needs the engine to draw, --render offscreen).
    bool agreesWith(const engine::LaunchOptions& engine, std::string& error) const;
    // --board: whether the board is played headless by the bot rather than in the window.
    bool boardHeadless(const engine::LaunchOptions& engine) const;
    // The game's switches, one usage block (no program name).
    static std::string usage();
};

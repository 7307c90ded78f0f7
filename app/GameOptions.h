#pragma once
// The game's part of the command line: what the engine hands on after taking its own switches.
// A mode switch picks what the program does instead of opening the game (`--levels` prints
// generated levels); setting switches change the game that opens (`--set KEY=VALUE`). New
// modes are one row of the switch table in GameOptions.cpp.
#include <string>
#include <utility>
#include <vector>

struct GameOptions {
    enum class Mode { Play, Levels };
    Mode mode = Mode::Play;
    int levelsFirst = 0, levelsLast = 0;  // --levels FIRST-LAST: print generated levels and exit
    bool json = false;                    // --json: machine-readable output for --levels
    // --set KEY=VALUE (repeatable): overrides a game setting of the settings file, in order.
    std::vector<std::pair<std::string, std::string>> settings;
    bool mute = false;  // --mute: no sound this run (the player's sound switch is left as it is)
    bool help = false;  // --help / -h

    // Parses the arguments the engine handed on. An unknown switch, a bad value, two modes or a
    // switch that belongs to another mode return false with `error` set; the program then
    // exits with status 2.
    static bool parse(const std::vector<std::string>& args, GameOptions& out, std::string& error);
    // The game's switches, one usage block (no program name).
    static std::string usage();
};

// The program entry: `berrywick` opens the game in a window; `berrywick --headless` runs the
// same loop without one. The engine takes its switches first (LaunchOptions); the game reads
// what is left (GameOptions).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GameOptions.h"
#include "GameRun.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/StopSignals.h"
#include "level/csLevelInspector.h"
#include "sim/csSimulate.h"

namespace {
void printUsage(FILE* out) {
    std::fprintf(out, "usage: berrywick [switches]\n%s%s", engine::LaunchOptions::usage(), GameOptions::usage().c_str());
}
}  // namespace

int main(int argc, char** argv) {
    // The balance simulator reads its own command line (its --seed is a base for every attempt's
    // seeds) and runs its own processes.
    if (csSimulate::wanted(argc, argv)) {
        return csSimulate::main(
            argc, argv, [](ZuScene* (*first)()) { return std::unique_ptr<engine::Application>(new AppDelegate(first)); },
            stderr);
    }
    engine::LaunchOptions options;
    std::vector<std::string> rest;
    std::string error;
    GameOptions game;
    if (!engine::LaunchOptions::parse(argc, argv, options, rest, error) || !GameOptions::parse(rest, game, error) ||
        !game.agreesWith(options, error)) {
        std::fprintf(stderr, "berrywick: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (game.help) {
        printUsage(stdout);
        return 0;
    }
    int code = 0;
    switch (game.mode) {
        case GameOptions::Mode::Levels:
            return csLevelInspector(game.levelsFirst, game.levelsLast, options.hasSeed, options.seed, game.json, stdout);
        case GameOptions::Mode::Soak:
            code = runSoak(options, game, stdout, stderr);
            engine::StopSignals::endProcessIfCaught();
            return code;
        case GameOptions::Mode::PlayLevel:
        case GameOptions::Mode::Play:
        case GameOptions::Mode::Board: break;
    }
    code = game.mode == GameOptions::Mode::PlayLevel ? runPlayLevel(options, game, stdout, stderr)
                                                         : runBerrywick(options, game);
    // A run stopped by SIGTERM or SIGINT has saved by now; it ends as that signal would have.
    engine::StopSignals::endProcessIfCaught();
    return code;
}

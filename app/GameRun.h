#pragma once
// One whole run of the game, as the program makes it: the folders, the run's seed and settings,
// the application object on the chosen window back end (window or headless), and then the
// shutdown in its stated order (the framework's exit hooks save the player record and the move
// history; then audio, HTTP, director, store, caches, files). Returns the exit code of the back
// end. A second run in the same process starts as clean as the first.
//
// With --board the first screen is that level's board, and the store keeps nothing; played
// headless by the bot (GameOptions::boardHeadless) the moves go to `out` and errors to `err`.
#include <cstdio>

#include "GameOptions.h"
#include "engine/platform/LaunchOptions.h"

// With --level N the first screen is the map's, opening the pre-level panel of level N.
int runBerrywick(const engine::LaunchOptions& options, const GameOptions& game, FILE* out = stdout,
                 FILE* err = stderr);

struct csPlayOptions;
struct csPlayOutcome;

// One level played by a bot as --play plays it (the folders, seed and settings of `options`;
// the store in memory without --data-dir), ended as every run ends. The exit code as below.
int playOneLevel(const engine::LaunchOptions& options, const GameOptions& game, const csPlayOptions& play,
                 csPlayOutcome& outcome, FILE* err);

// --play LEVEL: the level played headless by a bot through its pre-level panel and the game
// screen until it ends; the outcome goes to `out` (a line, or one JSON object with --json).
// Without --data-dir the player record and move history live in memory only and start fresh;
// with it they are the store in that folder, saved at the end as any run saves them. 0 the level
// ended, 1 it did not end in time, 2 it could not start or the script could not be written.
int runPlayLevel(const engine::LaunchOptions& options, const GameOptions& game, FILE* out, FILE* err);

// --soak SECONDS: level after level played headless by a bot in one run of the game (the real
// map between them) for SECONDS of wall time; the samples of resident memory, live engine
// objects and open files go to `out` as a table, with the verdict. 0 flat, 1 something grew or a
// level did not end, 2 it could not start.
int runSoak(const engine::LaunchOptions& options, const GameOptions& game, FILE* out, FILE* err);

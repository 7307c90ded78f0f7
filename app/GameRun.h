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

int runBerrywick(const engine::LaunchOptions& options, const GameOptions& game, FILE* out = stdout,
                 FILE* err = stderr);

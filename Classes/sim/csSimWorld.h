#pragma once
// One process's game for the balance simulator: the engine and the game started once, headless
// with the null renderer, silent audio and an in-memory store, every picture, font and particle
// template the game screen uses loaded, the player record made with its tutorials done. From
// that state each attempt is played in a forked copy of the process (play() changes everything
// it touches and is meant to run in a copy that then exits), so every attempt starts from the
// same state whichever process and whichever earlier attempts came before it.
//
// An attempt: the attempt's seed fixes every seeding; the level is generated with the task's
// kind (and sub-kind), the real game screen "csGame" is entered, and the bot makes its moves
// through the touch path whenever the board is at rest, until the result panel opens, the
// bot finds no move for a long while (stuck), or the frame limit passes.
//
// Time: collapsed (the default) steps the clock at each frame by what the longest running
// action still needs, so every running animation ends at its next step (idle waits of more than
// 2 s, such as the food's wiggle, do not set the step); the board's own frame counts are kept.
// Real time keeps 1/60 s frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sim/csSimBot.h"
#include "sim/csSimTypes.h"

namespace engine {
class Application;
class HeadlessDriver;
}  // namespace engine
class ZuScene;

// Makes the program's application object around a first screen (the program's own launch, so
// the simulator starts the game as the program does).
using csSimAppFactory = std::function<std::unique_ptr<engine::Application>(ZuScene* (*)())>;

struct csSimWorldOptions {
    std::string assetsDir;
    bool realTime = false;
    // The move budget is lifted to the history's ceiling: attempts end on their goals (or the
    // ceiling), so the moves winning takes are measured whatever the budget would have allowed.
    bool freeMoves = false;
    // The move history the attempts start from: the game's first run (the shipped file, or the
    // formula without one) or always the formula, for a measurement that must not depend on the
    // shipped file it is making.
    bool formulaHistory = false;
    // Draw every frame through the null renderer, as a headless run does. Drawing changes
    // nothing in play, and without it a frame costs a fraction.
    bool draw = false;
    csSimBotKind bot = csSimBotKind::greedy;
    csSimLookahead lookahead;
    int frameLimit = 60 * 60 * 30;   // 30 minutes of play
    int stuckFrames = 60 * 20;       // at rest with no move the bot can make, this long
};

class csSimWorld : public csSimPlayer {
public:
    static constexpr int freeMoveBudget = 250;

    csSimWorld();
    ~csSimWorld() override;

    // Starts the engine and the game in this process. False with `error` when it cannot.
    bool setUp(const csSimAppFactory& makeApp, const csSimWorldOptions& options, std::string& error);
    // Plays one attempt here (see above). Leaves the process changed: call it in a copy.
    csSimResult play(const csSimTask& task);

    // csSimPlayer.
    bool apply(const csSimMove& m) override;
    bool toRest(int frames) override;
    csGame* game() override;

    // One frame (collapsed or real time).
    void step();
    int frames() const { return frames_; }
    // Whether the bot may move now: the board is at rest, touch is on, no tutorial or end runs.
    bool ready() const;
    // The settled moves made so far in this process (moves the game accepted and let come to rest).
    int64_t settledMoves() const { return settledMoves_; }

private:
    void enterLevel(const csSimTask& task);
    csSimWorldOptions options_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    int frames_ = 0;
    int64_t clockMicros_ = 0;
    int64_t settledMoves_ = 0;
    int propsUsed_ = 0;
    int refused_ = 0;
};

// The seed of task (level, kind, sub-kind, seed number) in a run with base seed `base`.
uint32_t csSimAttemptSeed(uint64_t base, int level, int kind, int subKind, int seedNumber);

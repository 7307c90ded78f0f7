#pragma once
// What the balance simulator plays and what it learns: one task is one attempt on one level of
// one kind (and sub-kind) under one seed; one result is what that attempt came to. Both are
// plain data, so that a job process can hand a result to the parent as bytes.
#include <cstdint>
#include <string>

enum class csSimBotKind : uint8_t { random = 0, greedy = 1, goal = 2, lookahead = 3 };

// "random", "greedy", "goal", "lookahead".
const char* csSimBotName(csSimBotKind bot);
// False for any other name.
bool csSimBotFromName(const std::string& name, csSimBotKind& out);

// The level kinds by name, as the attempts file writes them.
const char* csSimKindName(unsigned kind);

struct csSimTask {
    int64_t index = 0;     // place in the whole run's fixed order (0-based)
    int level = 1;         // 1..200, as the map shows it
    int kind = 0;          // 0..4
    int subKind = -1;      // 0..14, or -1: drawn by the generator
    uint32_t seed = 0;     // the attempt's fixed seed (every seeding of the attempt derives from it)
    int seedNumber = 1;    // 1..N: which of the level's seeds this is
};

// How an attempt ended.
enum class csSimEnd : uint8_t {
    goals = 0,      // the goals were met: the level was passed
    moves = 1,      // the moves ran out
    stuck = 2,      // the board showed no move the bot could make and did not reshuffle
    frames = 3,     // the frame limit passed before the level ended
    crashed = 4,    // the attempt's process died (see signal)
    timeout = 5,    // the attempt's process ran past the wall-clock limit and was stopped
    lost = 6,       // the job playing it was killed twice; no result
};
const char* csSimEndName(csSimEnd end);

struct csSimResult {
    int64_t index = 0;
    int level = 0;
    int kind = 0;
    int subKind = 0;
    uint32_t seed = 0;
    int seedNumber = 0;
    csSimBotKind bot = csSimBotKind::greedy;
    csSimEnd end = csSimEnd::moves;
    bool won = false;
    int movesUsed = 0;
    int moves = 0;           // the move budget the game gave the attempt (after adapting it)
    int stars = 0;
    int score = 0;
    int goalsLeft = 0;       // goal count still missing (boss: lives left)
    int bossLeft = 0;        // boss lives left (boss levels only)
    int frames = 0;
    int reshuffles = 0;
    int propsUsed = 0;       // props and goal-icon pieces the bot used
    int assists = 0;         // the board engine's weighted count of props and reshuffles
    int effectiveMoves = 0;  // moves as the move history counts them (moves plus assists)
    int refused = 0;         // bot moves the game refused (a sound bot makes none)
    int signal = 0;          // crashed: the signal that ended the attempt's process
    int colours = 0;         // colours in play
    int cells = 0;           // board cells
    int goal = 0;            // the goal count at the start (boss: its lives)
    // Where the goal still stood when the attempt ended, one flag per cell x + 9y: the mire not
    // broken, the food of a goal not yet met still on the board (other kinds: none). Where on
    // the board levels are lost is what a designer moves the obstacles by.
    uint8_t leftCells[81] = {};
};

// The attempt as one line of JSON (no newline), fields in a fixed order.
std::string csSimResultJson(const csSimResult& r);

#pragma once
// The simulator's bots. A bot is shown every move the board at rest allows (csSimMoves) and
// picks one; bots of rising strength share that one small interface:
//   random    any move the board accepts;
//   greedy    the move that clears the most pieces at once;
//   goal      the move that does the most for the level's goals (goal colours, food over the
//             cleared cells, mire under them, the boss's colours), pieces cleared breaking ties;
//   lookahead tries the goal bot's best few moves each in a copy of the whole game (a forked
//             process), plays a few more moves on in each copy, and keeps the move whose copy
//             came nearest the goal.
// Ties are broken by the bot's own generator, seeded from the attempt, so an attempt replays.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/h_pos.h"
#include "board/csBoardState.h"
#include "sim/csSimTypes.h"

class csGame;

// One move on a board at rest: a swap of two cells (a drag from a to b), or a tap on a goal-icon
// piece that acts by itself (a == b).
struct csSimMove {
    enum Kind : uint8_t { swap = 0, tap = 1 };
    Kind kind = swap;
    h_pos a, b;
    cell_set cells;  // the cells the move clears at once (for goal-icon pieces, the cells they hit)
    bool icon = false;  // a goal-icon piece acts (no move is counted)
};

// Every move the board allows now: each swap the touch rules allow that the board accepts (it
// forms a line, or a colour goal-icon piece meets a fruit), and each tap goal-icon piece.
void csSimMoves(csGame& g, std::vector<csSimMove>& out);

// How much a move does for the level's goals (higher is better; 0 for nothing).
double csSimGoalValue(csGame& g, const csSimMove& m);

// What the lookahead bot needs of the world it plays in: making a move and letting the board
// come to rest, in the process it is called in.
class csSimPlayer {
public:
    virtual ~csSimPlayer() = default;
    // Makes the move through the touch path; false when the game refused it.
    virtual bool apply(const csSimMove& m) = 0;
    // Steps frames until the board is at rest for the next move or the level is over; false
    // when `frames` frames passed first.
    virtual bool toRest(int frames) = 0;
    virtual csGame* game() = 0;
};

class csSimBot {
public:
    explicit csSimBot(uint64_t seed) : pick_(seed) {}
    virtual ~csSimBot() = default;
    // Picks one of `moves` (never empty) for the board at rest; returns its index.
    virtual size_t choose(csGame& g, const std::vector<csSimMove>& moves) = 0;

protected:
    // Uniform among the indexes whose score equals the best one.
    size_t bestOf(const std::vector<double>& scores);
    std::mt19937_64 pick_;
};

struct csSimLookahead {
    int candidates = 6;  // the goal bot's best moves tried
    int depth = 2;       // moves played on after each candidate, by the goal bot
    int restFrames = 3600;
};

// A bot of the kind asked for. `player` is used by the lookahead bot only (it must outlive the
// bot); `seed` fixes the tie breaks and the lookahead's imagined refills.
std::unique_ptr<csSimBot> csSimMakeBot(csSimBotKind kind, uint64_t seed, csSimPlayer* player,
                                       const csSimLookahead& lookahead = csSimLookahead());

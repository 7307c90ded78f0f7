#pragma once
// The board's process-wide state: what persists between calls and between levels of one
// process (rotating search indices and their result sets, the anti-repeat and food-pending
// state of new pieces). Kept in one place so that a new game in the same process (a second
// simulated game, a test) can start from a clean slate with csBoardState::reset().
#include "base/h_cells.h"
#include "base/h_pos.h"

using cell_set = h_cells;

struct csBoardState {
    // game_fgood(): the rotating start cell and the set it returns.
    int fgoodIndex = 0;
    cell_set fgoodSet;
    // game_NewLt(): its own rotating cell index and search set.
    int newLtIndex = 0;
    cell_set newLtSet;
    // newCandy(): food waiting for a column, the release column spread, the anti-repeat record.
    bool foodPending = false;
    int spread = 0;
    int lastType = 0;
    int lastFlag = 0;
    int repeatCount = 0;

    static csBoardState& share();
    // Back to the state at process start, including the shared permutations' order.
    static void reset();
};

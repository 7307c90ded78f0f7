#pragma once
// The board's cell table: 81 cells (index y * 9 + x) with their pieces and fall delays, one
// spare cell and two trailing words. Every position outside the board reads as an empty cell.
// The table does not own the pieces (they are child nodes of a board layer).
#include <cstdint>

#include "base/h_pos.h"

class csCandy;

struct gd_type {
    h_pos pos;
    csCandy* candy = nullptr;
    int delay = 0;  // gravity steps an empty cell still waits before it takes a piece

    // Delay of a cell emptied by a clear; the board engine's data base sets it.
    static int max_delay;
};

struct game_data {
    gd_type cells[81];
    gd_type spare;
    int32_t words[2] = {0, 0};

    game_data() = default;

    // The cell for 0 <= x, y <= 8; otherwise the spare cell with its piece cleared.
    gd_type& operator[](const h_pos& p) {
        if (static_cast<unsigned>(p.x) <= 8u && static_cast<unsigned>(p.y) <= 8u) return cells[p.y * 9 + p.x];
        spare.candy = nullptr;
        return spare;
    }
};

#pragma once
// Board geometry in design units: 9 x 9 cells of 80 x 80 around one process-wide board centre
// (cell (4, 4) is centred on it). Cell <-> point conversion and the 4-neighbour test.
#include "base/h_pos.h"
#include "engine/base/Geometry.h"

class POS {
public:
    static constexpr float cellSize = 80.0f;
    static constexpr float boardSize = 720.0f;

    // The board centre; the board engine sets it when it builds the board. Initially (0, 0).
    static engine::Vec2& shareOb();

    static float getFx(int x);
    static float getFy(int y);
    // Centre of a cell.
    static engine::Vec2 _ptp(const h_pos& p);
    // The cell under a point; may lie outside 0..8.
    static h_pos _ptp(const engine::Vec2& point);
    // True for 4-neighbours only (not the same cell, not diagonals).
    static bool is_near(const h_pos& a, const h_pos& b);
    // The four triangle-strip vertices of the thin bar on the border between 4-adjacent cells.
    static void setKVertices4Kuang(const h_pos& a, const h_pos& b, engine::Vec2* v);
};

#pragma once
// A byte per board cell (index x + 9 y) plus one spare byte: the board shape and mire maps.
// Reads outside the board see the spare byte and writes outside land in it.
#include <cstdint>
#include <cstring>

#include "base/h_pos.h"

struct bBack_type {
    static constexpr int cells = 81;
    uint8_t b[cells + 1];

    // All 82 bytes 1.
    bBack_type() { std::memset(b, 1, sizeof b); }
    // The 81 cells 1, the spare 0.
    void clear() {
        std::memset(b, 1, cells);
        b[cells] = 0;
    }

    static constexpr bool inside(const h_pos& p) { return p.x >= 0 && p.x <= 8 && p.y >= 0 && p.y <= 8; }
    uint8_t& operator[](const h_pos& p) { return inside(p) ? b[p.x + 9 * p.y] : b[cells]; }
    const uint8_t& operator[](const h_pos& p) const { return inside(p) ? b[p.x + 9 * p.y] : b[cells]; }
};

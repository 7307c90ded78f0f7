// Board shape and first-fill cell order of a generated level.
#include <set>

#include "base/zu_rand.h"
#include "level/csGD.h"

namespace {

// One pattern per sub-kind 1..13; row r is board row y = r (bottom first), character k is
// column x = k (x = 8 - k when mirrored). "+" keeps the cell, anything else removes it.
constexpr char kTemplates[13][9][10] = {
    {"__+++++__", "_+++++++_", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "+++++++++"},
    {"__+++++__", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "_+++++++_", "_+_+++_+_"},
    {"__++++___", "_++++++__", "_+++++++_", "+++++++++", "+++++++++", "+++++++++", "+++++++++", "_+++++++_", "__+++++__"},
    {"+++++++++", "+++++++++", "++++-++++", "++++-++++", "++++-++++", "++++-++++", "+++++++++", "+++++++++", "+++++++++"},
    {"+++++++++", "+++++++++", "+++---+++", "+++++++++", "+++++++++", "+++++++++", "+++---+++", "+++++++++", "+++++++++"},
    {"+++++++--", "+++++++++", "++--+++++", "+++++++++", "+++++++++", "+++++++++", "+++++--++", "+++++++++", "--+++++++"},
    {"-++++++++", "-++++++++", "+++++-+++", "+++++-+++", "+++++++++", "+++-+++++", "+++-+++++", "++++++++-", "++++++++-"},
    {"++++++++-", "++++++++-", "++++++++-", "-++++++++", "-++++++++", "-++++++++", "++++++++-", "++++++++-", "++++++++-"},
    {"+++++++++", "+++-+++++", "+++-+++++", "++++++-++", "+++++++++", "++-++++++", "+++++-+++", "+++++-+++", "+++++++++"},
    {"++++-++++", "-++++++++", "++++++-++", "++-++++++", "++++++++-", "-+++-++++", "+++++-+++", "+++++++++", "+++++++-+"},
    {"+++++++++", "-+++++-++", "-+++++-++", "++++++-++", "+++++++++", "++-++++++", "++-+++++-", "++-+++++-", "+++++++++"},
    {"+++-+-+++", "++++-++++", "++-+++-++", "+++++++++", "+++-+-+++", "++-+-+-++", "++-+++-++", "+-+++++-+", "+-+++++-+"},
    {"-+++-+++-", "+-+-+-+-+", "++++-++++", "+-+-+-+-+", "-+++-+++-", "+-+-+-+-+", "++++-++++", "+-+-+-+-+", "-+++-+++-"},
};

void removeCell(bBack_type& board, int x, int y) { board[h_pos(x, y)] = 0; }

}  // namespace

// Each branch only removes cells from the board that clear() leaves. The sub-kind picks scattered
// holes (0), a shrinking rectangle (14) or a template (1..13); lone cells then go, and what
// remains is put into the fill order. It must run after setCt(), because sub-kind 13 overrides the
// colours and their count.
void csGD::makeBack() {
    const unsigned L = level;
    const unsigned s = subKind;
    const bool holesKinds = kind == kindClear || kind == kindCollect || kind == kindBoss;
    board.clear();

    if (s == 0) {
        if (L > 5) {
            const unsigned n = holesKinds ? L / 29 + 2 : L / 37 + 3;
            std::set<int> holes;
            // The set merges repeated draws, so n is an upper limit: level 199 gives at most 8
            // holes. A cell number splits into x = c / 9 and y = c % 9.
            for (unsigned i = 0; i < n; ++i) holes.insert(static_cast<int>(zu_rand() % 81u));
            for (int c : holes) removeCell(board, c / 9, c % 9);
        }
    } else if (s == 14) {
        // The top and bottom rows always go, and higher levels trim further. Above level 150
        // columns 1..7 and rows 2..6 remain, 35 cells.
        for (int x = 0; x < 9; ++x) {
            removeCell(board, x, 0);
            removeCell(board, x, 8);
        }
        if (L > 75) {
            for (int y = 1; y <= 7; ++y) {
                removeCell(board, 0, y);
                removeCell(board, 8, y);
            }
        }
        if (L > 100) {
            for (int x = 1; x <= 7; ++x) removeCell(board, x, 1);
        }
        if (L > 150) {
            for (int x = 1; x <= 7; ++x) removeCell(board, x, 7);
        }
    } else if (s <= 13) {
        if (s == 13) {
            // Replaces the first three shuffled colours with 1, 2, 3, or with 5, 6, 7 above level
            // 99. Later entries may repeat them, but colourCount = 3 keeps those out of play.
            const int base = L > 99 ? 5 : 1;
            for (int i = 0; i < 3; ++i) colours[i] = base + i;
            colourCount = 3;
        } else if (holesKinds) {
            const unsigned thresholds[4] = {160, 120, 60, 10};
            // One extra hole for each threshold passed, so level 130 draws three. Two may
            // coincide, or fall where the template has a gap anyway.
            for (unsigned t : thresholds) {
                if (L > t) {
                    // Separate statements fix the order of the two draws, x before y, so the same
                    // generator state gives the same hole.
                    uint32_t a = zu_rand();
                    uint32_t b = zu_rand();
                    removeCell(board, static_cast<int>(a % 9u), static_cast<int>(b % 9u));
                }
            }
        }
        const bool mirrored = (zu_rand() & 32u) != 0;
        // Sub-kind 0 was handled above, so s - 1 lies in 0..12.
        const char(*pattern)[10] = kTemplates[s - 1];
        for (int y = 0; y < 9; ++y) {
            for (int k = 0; k < 9; ++k) {
                if (pattern[y][k] != '+') removeCell(board, mirrored ? 8 - k : k, y);
            }
        }
    }

    // A cell with no orthogonal neighbour cannot take part in a match (the checkerboard of
    // sub-kind 13 keeps them on purpose).
    if (s != 13) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                // Working in place is fine: a removed cell had no neighbours, so its removal
                // cannot isolate another. Positions off the board count as missing.
                if (exists(x, y) && !exists(x - 1, y) && !exists(x + 1, y) && !exists(x, y - 1) && !exists(x, y + 1)) {
                    removeCell(board, x, y);
                }
            }
        }
    }

    // First-fill order: all but the last eight cells at random, those eight bottom row first.
    std::set<h_pos, h_pos::less_pos> working;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (exists(x, y)) working.insert(h_pos(x, y));
        }
    }
    cellOrder.clear();
    // Draws that hit a gap or a cell already taken erase nothing and are repeated. Stopping at
    // eight avoids the long tail, where fewer than one draw in ten would hit. A board of eight
    // cells or fewer skips the loop.
    while (working.size() > 8) {
        const int c = static_cast<int>(zu_rand() % 81u);
        const h_pos p(c / 9, c % 9);
        if (working.erase(p)) cellOrder.push_back(p);
    }
    for (const h_pos& p : working) cellOrder.push_back(p);
}

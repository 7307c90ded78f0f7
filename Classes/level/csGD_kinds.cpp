// Kind-specific setups of a generated level: goal sizes, food types and exits, mire, boss.
// Goal sizes start from moves x clearRate, the pieces of one colour a player can expect to
// clear in the level.
#include <algorithm>
#include <cmath>

#include "base/h_permutation.h"
#include "base/zu_rand.h"
#include "level/csGD.h"

namespace {

// Indexed by mire shape number.
constexpr int kShapeSize[16] = {0, 4, 4, 4, 5, 5, 4, 5, 6, 6, 9, 8, 9, 9, 12, 13};
// Quadrant centres (x, y); every cell a shape can touch from them lies inside the grid.
constexpr int kQuadrant[4][2] = {{2, 2}, {2, 6}, {6, 2}, {6, 6}};
// Mire moves (low, high) by colour count - 4.
constexpr int kMireMoves[4][2] = {{12, 16}, {16, 50}, {20, 60}, {30, 70}};
// Tuning constants of the mire budget; only entries 6 and 7 are used.
constexpr float frist_sk[10] = {0.010764f, 1.076178f, 0.031627f, 0.744371f, 0.760489f,
                                1.895467f, 0.593454f, 1.549938f, 0.048173f, 0.739391f};

// Redraws until the table gives a shape of exactly this size. The size must be one the table
// holds: 0, 4, 5, 6, 8, 9, 12 or 13. With 7, 10 or 11 the loop would not end.
int pickShapeOfSize(int size) {
    int n;
    do {
        n = static_cast<int>(zu_rand() & 15u);
    } while (kShapeSize[n] != size);
    return n;
}

// Same redraw as pickShapeOfSize, with both ends of the range included. The range has to cover at
// least one size of the table; 6 to 8 does although 7 itself is missing, and 10 to 11 would loop
// forever.
int pickShapeBetween(int lo, int hi) {
    int n;
    do {
        n = static_cast<int>(zu_rand() & 15u);
    } while (kShapeSize[n] < lo || kShapeSize[n] > hi);
    return n;
}

// 0 is the mark for mire, and type3_setMireByFlag counts the entries equal to 0. Stamping a cell
// twice changes nothing, so shapes may overlap.
void stampCell(bBack_type& mask, int x, int y) { mask[h_pos(x, y)] = 0; }

void stampDiagonals(bBack_type& m, int cx, int cy) {
    stampCell(m, cx - 1, cy - 1);
    stampCell(m, cx + 1, cy - 1);
    stampCell(m, cx - 1, cy + 1);
    stampCell(m, cx + 1, cy + 1);
}

void stampOrthogonals(bBack_type& m, int cx, int cy) {
    stampCell(m, cx - 1, cy);
    stampCell(m, cx + 1, cy);
    stampCell(m, cx, cy - 1);
    stampCell(m, cx, cy + 1);
}

void stampFarArms(bBack_type& m, int cx, int cy) {
    stampCell(m, cx - 2, cy);
    stampCell(m, cx + 2, cy);
    stampCell(m, cx, cy - 2);
    stampCell(m, cx, cy + 2);
}

void stampBlock(bBack_type& m, int cx, int cy) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) stampCell(m, cx + dx, cy + dy);
    }
}

// A horizontal pair (left and right) when the draw has bit 256 set, else a vertical pair.
void stampDrawnPair(bBack_type& m, int cx, int cy) {
    if (zu_rand() & 256u) {
        stampCell(m, cx - 1, cy);
        stampCell(m, cx + 1, cy);
    } else {
        stampCell(m, cx, cy + 1);
        stampCell(m, cx, cy - 1);
    }
}

// The number of cells stamped for a shape has to agree with kShapeSize, because type3_getFlag
// spends its budget by that table. Change the two together.
void stampShape(bBack_type& m, int shape, int cx, int cy) {
    switch (shape) {
        case 1: {  // a 2 x 2 square holding the centre, its corner drawn
            // The four draws give the four corners once each: 0 is (-1, +1), 1 is (-1, -1), 2 is
            // (+1, -1) and 3 is (+1, +1).
            const unsigned d = zu_rand() & 3u;
            const int dx = d <= 1 ? -1 : 1;
            const int dy = (d == 0 || d == 3) ? 1 : -1;
            stampCell(m, cx, cy);
            stampCell(m, cx + dx, cy);
            stampCell(m, cx, cy + dy);
            stampCell(m, cx + dx, cy + dy);
            break;
        }
        case 2: stampDiagonals(m, cx, cy); break;
        case 3: stampOrthogonals(m, cx, cy); break;
        case 4:
            stampDiagonals(m, cx, cy);
            stampCell(m, cx, cy);
            break;
        case 5:
            stampOrthogonals(m, cx, cy);
            stampCell(m, cx, cy);
            break;
        case 6:
        case 7:  // one diagonal pair and one orthogonal pair (7: and the centre)
            // The diagonal and the orthogonal pair come from separate draws, so the shape has four
            // forms. It stamps 2 + 2 = 4 cells, and 5 with the centre.
            if (zu_rand() & 256u) {
                stampCell(m, cx - 1, cy - 1);
                stampCell(m, cx + 1, cy + 1);
            } else {
                stampCell(m, cx + 1, cy - 1);
                stampCell(m, cx - 1, cy + 1);
            }
            stampDrawnPair(m, cx, cy);
            if (shape == 7) stampCell(m, cx, cy);
            break;
        case 8: {  // a 3 x 2 block holding the centre, its side drawn
            // Draws 0 and 1 lay the block along the centre's row, with the row at cy - 1 or cy + 1
            // beside it. Draws 2 and 3 stand it along the centre's column, with the column at cx -
            // 1 or cx + 1.
            const unsigned d = zu_rand() & 3u;
            for (int t = -1; t <= 1; ++t) {
                if (d <= 1) {
                    stampCell(m, cx + t, cy);
                    stampCell(m, cx + t, d == 0 ? cy - 1 : cy + 1);
                } else {
                    stampCell(m, cx, cy + t);
                    stampCell(m, d == 2 ? cx - 1 : cx + 1, cy + t);
                }
            }
            break;
        }
        case 9:
            stampDiagonals(m, cx, cy);
            stampDrawnPair(m, cx, cy);
            break;
        case 10:
        case 13: stampBlock(m, cx, cy); break;
        case 11:
        case 12:
            stampDiagonals(m, cx, cy);
            stampFarArms(m, cx, cy);
            if (shape == 12) stampCell(m, cx, cy);
            break;
        case 14:
        case 15:
            stampDiagonals(m, cx, cy);
            stampOrthogonals(m, cx, cy);
            stampFarArms(m, cx, cy);
            if (shape == 15) stampCell(m, cx, cy);
            break;
        default: break;
    }
}

}  // namespace

// moves, clearRate and the colours must be set before this runs, since the goals below are
// computed from them. The food and mire setups also replace moves with a new value.
void csGD::set2Tt() {
    setGoodType();
    switch (kind) {
        case kindClear: set2Tt0(); break;
        case kindCollect: set2Tt1(); break;
        case kindFood: set2Tt2(); break;
        case kindMire: set2Tt3(); break;
        default: set2Tt4(); break;
    }
}

void csGD::set2Tt0() {
    const float g = static_cast<float>(moves);
    float sum = 0;
    for (int i = 0; i < colourCount; ++i) sum += weight(colours[i]);
    // Moves x clearRate x the average weight of the colours in play, with the fraction dropped.
    // With 30 moves, a clearRate of 2 and an average weight of 1.1 the goal is 66. colourCount is
    // the divisor and must not be 0.
    goals[0][0] = static_cast<unsigned>(static_cast<int>(g * clearRate * sum / static_cast<float>(colourCount)));
}

void csGD::set2Tt1() {
    const unsigned L = level;
    const int N = colourCount;
    const float base = static_cast<float>(moves) * clearRate / static_cast<float>(N);
    // Up to half of the colours, rounded up, get a goal: 5 colours give k = 1..3 and 7 give 1..4.
    // The cap of 4 matches the four-entry arrays of the spread step below.
    const int half = (N + 1) / 2;
    int k = 1;
    if (half > 1) k = std::min(static_cast<int>(zu_rand() % static_cast<unsigned>(half)) + 1, 4);

    std::set<int> chosen;
    // Fewer goals are each made larger: the factor is 1.2 for k = 1, 1.1 for k = 2 and 1.05 for k
    // = 4. k is captured by reference, so a branch that raises k has to do so before it sets its
    // first goal.
    auto mult = [&] { return 0.2f / static_cast<float>(k) + 1.0f; };
    auto plainGoal = [&](int c) {
        // With 30 moves, a clearRate of 2, 5 colours and k = 2, base is 12 and the goal is 12 x
        // 1.1 = 13.2, stored as 13.
        goals[0][c] = static_cast<unsigned>(static_cast<int>(base * mult()));
        chosen.insert(c);
    };
    auto hardGoal = [&](int c) {
        goals[0][c] = static_cast<unsigned>(static_cast<int>(weight(c) * base * mult()));
        chosen.insert(c);
    };
    auto firstHard = [&](int count) {
        for (int i = 0; i < count && i < hardRing.size(); ++i) hardGoal(hardRing[i]);
    };
    // Plain goals for colours neither chosen nor hard, walking usedRing, until k are chosen.
    // When too few such colours are in play, the remaining hard colours in play make up the
    // number with hard goals, so that the level always has k colour goals.
    auto fillPlain = [&] {
        for (int i = 0; i < usedRing.size() && static_cast<int>(chosen.size()) < k; ++i) {
            const int c = usedRing[i];
            if (!chosen.count(c) && !hardColours.count(c)) plainGoal(c);
        }
        for (int i = 0; i < hardRing.size() && static_cast<int>(chosen.size()) < k; ++i) {
            const int c = hardRing[i];
            if (!chosen.count(c)) hardGoal(c);
        }
    };

    const int h = static_cast<int>(hardColours.size());
    if (h <= 1) {
        // With at most one hard colour no distinction is made: the first k colours of usedRing get
        // plain goals, even if the hard one is among them.
        for (int i = 0; i < k && i < usedRing.size(); ++i) plainGoal(usedRing[i]);
    } else if (h <= 3) {
        const unsigned m = zu_rand() % 3u;
        if (m == 0) {
            fillPlain();
        } else if (m == 1) {
            firstHard(1);
            fillPlain();
        } else {
            // Two hard goals are about to be set, so k must be at least 2; otherwise chosen would
            // outgrow k and the spread below would be skipped.
            if (k == 1) k = 2;
            firstHard(2);
            fillPlain();
        }
    } else if (h == 4) {
        if (k == 1) k = 2;
        // Between 1 and 3 hard goals, and no more than k. For k = 4 the draws 0, 1, 2, 3 give 1,
        // 2, 3, 3, so three hard goals are twice as likely as one or two.
        const int t = std::min(static_cast<int>(zu_rand() % static_cast<unsigned>(k)), 2) + 1;
        firstHard(t);
        fillPlain();
    } else {
        firstHard(k);
    }

    // Spread: shift a few pieces between the goals so they are not all equal.
    if (static_cast<int>(chosen.size()) == k && k > 1) {
        const int maxSteps = static_cast<int>(L / 20 + 7);
        int limit[4] = {0, 0, 0, 0};
        int colour[4] = {0, 0, 0, 0};
        int i = 0;
        for (int c : chosen) {
            colour[i] = c;
            // The share a goal may shift grows with the level, from 20% at level 0 to about 30%
            // near 200. At level 100 it is 25%, so a goal of 22 gets a limit of 5.
            limit[i] = static_cast<int>((static_cast<float>(L) * 0.1f / 200.0f + 0.2f) * static_cast<float>(goals[0][c]));
            ++i;
        }
        // balance is kept equal to the sum of adj. It starts at 3 because the lowest chosen
        // colour, first in the ordered set, starts with 3 extra pieces; the loop then takes pieces
        // away or adds them until the sum is within -1..1 or the steps run out.
        int adj[4] = {3, 0, 0, 0};
        int balance = 3;
        int steps = 0;
        while (balance < -1 || balance > 1) {
            ++steps;
            const int d = static_cast<int>(zu_rand() & 3u);
            int j;
            // Slots from k up belong to no goal and simply absorb a step. The draw ends for k = 4
            // too: a positive balance means some adj is above 0, and a negative one means some adj
            // is below 0, and both pass the test. The limit is tested before the step, so adj can
            // end up to 3 beyond it.
            do {
                j = static_cast<int>(zu_rand() & 3u);
            } while (!(j >= k || (balance > 0 && adj[j] >= -limit[j]) || (balance <= 0 && adj[j] <= limit[j])));
            if (balance > 0) {
                adj[j] -= d;
                balance -= d;
            } else {
                adj[j] += d;
                balance += d;
            }
            if (steps >= maxSteps) break;
        }
        for (int n = 0; n < k; ++n) {
            // A goal stays at 1 or more, because a count of 0 stands for no goal on that colour.
            goals[0][colour[n]] = static_cast<unsigned>(std::max(1, static_cast<int>(goals[0][colour[n]]) + adj[n]));
        }
    }
}

// Looks in each column for its lowest cell, y = 0 being the bottom row, and stops there, so a
// column gives at most one exit. A column with no cell in y = 0..4 gives none.
void csGD::type2_setBpos() {
    exitCells.clear();
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y <= 4; ++y) {
            if (!exists(x, y)) continue;
            // In the two bottom rows the lowest cell always counts. Higher up it counts only if
            // neither diagonal neighbour below exists. For x = 0 and x = 8 this asks about columns
            // -1 and 9, so exists must accept positions off the grid.
            if (y <= 1 || (!exists(x - 1, y - 1) && !exists(x + 1, y - 1))) exitCells.push_back(h_pos(x, y));
            break;
        }
    }
}

// Splits T pieces over one to four food types; in every branch the parts add up to T. Only the
// chosen entries of goals[2] are written, so the others must already be 0.
void csGD::type2_setTag(int T) {
    const int* p = h_permutation<1, 7>::share().getValue();
    int t[4] = {0, 0, 0, 0};
    for (int i = 0, n = 0; i < 7 && n < 4; ++i) {
        // Keeps the first four values up to 5 of a permutation of 1..7, which gives four different
        // types. 6 2 7 4 1 3 5 yields 2, 4, 1, 3.
        if (p[i] <= 5) t[n++] = p[i];
    }
    unsigned* food = goals[2];
    if (T <= 3) {
        food[t[0]] = static_cast<unsigned>(T);
    } else if (T <= 5) {
        food[t[0]] = 2;
        food[t[1]] = static_cast<unsigned>(T - 2);
    } else if (T <= 8) {
        // For T = 7 the splits are 4 + 3, 2 + 5 or 1 + 3 + 3, the last one coming up for two of
        // the four draws.
        switch (zu_rand() & 3u) {
            case 0:
                food[t[0]] = static_cast<unsigned>(T / 2 + 1);
                food[t[1]] = static_cast<unsigned>(T - (T / 2 + 1));
                break;
            case 1:
                food[t[0]] = static_cast<unsigned>(T / 2 - 1);
                food[t[1]] = static_cast<unsigned>(T - (T / 2 - 1));
                break;
            default:
                food[t[0]] = 1;
                food[t[1]] = 3;
                food[t[2]] = static_cast<unsigned>(T - 4);
                break;
        }
    } else if (T <= 14) {
        // The last part takes the remainder of the division: T = 11 gives d = 3 and the parts 2,
        // 4, 5.
        const int d = T / 3;
        food[t[0]] = static_cast<unsigned>(d - 1);
        food[t[1]] = static_cast<unsigned>(d + 1);
        food[t[2]] = static_cast<unsigned>(T - 2 * d);
    } else {
        // T = 18 gives q = 4 and the parts 3, 5, 5, 5.
        const int q = T / 4;
        food[t[0]] = static_cast<unsigned>(q - 1);
        food[t[1]] = static_cast<unsigned>(q + 1);
        food[t[2]] = static_cast<unsigned>(q + 1);
        food[t[3]] = static_cast<unsigned>(T - 3 * q - 1);
    }
}

void csGD::set2Tt2() {
    const float L = static_cast<float>(level);
    const float g = static_cast<float>(moves);
    type2_setBpos();
    // T is worked out from the incoming moves, before they are replaced below. At level 100 with
    // 32 moves it is (8 + 24) x 0.1 = 3.2, so 3; small results are raised to 2.
    int T = static_cast<int>((L * 16.0f / 200.0f + (g - 8.0f)) * 0.2f * 0.5f);
    T = std::max(T, 2);
    const int cleared = static_cast<int>(static_cast<float>(T) * 81.0f / clearRate);
    // The new budget is halfway between the old one and the moves that T pieces call for. With T =
    // 3, a clearRate of 5 and 32 moves, cleared is 243 / 5 = 48 and moves becomes 40.
    moves = static_cast<unsigned>(static_cast<int>(static_cast<float>(cleared + static_cast<int>(moves)) * 0.5f));
    type2_setTag(T);
}

// Turns a budget of about M mire cells into shape numbers. M must be at least 8, which set2Tt3
// ensures; the sizes drawn can miss M by a little, so the real count comes later from the stamped
// mask.
void csGD::type3_getFlag(int M, std::multiset<int>& shapes) {
    for (;;) {
        if (M <= 11) {
            // For M = 8..11 the halves are 4 + 4, 4 + 5, 5 + 5 and 5 + 6, sizes the table holds.
            shapes.insert(pickShapeOfSize(M / 2));
            shapes.insert(pickShapeOfSize(M - M / 2));
            return;
        }
        if (M <= 19) {
            // Three middling shapes are possible only while none has been taken. After a big shape
            // from the code below, the rest goes to two shapes, which keeps the total within the
            // four quadrants.
            const bool routeB = zu_rand() % 1000u > 499u && shapes.empty();
            if (!routeB) {
                // Shapes 10..13 have 8 or 9 cells, hence the 8 taken off M. For M = 17 the second
                // shape has 8 to 10 cells; from M = 18 on it is drawn from shapes 10..14.
                shapes.insert(static_cast<int>(zu_rand() & 3u) + 10);
                if (M - 8 > 9) {
                    shapes.insert(static_cast<int>(zu_rand() % 5u) + 10);
                } else {
                    shapes.insert(pickShapeBetween(M - 9, M - 7));
                }
            } else {
                // M = 17 gives d = 5, two shapes of 5 cells and a third of 6 to 8.
                const int d = M / 3;
                shapes.insert(pickShapeOfSize(d));
                shapes.insert(pickShapeOfSize(d));
                const int rest = M - 2 * d;
                shapes.insert(pickShapeBetween(rest - 1, rest + 1));
            }
            return;
        }
        // Larger budgets (20..27) take one big shape and choose again for the rest.
        if (zu_rand() % 1000u > 499u) {
            shapes.insert(static_cast<int>(zu_rand() & 3u) + 10);
            M -= 8;
            if (M == 12) {
                shapes.insert(static_cast<int>(zu_rand() & 1u) + 14);
                return;
            }
        } else {
            shapes.insert(static_cast<int>(zu_rand() & 1u) + 14);
            // Shapes 14 and 15 have 12 or 13 cells. M = 21 leaves 9 and ends with a shape from
            // 10..13, M = 23 leaves 11 and ends with another of 14 or 15, and M = 25 leaves 13 and
            // goes round again.
            M -= 12;
            if (M <= 9) {
                shapes.insert(static_cast<int>(zu_rand() & 3u) + 10);
                return;
            }
            if (M <= 12) {
                shapes.insert(static_cast<int>(zu_rand() & 1u) + 14);
                return;
            }
        }
    }
}

// Pairs the highest shape numbers with the quadrants that have the most cells in their central 3 x
// 3 block, stamps them and returns how many board cells ended up under mire.
int csGD::type3_setMireByFlag(const std::multiset<int>& shapes) {
    int count[4];
    for (int q = 0; q < 4; ++q) {
        count[q] = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) count[q] += exists(kQuadrant[q][0] + dx, kQuadrant[q][1] + dy);
        }
    }
    // Quadrants by their cell count, largest first; ties in random order.
    int order[4];
    bool placed[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
        int best = -1;
        int tied = 0;
        for (int q = 0; q < 4; ++q) {
            if (placed[q]) continue;
            if (count[q] > best) {
                best = count[q];
                tied = 1;
            } else if (count[q] == best) {
                ++tied;
            }
        }
        int pick = -1;
        if (tied == 1) {
            for (int q = 0; q < 4; ++q) {
                if (!placed[q] && count[q] == best) pick = q;
            }
        } else {
            // Redraws until it hits an unplaced quadrant with the best count; at least two qualify
            // here, so the loop ends.
            do {
                pick = static_cast<int>(zu_rand() & 3u);
            } while (placed[pick] || count[pick] != best);
        }
        placed[pick] = true;
        order[i] = pick;
    }

    mireMask.clear();
    int i = 0;
    for (auto it = shapes.rbegin(); it != shapes.rend() && i < 4; ++it, ++i) {
        if (*it == 0) break;
        stampShape(mireMask, *it, kQuadrant[order[i]][0], kQuadrant[order[i]][1]);
    }

    int mire = 0;
    // Counted from the mask, not summed from kShapeSize: overlapping stamps count once, and a
    // stamp on a position that cellOrder does not list is left out.
    for (int n = 0; n < cellOrder.size(); ++n) mire += mireMask[cellOrder[n]] == 0;
    return mire;
}

void csGD::set2Tt3() {
    const int L = static_cast<int>(level);
    const int cells = cellOrder.size();
    // Row of kMireMoves: 4 colours give 0 and 7 give 3, with counts outside that range held to the
    // nearest row.
    const int e = std::min(std::max(colourCount - 4, 0), 3);

    // More colours shrink the budget, by a tenth of the base per step of e. At level 100 with 5
    // colours a is 28 and M comes out as 16; at level 0 M would be 4 and is raised to 8.
    const int a = static_cast<int>(static_cast<float>(L / 5 + 8) * (1.1f - 0.1f * static_cast<float>(e)));
    const float quotient = 0.5f / frist_sk[6];
    int M = static_cast<int>(static_cast<double>(a) * std::sqrt(static_cast<double>(quotient)) /
                             static_cast<double>(frist_sk[7]));
    M = std::max(M, 8);

    std::multiset<int> shapes;
    type3_getFlag(M, shapes);
    const int mire = type3_setMireByFlag(shapes);
    goals[2][mireType] = static_cast<unsigned>(mire);

    float ratio = 0.7f;
    if (cells > 0 && !shapes.empty()) {
        // Average mire per shape as a share of 9 cells, scaled up when the board has fewer than
        // 81. 18 mire cells from 2 shapes on a full board give 1.0. The guard keeps the divisor
        // from being 0.
        ratio = static_cast<float>(mire * 81) / static_cast<float>(9 * static_cast<int>(shapes.size()) * cells);
    }
    ratio = std::min(std::max(ratio, 0.7f), 1.2f);
    const float low = static_cast<float>(kMireMoves[e][0]);
    const float high = static_cast<float>(kMireMoves[e][1]);
    // high is a scale, not a cap: it is reached when the first factor is 0.2, and the ratio alone
    // can bring that to 0.5. At level 110 with 4 colours and ratio 1.0 the result is 0.41 x 20 +
    // 12 = 20.2, so 20 moves.
    moves = static_cast<unsigned>(static_cast<int>(
        (static_cast<float>(L) * 0.001f + (ratio - 0.7f)) * ((high - low) * 5.0f) + low));
}

void csGD::set2Tt4() {
    const unsigned L = level;
    unsigned bosses = 0;
    // Counts the boss levels before this one, so the first boss level gets boss number 0.
    for (unsigned l = 0; l < L; ++l) bosses += isBossLevel(l);
    goals[0][0] = bosses;

    const int k = static_cast<int>(zu_rand() & 3u) + 1;
    const int n = std::min(k, usedRing.size());
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const int c = usedRing.pop_front();
        goals[0][c] = bossColourMark;
        // Equals 1 + hardness, so harder colours add more lives to the boss.
        sum += (1.0f - hardness[c]) + 2.0f * hardness[c];
    }
    const float g = static_cast<float>(moves);
    // Lives of the boss. Two colours of hardness 0.3 and 0, with a clearRate of 2, 30 moves and 5
    // colours, give 2.3 x 10 x 2 x 30 / 5 x 1.1 = 303.6, stored as 303. n is a divisor, so
    // usedRing must not be empty.
    goals[1][0] = static_cast<unsigned>(static_cast<int>(sum * 10.0f * clearRate * g / static_cast<float>(colourCount) *
                                                         (0.2f / static_cast<float>(n) + 1.0f)));
}

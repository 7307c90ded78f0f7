// Every level under many seeds and in different opening orders generates, and each generated
// level keeps the rules of its kind. The seed of a failing run is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "GameTestSupport.h"
#include "base/zu_rand.h"
#include "level/csGD.h"

namespace {

// Both ends are included, so range(4, 7) gives {4, 5, 6, 7}.
std::set<unsigned> range(unsigned a, unsigned b) {
    std::set<unsigned> s;
    for (unsigned v = a; v <= b; ++v) s.insert(v);
    return s;
}

// Sub-kinds widen with the level at 80, 100 and 150, except for kind 2, whose three hold at every
// level. For kind 1 at level 120 the set is 1 to 9 plus 14. Level 0 of kind 0 plays sub-kind 0,
// which is not in this set, so checkLevel tests that level apart.
std::set<unsigned> allowedSubKinds(unsigned kind, unsigned L) {
    std::set<unsigned> s;
    switch (kind) {
        case 4:
            return L < 80 ? range(4, 7) : L < 100 ? range(0, 7) : L < 150 ? range(0, 9) : range(0, 11);
        case 2:
            return {4, 7, 8};
        case 3:
            return L < 80 ? range(4, 8) : range(1, 8);
        default:
            s = L < 80 ? range(4, 8) : L < 100 ? range(1, 8) : L < 150 ? range(1, 9) : range(1, 11);
            s.insert(14);
            // Sub-kinds 12 and 13 belong to kind 0 alone, on the eleven levels 150 to 160.
            if (kind == 0 && L >= 150 && L <= 160) s.insert({12, 13});
            return s;
    }
}

// The order of the tests matters: the special sub-kinds return first and the last line serves
// those left over. Growth is by integer division with a cap, so sub-kind 4 has 4 colours at level
// 19, 5 at level 20 and stays at 7 from level 60. Sub-kinds 8 and 9 fall from 6 colours to 4 at
// level 100, then reach 5 at level 140 and 6 at level 180.
int expectedColours(unsigned L, unsigned s) {
    const int l = static_cast<int>(L);
    if (s == 14) return std::min(l / 30 + 4, 6);
    if (s == 12 || s == 13) return 3;
    if (s == 10 || s == 11) return l < 150 ? 7 : std::min((l - 150) / 20 + 4, 7);
    if (s == 8 || s == 9) return l < 100 ? 6 : std::min((l - 100) / 40 + 4, 6);
    return std::min(l / 20 + 4, 7);
}

// With 6 or 7 colours the rate also depends on the sub-kind: above 7 it is lower. The default
// serves the 3-colour boards of sub-kinds 12 and 13.
float expectedRate(int n, unsigned s) {
    switch (n) {
        case 4: return 4.5f;
        case 5: return 3.5f;
        case 6: return s > 7 ? 2.8f : 3.0f;
        case 7: return s > 7 ? 1.2f : 2.0f;
        default: return 8.2f;
    }
}

// Collects every broken rule instead of stopping at the first, so one report shows all that is
// wrong with a level. It keeps only a reference to the stream, which must outlive it.
class Checker {
public:
    explicit Checker(std::ostringstream& out) : out_(out) {}
    void expect(bool ok, const std::string& what) {
        if (!ok) {
            out_ << "  " << what << "\n";
            failed_ = true;
        }
    }
    bool failed() const { return failed_; }

private:
    std::ostringstream& out_;
    bool failed_ = false;
};

// Checks one generated level; returns the problems found (empty when none).
std::string checkLevel(const csGD& gd, unsigned L, const csBossSource& bosses, int previousNonBossKind) {
    std::ostringstream problems;
    Checker c(problems);
    const unsigned s = gd.subKind;
    const int N = gd.colourCount;

    c.expect(gd.level == L, "level stored");
    c.expect(gd.kind <= 4, "kind in range");
    const bool boss = bosses.isBossLevel(L);
    // Comparing the two booleans tests both directions: a boss level of another kind fails, and so
    // does kind 4 on an ordinary level.
    c.expect(boss == (gd.kind == 4), "boss exactly on the boss table's levels");
    if (!boss && L == 0) c.expect(gd.kind == 0 && s == 0, "first level is clear-count, sub-kind 0");
    if (!boss && L != 0) {
        // The cast to int keeps this comparison signed. With no previous level the argument is -1,
        // which differs from every kind, so the check passes and the next line holds the rule for
        // that case.
        c.expect(static_cast<int>(gd.kind) != previousNonBossKind, "kind differs from the previous non-boss level");
        if (previousNonBossKind < 0) c.expect(gd.kind != 0, "first level after start is not clear-count");
        c.expect(allowedSubKinds(gd.kind, L).count(s) == 1, "sub-kind allowed for kind and level");
    }
    if (boss) c.expect(allowedSubKinds(4, L).count(s) == 1, "boss sub-kind allowed for the level");

    // Colours.
    c.expect(N == expectedColours(L, s), "colour count for level and sub-kind");
    c.expect(N >= 3 && N <= 7, "3 to 7 colours");
    // An exact float comparison: the generator has to store the very constant given in
    // expectedRate, not a computed value close to it.
    c.expect(gd.clearRate == expectedRate(N, s), "clear rate for the colour count");
    // Only the first N entries of the colour array are in play. A repeated colour would leave the
    // set smaller than N, and as the set is sorted its two ends are the lowest and highest colour.
    std::set<int> first(gd.colours, gd.colours + N);
    c.expect(static_cast<int>(first.size()) == N && *first.begin() >= 1 && *first.rbegin() <= 7, "distinct colours 1..7");
    if (s == 13) {
        // Above level 99 the three colours are 5, 6 and 7, otherwise 1, 2 and 3.
        const int base = L > 99 ? 5 : 1;
        c.expect(first == std::set<int>({base, base + 1, base + 2}), "checkerboard plays its three colours");
    } else {
        // All seven slots must differ, including those after the first N that this level does not
        // play.
        c.expect(std::set<int>(gd.colours, gd.colours + 7).size() == 7, "colours are a permutation");
    }
    c.expect(gd.usedColours == first, "colours in play");
    std::set<int> ring;
    for (int i = 0; i < gd.usedRing.size(); ++i) ring.insert(gd.usedRing[i]);
    std::set<int> bossColours;
    for (int t = 1; t <= 7; ++t) {
        if (gd.goals[0][t] == static_cast<unsigned>(csGD::bossColourMark)) bossColours.insert(t);
    }
    if (gd.kind == 4) {
        std::set<int> all = ring;
        all.insert(bossColours.begin(), bossColours.end());
        // The union must equal the colours in play and the sizes must add up to N, which together
        // prove that no colour is in both sets. With N = 5 and two boss colours the ring holds
        // three; if one boss colour had stayed on it, the sum would be 4 + 2 = 6.
        c.expect(all == first && static_cast<int>(ring.size() + bossColours.size()) == N, "boss colours come off the ring");
    } else {
        c.expect(ring == first && gd.usedRing.size() == N, "used ring holds the colours in play once");
    }
    std::set<int> hardRing;
    for (int i = 0; i < gd.hardRing.size(); ++i) hardRing.insert(gd.hardRing[i]);
    // The set drops repeats, so the size of the ring itself is compared as well.
    c.expect(hardRing == gd.hardColours && gd.hardRing.size() == static_cast<int>(gd.hardColours.size()), "hard ring");
    for (int t : gd.hardColours) c.expect(first.count(t) == 1, "hard colours are in play");
    const bool hardAllowed = (gd.kind == 0 || gd.kind == 1) && L >= 60;
    for (int t = 0; t < 8; ++t) {
        if (gd.hardFlag[t]) {
            c.expect(hardAllowed, "hard colours only on count and collect levels from 60");
            // The small margin absorbs float rounding at the two limits.
            c.expect(gd.hardness[t] >= 0.3f - 1e-6f && gd.hardness[t] <= 0.6f + 1e-6f, "hardness 0.3..0.6");
        } else {
            c.expect(gd.hardness[t] == 0.0f, "no hardness without the flag");
        }
    }

    // Board.
    const int cells = gd.cellCount();
    // The 9 x 9 board uses indices 0 to 80, so 81 is the slot just after the last cell and must
    // stay empty.
    c.expect(gd.board.b[81] == 0, "outside the board there is no cell");
    c.expect(cells >= 30, "enough cells to play");
    if (s == 0 && L <= 5) c.expect(cells == 81, "early full board");
    // The limits are strict: level 150 still has 42 cells and level 151 has 35.
    if (s == 14) c.expect(cells == (L > 150 ? 35 : L > 100 ? 42 : L > 75 ? 49 : 63), "rings cut by level");
    c.expect(gd.cellOrder.size() == cells, "cell order holds every cell");
    // A set under the position order removes duplicates, so its size equals the cell count only if
    // no position is repeated.
    std::set<h_pos, h_pos::less_pos> ordered;
    for (int i = 0; i < gd.cellOrder.size(); ++i) {
        const h_pos& p = gd.cellOrder[i];
        c.expect(p.x >= 0 && p.x <= 8 && p.y >= 0 && p.y <= 8 && gd.exists(p.x, p.y), "cell order names board cells");
        ordered.insert(p);
    }
    c.expect(static_cast<int>(ordered.size()) == cells, "each cell once in the cell order");
    // Seven neighbouring pairs cover eight cells: with 63 cells, i runs from 56 to 62 and compares
    // entries 55 to 62. The lower limit of 1 keeps i - 1 from going negative on a very small
    // board.
    for (int i = std::max(1, cells - 7); i < cells; ++i) {
        c.expect(h_pos::less_pos()(gd.cellOrder[i - 1], gd.cellOrder[i]), "the last eight cells in row order");
    }
    // The checkerboard, sub-kind 13, is exempt because its cells meet only at corners.
    if (s != 13) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                if (!gd.exists(x, y)) continue;
                // For cells on the edge this asks about coordinates -1 and 9, so it relies on
                // exists answering false there.
                c.expect(gd.exists(x - 1, y) || gd.exists(x + 1, y) || gd.exists(x, y - 1) || gd.exists(x, y + 1),
                         "no cell without a neighbour");
            }
        }
    }

    // Moves and goals.
    const unsigned g = L / 2 + 20;
    // Each case adds up the goal slots its kind must leave at zero, and one check after the switch
    // covers them all. A new goal field has to be left out of the sum of its own kind.
    unsigned otherGoals = 0;
    // Counts the non-zero slots from one index to the other, both included, and does not add the
    // amounts: goals of 12, 0 and 30 give 2.
    auto goalSum = [&](int cls, int from, int to) {
        unsigned n = 0;
        for (int t = from; t <= to; ++t) n += gd.goals[cls][t] != 0;
        return n;
    };
    switch (gd.kind) {
        case 0:
            c.expect(gd.moves == g, "clear-count budget");
            c.expect(gd.goals[0][0] >= 1 && gd.goals[0][0] <= static_cast<unsigned>(g * 8.2f), "clear goal size");
            otherGoals = goalSum(0, 1, 7) + goalSum(1, 0, 7) + goalSum(2, 0, 7) + goalSum(3, 0, 7);
            break;
        case 1: {
            c.expect(gd.moves == g, "colour-collect budget");
            const unsigned n = goalSum(0, 1, 7);
            // At most half the colours, rounded up, but two are always permitted: N = 4 allows 2,
            // N = 5 allows 3 and N = 7 allows 4.
            c.expect(n >= 1 && n <= std::max(2u, static_cast<unsigned>((N + 1) / 2)), "1 to 4 colour goals");
            for (int t = 1; t <= 7; ++t) {
                if (gd.goals[0][t]) {
                    c.expect(first.count(t) == 1, "colour goals on colours in play");
                    c.expect(gd.goals[0][t] < 1000, "colour goal size");
                }
            }
            otherGoals = (gd.goals[0][0] != 0) + goalSum(1, 0, 7) + goalSum(2, 0, 7) + goalSum(3, 0, 7);
            break;
        }
        case 2: {
            // The expected food total, cut down to a whole number and raised to at least 2. At
            // level 50, g is 45, so (4 + 37) x 0.1 = 4.1 gives 4; at level 0, 12 x 0.1 = 1.2 gives
            // 1 and the floor makes it 2. Because of the cut, a different order of the float
            // operations could change the result near a whole number.
            int T = static_cast<int>((static_cast<float>(L) * 16.0f / 200.0f + (static_cast<float>(g) - 8.0f)) * 0.2f * 0.5f);
            T = std::max(T, 2);
            unsigned total = 0;
            for (int t = 1; t <= 5; ++t) total += gd.goals[2][t];
            const unsigned n = goalSum(2, 1, 5);
            c.expect(static_cast<int>(total) == T, "food shares add up to the total");
            c.expect(n >= 1 && n <= 4, "1 to 4 food types");
            c.expect(gd.moves >= 10 && gd.moves <= 400, "food-drop budget bounds");
            c.expect(!gd.exitCells.empty(), "food has a way out");
            int lastX = -1;
            for (const h_pos& e : gd.exitCells) {
                // The strict comparison with lastX allows one exit per column and requires them
                // from left to right. Starting at -1 lets column 0 pass.
                c.expect(gd.exists(e.x, e.y) && e.y <= 4 && e.x > lastX, "exit cells exist, low, by column");
                for (int y = 0; y < e.y; ++y) c.expect(!gd.exists(e.x, y), "exit is the lowest cell of its column");
                lastX = e.x;
            }
            otherGoals = goalSum(0, 0, 7) + goalSum(1, 0, 7) + (gd.goals[2][0] != 0) + goalSum(2, 6, 7) + goalSum(3, 0, 7);
            break;
        }
        case 3: {
            // The colour count picks the pair of limits, clamped so that 3 colours share the entry
            // of 4. N = 7 takes 30 and 70, which bounds the moves from 30 to about 0.7 x 40 x 5 +
            // 30 = 170.
            const int e = std::min(std::max(N - 4, 0), 3);
            static const int low[4] = {12, 16, 20, 30}, high[4] = {16, 50, 60, 70};
            c.expect(gd.moves >= static_cast<unsigned>(low[e]) &&
                         gd.moves <= static_cast<unsigned>(0.7 * (high[e] - low[e]) * 5 + low[e]),
                     "mire budget bounds");
            c.expect(gd.goals[2][csGD::mireType] == static_cast<unsigned>(gd.mireCount()), "mire goal counts board mire");
            c.expect(gd.goals[2][csGD::mireType] >= 1 && gd.goals[2][csGD::mireType] <= 30, "mire goal size");
            // Mire breaks only when a match clears its cell, so every mire cell must lie on a
            // row or column run of three board cells, or the level could never be passed.
            for (int y = 0; y < 9; ++y) {
                for (int x = 0; x < 9; ++x) {
                    // A zero in mireMask marks a cell with mire; other cells are skipped.
                    if (!gd.exists(x, y) || gd.mireMask[h_pos(x, y)] != 0) continue;
                    bool reachable = false;
                    // Three starts cover every run of three that contains the cell: for x = 4
                    // these are columns 2 to 4, 3 to 5 and 4 to 6. The same offset serves the row
                    // and the column.
                    for (int start = -2; start <= 0 && !reachable; ++start) {
                        reachable = (gd.exists(x + start, y) && gd.exists(x + start + 1, y) && gd.exists(x + start + 2, y)) ||
                                    (gd.exists(x, y + start) && gd.exists(x, y + start + 1) && gd.exists(x, y + start + 2));
                    }
                    c.expect(reachable, "mire cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                            ") lies on a run of three cells");
                }
            }
            // Of row 2 only slot 7 is left out, so this works only while mireType is 7: the mire
            // goal is at least 1 and would be counted in any other slot.
            otherGoals = goalSum(0, 0, 7) + goalSum(1, 0, 7) + goalSum(2, 0, 6) + goalSum(3, 0, 7);
            break;
        }
        default: {
            c.expect(gd.moves == g, "boss budget");
            unsigned below = 0;
            // Counts boss levels strictly below L, so the first boss carries number 0.
            for (unsigned l = 0; l < L; ++l) below += bosses.isBossLevel(l);
            c.expect(gd.goals[0][0] == below, "boss number counts the bosses below");
            c.expect(!bossColours.empty() && bossColours.size() <= 4, "1 to 4 boss colours");
            c.expect(goalSum(0, 1, 7) == bossColours.size(), "only boss colours marked");
            c.expect(gd.goals[1][0] >= 1, "boss lives");
            c.expect(gd.goals[2][0] == 0, "no damage yet");
            otherGoals = goalSum(1, 1, 7) + goalSum(2, 0, 7) + goalSum(3, 0, 7);
            break;
        }
    }
    c.expect(otherGoals == 0, "no goals outside the kind's fields");
    if (gd.kind != 3) c.expect(gd.mireCount() == 0, "mire only on mire levels");
    if (gd.kind != 2) c.expect(gd.exitCells.empty(), "exits only on food-drop levels");

    return problems.str();
}

// The variable is read as a decimal number; text that does not begin with one gives seed 0.
uint64_t masterSeed() {
    const char* env = std::getenv("BERRYWICK_TEST_SEED");
    return env ? std::strtoull(env, nullptr, 10) : 20261223ull;
}

}  // namespace

// Each run depends only on the master seed and its index, so a failure can be replayed. Levels of
// one run are checked in sequence because the rule on kinds looks back at the level opened before.
TEST(LevelProperty, EveryLevelGeneratesWithinItsRulesUnderManySeeds) {
    const uint64_t master = masterSeed();
    std::printf("level property test: master seed %llu (set BERRYWICK_TEST_SEED to replay)\n",
                static_cast<unsigned long long>(master));
    constexpr uint32_t kRuns = 120;
    std::set<unsigned> kindsSeen;
    for (uint32_t run = 0; run < kRuns; ++run) {
        const uint32_t seed = zu_fixed_seed(master, run);
        gametest::restartGenerator();
        // Seeding comes before the boss table is made, so the table is drawn from this run's seed
        // too.
        zu_srand(seed);
        gametest::BossTableScope bosses;  // a new player's table, drawn first as at launch

        // Even runs open the levels in order, odd runs in a random order with repeats.
        std::vector<unsigned> order;
        for (unsigned l = 0; l < 200; ++l) order.push_back(l);
        if (run % 2) {
            // A separate engine does the shuffling, so it takes no numbers from the generator
            // seeded above.
            std::mt19937 shuffle(seed);
            std::shuffle(order.begin(), order.end(), shuffle);
            // Repeats are picked from the first 200 entries, which hold every level once, and
            // bring an odd run to 240 openings.
            for (int i = 0; i < 40; ++i) order.push_back(order[shuffle() % 200]);
        }
        // One object serves the whole run, so goals, mire or exits left over from the level before
        // would show up as broken rules.
        csGD gd;
        int previousNonBoss = -1;
        for (unsigned L : order) {
            gd.setData(L);
            kindsSeen.insert(gd.kind);
            const std::string problems = checkLevel(gd, L, bosses.table, previousNonBoss);
            if (!problems.empty()) {
                ADD_FAILURE() << "seed " << seed << " (master " << master << ", run " << run << "), level " << L
                              << ":\n" << problems << gametest::describe(gd);
                // Stops the whole test at the first bad level, as later ones would build on its
                // state.
                return;
            }
            // Level 0 and bosses do not count as the previous level. After level 0 alone the value
            // is still -1, so the next ordinary level must not be clear-count.
            if (gd.kind != 4 && L != 0) previousNonBoss = static_cast<int>(gd.kind);
        }
    }
    // If a kind never came up, its checks would have passed without testing anything.
    EXPECT_EQ(kindsSeen, (std::set<unsigned>{0, 1, 2, 3, 4}));
}

/*
 * Tests level generation one step at a time, with worked numbers for chosen levels. Most tests
 * build a description by hand, call just the steps they need in the order setCt, makeBack,
 * setGoodType and then the goal step of the kind, and read the resulting fields. The steps pass
 * data to each other only through that description, while the kind last chosen and the boss table
 * live outside it. A fixture therefore restarts the generator around each test and installs a
 * small fixed boss table. A few tests go through setData instead, to cover the whole path.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "GameTestSupport.h"
#include "base/zu_rand.h"
#include "level/csGD.h"

using gametest::BossTableScope;

namespace {

// Boss levels only at 5, 50 and 170 (0-based).
const uint8_t kFewBosses[csBossTable::slotCount] = {5, 50, 170, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                                    5, 5,  5,   5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                                    5, 5,  5,   5, 5, 5, 5, 5, 5, 5, 5, 5};

// Restarting both before and after a test keeps the remembered last kind from leaking in either
// direction, also to tests outside this fixture.
class CsGD : public ::testing::Test {
protected:
    void SetUp() override { gametest::restartGenerator(); }
    void TearDown() override { gametest::restartGenerator(); }

    // A description ready for one generation step: colours 1..7 in order, everything else clear.
    static csGD prepared(unsigned level, unsigned kind, unsigned subKind) {
        // Kind and sub-kind are written directly, so setGB and its random choice are bypassed and
        // a test can ask for pairs that the game would not pick at that level.
        csGD gd;
        gd.level = level;
        gd.kind = kind;
        gd.subKind = subKind;
        // The fixed order lets tests say which colours come first, for example that the hard ones
        // are 1 and 2 at level 60.
        for (int i = 0; i < 7; ++i) gd.colours[i] = i + 1;
        // A cleared board has all 81 cells present. Tests cut cells out by writing 0, and those
        // that skip makeBack work on the full board.
        gd.board.clear();
        gd.mireMask.clear();
        return gd;
    }

    // A member is constructed before SetUp runs, so the table is already in place when the
    // generator is restarted and the test body begins.
    BossTableScope bosses_{kFewBosses};
};

int countCells(const csGD& gd) { return gd.cellCount(); }

// Right after a seeding the generator's low bits follow the seed's low bits for many draws, so
// tests that look at one step on its own start from a varied position in the sequence, as the
// game does (it draws for the board and the effects between level starts).
void seedSpread(uint32_t seed) {
    zu_srand(zu_fixed_seed(seed, 0));
    // Skips 0 to 52 draws, depending on the seed.
    for (uint32_t i = 0; i < seed % 53; ++i) zu_rand();
}

}  // namespace

TEST_F(CsGD, FirstLevelIsAFullClearCountBoard) {
    for (uint32_t seed : {1u, 2u, 3u, 99u, 123456u}) {
        zu_srand(seed);
        csGD gd;
        gd.setData(0);
        EXPECT_EQ(gd.kind, csGD::kindClear);
        EXPECT_EQ(gd.subKind, 0u);
        EXPECT_EQ(gd.colourCount, 4);
        EXPECT_EQ(gd.moves, 20u);
        EXPECT_FLOAT_EQ(gd.clearRate, 4.5f);
        EXPECT_TRUE(gd.hardColours.empty());
        // 20 moves at a rate of 4.5, with no hard colours to lower the result.
        EXPECT_EQ(gd.goals[0][0], 90u);
        EXPECT_EQ(countCells(gd), 81);
        // Stops the test on a wrong size, because the loops below index up to 80.
        ASSERT_EQ(gd.cellOrder.size(), 81);
        std::set<h_pos, h_pos::less_pos> seen;
        for (int i = 0; i < 81; ++i) seen.insert(gd.cellOrder[i]);
        EXPECT_EQ(seen.size(), 81u);
        // The last eight follow the row-by-row order.
        for (int i = 74; i < 81; ++i) EXPECT_TRUE(h_pos::less_pos()(gd.cellOrder[i - 1], gd.cellOrder[i]));
    }
}

TEST_F(CsGD, OutOfRangeLevelsAreClampedNotRejected) {
    zu_srand(4);
    csGD gd;
    // An impossible kind is planted first, so the last check passes only if setData really
    // replaces it.
    gd.kind = 9;
    gd.setData(250);
    EXPECT_EQ(gd.level, 199u);
    EXPECT_LE(gd.kind, 4u);
}

TEST_F(CsGD, BossSubKindsWidenWithTheLevel) {
    const struct {
        unsigned level;
        std::set<unsigned> expected;
    } cases[] = {
        {50, {4, 5, 6, 7}},
        {170, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    // Comparing whole sets works both ways: a sub-kind outside the table fails, and so does one
    // that never turns up in 400 seeds. Levels 50 and 170 are used because the fixture's table
    // makes them boss levels.
    for (const auto& tc : cases) {
        std::set<unsigned> seen;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            seedSpread(seed);
            csGD gd;
            gd.level = tc.level;
            gd.setGB();
            EXPECT_EQ(gd.kind, csGD::kindBoss);
            seen.insert(gd.subKind);
        }
        EXPECT_EQ(seen, tc.expected) << "level " << tc.level;
    }
}

TEST_F(CsGD, KindAndSubKindCoverExactlyTheirTable) {
    auto range = [](unsigned a, unsigned b) {
        std::set<unsigned> s;
        for (unsigned v = a; v <= b; ++v) s.insert(v);
        return s;
    };
    auto with = [](std::set<unsigned> s, std::initializer_list<unsigned> more) {
        s.insert(more);
        return s;
    };
    const std::set<unsigned> food = {4, 7, 8};
    const struct {
        unsigned level;
        std::set<unsigned> kind0, kind1, kind3;
    } cases[] = {
        {30, with(range(4, 8), {14}), with(range(4, 8), {14}), range(4, 8)},
        {90, with(range(1, 8), {14}), with(range(1, 8), {14}), range(1, 8)},
        {120, with(range(1, 9), {14}), with(range(1, 9), {14}), range(1, 8)},
        {155, with(range(1, 14), {}), with(range(1, 11), {14}), range(1, 8)},
        {180, with(range(1, 11), {14}), with(range(1, 11), {14}), range(1, 8)},
    };
    for (const auto& tc : cases) {
        std::map<unsigned, std::set<unsigned>> seen;
        for (uint32_t seed = 1; seed <= 4000; ++seed) {
            seedSpread(seed);
            // The kind drawn depends on the last one, which may not come up again. Going through
            // all four values gives each kind its chance to be chosen.
            csGD::lastKind = seed % 4;
            csGD gd;
            gd.level = tc.level;
            gd.setGB();
            seen[gd.kind].insert(gd.subKind);
        }
        EXPECT_EQ(seen[0], tc.kind0) << "level " << tc.level;
        EXPECT_EQ(seen[1], tc.kind1) << "level " << tc.level;
        EXPECT_EQ(seen[2], food) << "level " << tc.level;
        EXPECT_EQ(seen[3], tc.kind3) << "level " << tc.level;
    }
}

TEST_F(CsGD, ConsecutiveNonBossLevelsNeverShareAKind) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        gametest::restartGenerator();
        zu_srand(seed);
        csGD gd;
        unsigned previous = 99;
        // The repeated 9 shows that the rule holds for each opening, even of the same level.
        // Levels 5 and 50 are bosses here and are skipped, so 12 is compared with 9 and 140 with
        // 12.
        for (unsigned level : {0u, 3u, 5u, 9u, 9u, 12u, 50u, 50u, 140u}) {
            gd.setData(level);
            if (level == 0 || gd.kind == csGD::kindBoss) continue;
            if (previous == 99) {
                EXPECT_NE(gd.kind, csGD::kindClear) << "seed " << seed;  // the first after start
            }
            EXPECT_NE(gd.kind, previous) << "seed " << seed << " level " << level;
            previous = gd.kind;
        }
    }
}

TEST_F(CsGD, ColourCountAndClearRateFollowLevelAndSubKind) {
    const struct {
        unsigned level, subKind;
        int colours;
        float rate;
    } cases[] = {
        {0, 0, 4, 4.5f},    {45, 5, 6, 3.0f},    {140, 3, 7, 2.0f},   {99, 8, 6, 2.8f},
        {100, 8, 4, 4.5f},  {199, 9, 6, 2.8f},   {149, 10, 7, 1.2f},  {150, 10, 4, 4.5f},
        {199, 11, 6, 2.8f}, {59, 14, 5, 3.5f},   {199, 14, 6, 2.8f},  {100, 12, 3, 8.2f},
        {45, 13, 3, 8.2f},  {30, 1, 5, 3.5f},
    };
    for (const auto& tc : cases) {
        csGD gd = prepared(tc.level, csGD::kindFood, tc.subKind);
        gd.setCt();
        EXPECT_EQ(gd.colourCount, tc.colours) << tc.level << "/" << tc.subKind;
        EXPECT_FLOAT_EQ(gd.clearRate, tc.rate) << tc.level << "/" << tc.subKind;
        EXPECT_EQ(gd.moves, tc.level / 2 + 20);
    }
}

TEST_F(CsGD, HardColoursStartAtLevelSixtyOnCountAndCollectLevels) {
    const struct {
        unsigned level, kind;
        int hard;
        float hardness;
    } cases[] = {
        {59, 0, 0, 0.0f},  {60, 0, 2, 0.3f},    {89, 1, 2, 0.59f},   {95, 1, 4, 0.35f},
        {130, 0, 6, 0.375f}, {199, 1, 7, 0.6f}, {100, 2, 0, 0.0f},   {150, 3, 0, 0.0f},
        {199, 4, 0, 0.0f},
    };
    for (const auto& tc : cases) {
        csGD gd = prepared(tc.level, tc.kind, 4);
        gd.setCt();
        int hard = 0;
        for (int t = 1; t <= 7; ++t) {
            if (!gd.hardFlag[t]) {
                EXPECT_EQ(gd.hardness[t], 0.0f);
                continue;
            }
            ++hard;
            // Colour t stands at place t in the prepared order, so the colour number doubles as
            // its position.
            EXPECT_LE(t, tc.hard) << "the first colours of the order are the hard ones";
            EXPECT_NEAR(gd.hardness[t], tc.hardness, 1e-5) << tc.level;
        }
        EXPECT_EQ(hard, tc.hard) << tc.level << "/" << tc.kind;
    }
}

TEST_F(CsGD, RingShapesCutTheEdgesAsLevelsGrow) {
    const struct {
        unsigned level;
        int cells;
    } cases[] = {{20, 63}, {75, 63}, {76, 49}, {101, 42}, {151, 35}};
    for (const auto& tc : cases) {
        csGD gd = prepared(tc.level, csGD::kindClear, 14);
        gd.makeBack();
        EXPECT_EQ(countCells(gd), tc.cells) << tc.level;
        EXPECT_EQ(gd.cellOrder.size(), tc.cells);
        EXPECT_FALSE(gd.exists(4, 0));
        EXPECT_FALSE(gd.exists(4, 8));
    }
    csGD gd = prepared(76, csGD::kindClear, 14);
    gd.makeBack();
    // The level has 49 cells, so finding the inner 7 x 7 block complete proves that the whole
    // outer frame is gone.
    for (int y = 1; y <= 7; ++y) {
        for (int x = 1; x <= 7; ++x) EXPECT_TRUE(gd.exists(x, y));
    }
}

TEST_F(CsGD, TemplateWithoutHolesRemovesAColumnLineEitherWayMirrored) {
    std::set<bool> mirroredSeen;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        zu_srand(seed);
        csGD gd = prepared(5, csGD::kindClear, 4);
        gd.makeBack();
        // 81 less the four cells at x 4, y 2 to 5. Mirroring maps x to 8 - x, which leaves column
        // 4 where it is, so the result is the same for each seed.
        EXPECT_EQ(countCells(gd), 77);
        for (int y = 2; y <= 5; ++y) EXPECT_FALSE(gd.exists(4, y));
    }
    // Sub-kind 6 is not symmetric: both orientations appear.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seedSpread(seed);
        csGD gd = prepared(30, csGD::kindMire, 6);
        gd.makeBack();
        // The corner at (0, 8) exists in one orientation and is cut in the other, so it tells
        // which way the template was laid.
        mirroredSeen.insert(gd.exists(0, 8));
    }
    EXPECT_EQ(mirroredSeen.size(), 2u);
}

TEST_F(CsGD, RandomHolesAndTheTemplateBothRemoveCells) {
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seedSpread(seed);
        csGD gd = prepared(170, csGD::kindCollect, 4);
        gd.makeBack();
        for (int y = 2; y <= 5; ++y) EXPECT_FALSE(gd.exists(4, y));  // the template's line
        EXPECT_GE(countCells(gd), 65);  // up to four holes more, and cells they leave alone
        // The upper limit is the template's own 77, so a seed whose holes take nothing further
        // still passes.
        EXPECT_LE(countCells(gd), 77);
    }
    // Food-drop and mire levels get no random holes.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        zu_srand(seed);
        csGD gd = prepared(170, csGD::kindFood, 4);
        gd.makeBack();
        EXPECT_EQ(countCells(gd), 77);
    }
}

TEST_F(CsGD, IsolatedCellsAreRemovedExceptOnTheCheckerboard) {
    // Sub-kind 12 keeps (4, 0) in its pattern, but none of its neighbours.
    csGD twelve = prepared(30, csGD::kindMire, 12);
    twelve.makeBack();
    EXPECT_FALSE(twelve.exists(4, 0));
    // Sub-kind 13 keeps (4, 3) with no neighbour at all, and plays three fixed colours.
    for (unsigned level : {50u, 120u}) {
        csGD gd = prepared(level, csGD::kindClear, 13);
        gd.makeBack();
        EXPECT_TRUE(gd.exists(4, 3));
        EXPECT_FALSE(gd.exists(3, 3) || gd.exists(5, 3) || gd.exists(4, 2) || gd.exists(4, 4));
        EXPECT_EQ(gd.colourCount, 3);
        const int base = level > 99 ? 5 : 1;
        // Neither setCt nor the full setup runs here, so the colours come from makeBack itself. At
        // level 120 it has to replace the prepared 1, 2, 3 with 5, 6, 7.
        EXPECT_EQ(gd.colours[0], base);
        EXPECT_EQ(gd.colours[1], base + 1);
        EXPECT_EQ(gd.colours[2], base + 2);
    }
}

TEST_F(CsGD, ClearCountGoalWeighsHardColoursDown) {
    csGD easy = prepared(1, csGD::kindClear, 4);
    easy.setCt();
    easy.setGoodType();
    easy.set2Tt0();
    // Level 1 gives 1 / 2 + 20 = 20 moves, and four colours give a rate of 4.5.
    EXPECT_EQ(easy.goals[0][0], 90u);

    csGD hard = prepared(60, csGD::kindClear, 14);
    hard.setCt();  // 6 colours at rate 2.8, 50 moves, two hard colours of hardness 0.3
    hard.setGoodType();
    hard.set2Tt0();
    // A colour of hardness 0.3 counts as 0.79 of an easy one. The plain product would be 140; the
    // weighting brings it to 130.2, which is cut to 130.
    EXPECT_EQ(hard.goals[0][0], 130u);  // 50 * 2.8 * (2 * 0.79 + 4) / 6
}

TEST_F(CsGD, ColourCollectChoosesUpToHalfTheColoursInPlay) {
    std::set<int> counts;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        seedSpread(seed);
        csGD gd = prepared(5, csGD::kindCollect, 4);
        gd.setCt();
        gd.setGoodType();
        gd.set2Tt1();
        int n = 0;
        for (int c = 1; c <= 7; ++c) {
            if (gd.goals[0][c] == 0) continue;
            ++n;
            EXPECT_TRUE(gd.usedColours.count(c)) << "goal on a colour not in play";
        }
        counts.insert(n);
        if (n == 1) {
            for (int c = 1; c <= 7; ++c) {
                if (gd.goals[0][c]) {
                    // The exact value is 29.7, and the fraction is dropped. It can only be checked
                    // with a single goal, as the sizes are spread when there are two.
                    EXPECT_EQ(gd.goals[0][c], 29u);  // 22 * 4.5 / 4 * 1.2, no spread
                }
            }
        }
    }
    // Level 5 has four colours, and (4 + 1) / 2 = 2 is the most that may be chosen. Both counts
    // have to occur.
    EXPECT_EQ(counts, (std::set<int>{1, 2}));
}

TEST_F(CsGD, ColourCollectWithOnlyHardColoursStillSetsGoals) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seedSpread(seed);
        csGD gd = prepared(150, csGD::kindCollect, 12);
        gd.setCt();  // three colours, the first six of the order hard: all three in play
        // These assertions guard the setup: if an easy colour were in play, the test would pass
        // without reaching the case it is meant for.
        ASSERT_EQ(gd.colourCount, 3);
        gd.setGoodType();
        ASSERT_EQ(gd.hardColours.size(), 3u);
        gd.set2Tt1();
        int n = 0;
        for (int c = 1; c <= 7; ++c) {
            if (gd.goals[0][c] == 0) continue;
            ++n;
            EXPECT_TRUE(gd.usedColours.count(c));
        }
        EXPECT_GE(n, 1) << "seed " << seed;
        EXPECT_LE(n, 2) << "seed " << seed;
    }
}

TEST_F(CsGD, FoodDropSizesItsFoodAndMovesFromTheLevel) {
    zu_srand(3);
    csGD gd = prepared(10, csGD::kindFood, 4);
    gd.setCt();
    ASSERT_EQ(gd.moves, 25u);
    // Pinned so that the budget below can be worked out by hand, whatever setCt chose.
    gd.clearRate = 4.5f;
    gd.setGoodType();
    gd.set2Tt2();
    int types = 0, total = 0;
    for (int t = 1; t <= 5; ++t) {
        types += gd.goals[2][t] != 0;
        total += static_cast<int>(gd.goals[2][t]);
    }
    EXPECT_EQ(types, 1);
    EXPECT_EQ(total, 2);  // (0.8 + 17) * 0.1 = 1, raised to 2
    // The 81 is the full prepared board. 36 moves for the food and the 25 from setCt average 30.5,
    // which is cut to 30 and replaces the earlier budget.
    EXPECT_EQ(gd.moves, 30u);  // (2 * 81 / 4.5 + 25) / 2
}

TEST_F(CsGD, FoodSharesAddUpToTheTotalOverDistinctTypes) {
    using Shares = std::multiset<unsigned>;
    // Shares are compared as multisets, so their order does not count: for 8, the first two
    // entries are the same shape, and two different shapes are expected.
    const std::map<int, std::set<Shares>> allowed = {
        {2, {{2}}},
        {3, {{3}}},
        {4, {{2, 2}}},
        {5, {{2, 3}}},
        {7, {{4, 3}, {2, 5}, {1, 3, 3}}},
        {8, {{5, 3}, {3, 5}, {1, 3, 4}}},
        {12, {{3, 5, 4}}},
        {15, {{2, 4, 4, 5}}},
    };
    for (const auto& [total, shapes] : allowed) {
        std::set<Shares> seen;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            seedSpread(seed);
            csGD gd = prepared(100, csGD::kindFood, 4);
            gd.type2_setTag(total);
            Shares s;
            for (int t = 1; t <= 5; ++t) {
                // Each share has to sit on its own food type. Two shares on one type would leave
                // fewer entries here, and the shape would no longer match.
                if (gd.goals[2][t]) s.insert(gd.goals[2][t]);
            }
            for (int t = 6; t <= 7; ++t) EXPECT_EQ(gd.goals[2][t], 0u);
            seen.insert(s);
        }
        EXPECT_EQ(seen, shapes) << "T=" << total;
    }
}

TEST_F(CsGD, FoodLeavesThroughTheLowestCellsOfEachColumn) {
    csGD gd = prepared(30, csGD::kindFood, 4);
    // Removing y 0 to 4 leaves the lowest cell at y 5, just above the highest row that an exit may
    // have.
    for (int y = 0; y <= 4; ++y) gd.board[h_pos(0, y)] = 0;  // column 0: no cell low enough
    gd.board[h_pos(3, 0)] = 0;  // column 3 starts at y 2 with neighbours below: no exit
    gd.board[h_pos(3, 1)] = 0;
    // Columns 4 and 6 now have a gap at y 1 but keep their cell at y 0, so they still have their
    // exit there. Their gaps are what frees column 5, whose neighbours at y 1 are both gone.
    for (int x : {4, 5, 6}) gd.board[h_pos(x, 1)] = 0;  // column 5 starts at y 2 with none: exit
    gd.board[h_pos(5, 0)] = 0;
    gd.type2_setBpos();
    std::vector<h_pos> expected = {h_pos(1, 0), h_pos(2, 0), h_pos(4, 0), h_pos(5, 2),
                                   h_pos(6, 0), h_pos(7, 0), h_pos(8, 0)};
    // Comparing vectors also checks the order, which goes by column from left to right.
    EXPECT_EQ(gd.exitCells, expected);
}

TEST_F(CsGD, MireShapesMatchTheirBudget) {
    // Cells in each shape, indexed by shape number. Number 0 is no shape, which is why the loop
    // below insists on numbers above it.
    static const int size[16] = {0, 4, 4, 4, 5, 5, 4, 5, 6, 6, 9, 8, 9, 9, 12, 13};
    for (int budget = 8; budget <= 27; ++budget) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            // Budgets span fewer than 31 values, so each pair of seed and budget gives a different
            // number and no two cases share a sequence.
            seedSpread(seed * 31 + static_cast<uint32_t>(budget));
            std::multiset<int> shapes;
            csGD::type3_getFlag(budget, shapes);
            int total = 0;
            for (int s : shapes) {
                EXPECT_GT(s, 0);
                total += size[s];
            }
            EXPECT_GE(shapes.size(), 2u);
            EXPECT_LE(shapes.size(), 4u);
            if (budget <= 11) {
                // Small budgets have to be met exactly. The smallest shape has 4 cells, so a
                // budget of 8 can only be 4 + 4.
                EXPECT_EQ(total, budget);
                if (budget == 8) {
                    EXPECT_EQ(shapes.size(), 2u);
                }
            } else {
                EXPECT_NEAR(total, budget, 4) << "budget " << budget << " seed " << seed;
            }
        }
    }
}

TEST_F(CsGD, MireOverMissingCellsDoesNotCount) {
    csGD gd = prepared(30, csGD::kindMire, 4);
    for (int i = 0; i < 81; ++i) gd.board.b[i] = 0;
    gd.board[h_pos(1, 1)] = 1;  // only the lower-left quadrant has cells: it comes first
    gd.board[h_pos(2, 2)] = 1;
    gd.board[h_pos(8, 8)] = 1;
    // makeBack normally fills the cell order. The board is built by hand here, so its cells have
    // to be listed by hand too.
    gd.cellOrder.push_back(h_pos(1, 1));
    gd.cellOrder.push_back(h_pos(2, 2));
    gd.cellOrder.push_back(h_pos(8, 8));
    zu_srand(8);
    const int mire = gd.type3_setMireByFlag(std::multiset<int>{10});  // the full 3 x 3 block
    // The block covers nine places, but only (1, 1) and (2, 2) hold cells, so only these two count
    // towards the goal.
    EXPECT_EQ(mire, 2);
    // In the mask 0 means mire and 1 means none, the reverse of the board, where 0 means no cell.
    EXPECT_EQ(gd.mireMask[h_pos(3, 3)], 0);  // stamped, though no cell is there
    EXPECT_EQ(gd.mireMask[h_pos(8, 8)], 1);
}

TEST_F(CsGD, EarlyMireLevelUsesTwoSmallShapes) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        zu_srand(seed);
        csGD gd = prepared(4, csGD::kindMire, 4);
        gd.setCt();
        // The board has to be cut before the mire is laid, since mire counts only where a cell
        // exists.
        gd.makeBack();
        gd.setGoodType();
        gd.set2Tt3();
        EXPECT_EQ(gd.goals[2][csGD::mireType], static_cast<unsigned>(gd.mireCount()));
        // Two shapes of 4 cells make 8 at most; places without a cell bring the number down.
        EXPECT_LE(gd.goals[2][csGD::mireType], 8u);
        EXPECT_GE(gd.goals[2][csGD::mireType], 4u);
        EXPECT_GE(gd.moves, 12u);
        // Four colours give the range 12 to 0.7 * (16 - 12) * 5 + 12 = 26.
        EXPECT_LE(gd.moves, 26u);
    }
}

TEST_F(CsGD, BossTakesOneToFourColoursAndLivesFromThem) {
    std::set<int> colourCounts;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        seedSpread(seed);
        csGD gd = prepared(5, csGD::kindBoss, 4);
        gd.setCt();
        gd.setGoodType();
        gd.set2Tt4();
        EXPECT_EQ(gd.goals[0][0], 0u);  // no boss below level 5
        int n = 0;
        for (int c = 1; c <= 7; ++c) {
            if (gd.goals[0][c] == 0) continue;
            EXPECT_EQ(gd.goals[0][c], static_cast<unsigned>(csGD::bossColourMark));
            EXPECT_TRUE(gd.usedColours.count(c));
            ++n;
        }
        colourCounts.insert(n);
        EXPECT_EQ(gd.usedRing.size(), 4 - n);  // boss colours are taken off the ring
        // The fraction is dropped: two colours give 544.5 and so 544. The index is the number of
        // boss colours, and with four of them the ring is left empty.
        const unsigned lives[5] = {0, 297, 544, 792, 1039};  // n * 247.5 + 49.5
        EXPECT_EQ(gd.goals[1][0], lives[n]);
    }
    EXPECT_EQ(colourCounts, (std::set<int>{1, 2, 3, 4}));

    csGD later = prepared(171, csGD::kindBoss, 4);
    later.setCt();
    later.setGoodType();
    later.set2Tt4();
    // The fixture's table names level 5 many times over, but a level counts once, so the answer is
    // 3 and not 40.
    EXPECT_EQ(later.goals[0][0], 3u);  // bosses at 5, 50 and 170 lie below
}

TEST_F(CsGD, RetryKeepsTheLevelAndClearsTheAttempt) {
    zu_srand(12);
    csGD gd;
    gd.setData(5);  // a boss level in this table
    ASSERT_EQ(gd.kind, csGD::kindBoss);
    // Taken before the attempt's fields are dirtied, so the comparison after the reset shows that
    // the same level is kept and not drawn again.
    std::string before = gametest::describe(gd);
    gd.movesUsed = 7;
    gd.movesBought = 5;
    gd.continues = 1;
    gd.score = 900;
    gd.stars = 2;
    gd.goldWon = 30;
    gd.goals[2][0] = 55;  // damage dealt
    gd.reset_gd();
    EXPECT_EQ(gametest::describe(gd), before);
    // The fields are unsigned and small, so one sum checks them together: a single field left over
    // makes it differ from zero.
    EXPECT_EQ(gd.movesUsed + gd.movesBought + gd.continues + gd.score + gd.stars + gd.goldWon, 0u);
}

TEST_F(CsGD, SharedDescriptionIsOneObject) {
    // Compares addresses, not contents, so two equal copies would fail.
    EXPECT_EQ(share_sgd(), sharec_sgd());
}

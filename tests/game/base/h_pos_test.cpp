/*
 * Pins down the small value types under the 9 x 9 board: cell coordinates and their mapping to
 * points, per-cell tables with a spare entry for cells off the board, a ring container, shuffled
 * arrays and a clamp. The tests often read public fields and slots directly, so they fix the
 * storage layout as well as the results. The board centre and the shuffled arrays are shared by
 * the whole process, so tests that depend on them set or restart them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "base/POS.h"
#include "base/bBack_type.h"
#include "base/cy_type.h"
#include "base/game_data.h"
#include "base/h_clamp.h"
#include "base/h_permutation.h"
#include "base/h_pos.h"
#include "base/h_size.h"
#include "base/zu_rand.h"

namespace {

// The initialiser copies the old centre before the body overwrites it, and the destructor puts it
// back however the test ends, so later tests see the centre they expect.
struct CentreScope {
    explicit CentreScope(engine::Vec2 c) : saved(POS::shareOb()) { POS::shareOb() = c; }
    ~CentreScope() { POS::shareOb() = saved; }
    engine::Vec2 saved;
};

}  // namespace

TEST(HPos, LessPosOrdersRowFirstThenColumn) {
    h_pos::less_pos less;
    EXPECT_TRUE(less(h_pos(8, 0), h_pos(0, 1)));
    EXPECT_FALSE(less(h_pos(0, 1), h_pos(8, 0)));
    EXPECT_TRUE(less(h_pos(2, 3), h_pos(3, 3)));
    EXPECT_FALSE(less(h_pos(3, 3), h_pos(3, 3)));
    EXPECT_TRUE(less(h_pos(-1, -1), h_pos(0, -1)));  // signed comparisons

    // Listed out of order on purpose: the set sorts by row, then by column within row 2.
    std::set<h_pos, h_pos::less_pos> cells = {h_pos(1, 2), h_pos(0, 3), h_pos(8, 0), h_pos(0, 2)};
    std::vector<h_pos> walk(cells.begin(), cells.end());
    EXPECT_EQ(walk, (std::vector<h_pos>{h_pos(8, 0), h_pos(0, 2), h_pos(1, 2), h_pos(0, 3)}));
}

TEST(HPos, KeypadDigitsNameTheNeighbours) {
    const h_pos c(4, 4);
    // Digits 7 to 9 lie at y + 1 and digits 1 to 3 at y - 1, so y grows upward. 5 and the tried
    // values outside 1 to 9 give the cell itself.
    const struct {
        int k;
        h_pos expected;
    } cases[] = {
        {7, {3, 5}}, {8, {4, 5}}, {9, {5, 5}}, {4, {3, 4}}, {5, {4, 4}}, {6, {5, 4}},
        {1, {3, 3}}, {2, {4, 3}}, {3, {5, 3}}, {0, {4, 4}}, {10, {4, 4}}, {-3, {4, 4}},
    };
    for (const auto& tc : cases) EXPECT_EQ(c.getNumId(tc.k), tc.expected) << "k=" << tc.k;
    EXPECT_EQ(h_pos(4, 8).getNumId(8), h_pos(4, 9));  // outside the board is allowed
}

TEST(POS, CellCentresAndPointsRoundTripAroundTheBoardCentre) {
    CentreScope scope(engine::Vec2(384, 440));
    for (int y = 0; y < 9; ++y) {
        // The inner call turns the cell into its centre point, the outer overload turns that point
        // back into a cell.
        for (int x = 0; x < 9; ++x) EXPECT_EQ(POS::_ptp(POS::_ptp(h_pos(x, y))), h_pos(x, y));
    }
    EXPECT_EQ(POS::_ptp(h_pos(4, 4)), engine::Vec2(384, 440));
    // Cells are 80 units apart and cell 4 sits on the centre, so column 0 is 4 x 80 = 320 to the
    // left.
    EXPECT_FLOAT_EQ(POS::getFx(0), 384 - 320);
    EXPECT_FLOAT_EQ(POS::getFy(8), 440 + 320);

    // The edge is 4.5 cells of 80 from the centre, half a cell beyond the centre of column 0.
    const float left = 384 - 360;
    EXPECT_EQ(POS::_ptp(engine::Vec2(left, 440)).x, 0);       // exactly on the left edge
    EXPECT_EQ(POS::_ptp(engine::Vec2(left - 1, 440)).x, -1);  // one unit outside
    // Needs rounding down: -81 / 80 must give -2, where truncation toward zero would give -1.
    EXPECT_EQ(POS::_ptp(engine::Vec2(left - 81, 440)).x, -2);
    EXPECT_EQ(POS::_ptp(engine::Vec2(384 + 360, 440)).x, 9);
    EXPECT_EQ(POS::_ptp(engine::Vec2(384, 440 - 361)).y, -1);
}

TEST(POS, OnlyOrthogonalNeighboursAreNear) {
    EXPECT_TRUE(POS::is_near(h_pos(3, 3), h_pos(3, 4)));
    EXPECT_TRUE(POS::is_near(h_pos(3, 3), h_pos(2, 3)));
    EXPECT_FALSE(POS::is_near(h_pos(3, 3), h_pos(4, 4)));
    EXPECT_FALSE(POS::is_near(h_pos(3, 3), h_pos(3, 3)));
    EXPECT_FALSE(POS::is_near(h_pos(3, 3), h_pos(3, 5)));
}

TEST(POS, BorderBarLiesBetweenTheTwoCells) {
    // With the centre at the origin, cell (4, 4) spans -40 to 40 on both axes and the vertices
    // read as plain offsets.
    CentreScope scope(engine::Vec2(0, 0));
    engine::Vec2 v[4];
    POS::setKVertices4Kuang(h_pos(4, 4), h_pos(4, 5), v);  // one above the other: horizontal bar
    // The shared border is y = 40; the bar reaches 2 units to each side of it and 2 past the
    // cell's corners. The vertices go left, right along the lower edge, then along the upper one.
    EXPECT_EQ(v[0], engine::Vec2(-42, 38));
    EXPECT_EQ(v[1], engine::Vec2(42, 38));
    EXPECT_EQ(v[2], engine::Vec2(-42, 42));
    EXPECT_EQ(v[3], engine::Vec2(42, 42));
    POS::setKVertices4Kuang(h_pos(4, 4), h_pos(5, 4), v);  // side by side: vertical bar
    EXPECT_EQ(v[0], engine::Vec2(38, -42));
    EXPECT_EQ(v[3], engine::Vec2(42, 42));
}

TEST(BBackType, OutsideTheBoardIsTheSpareByte) {
    bBack_type b;
    EXPECT_EQ(b[h_pos(-1, 0)], 1);  // fresh: every byte 1, the spare too
    // Only the spare changes here: the board byte at (8, 8) still reads 1 afterwards.
    b.clear();
    EXPECT_EQ(b[h_pos(-1, 0)], 0);
    EXPECT_EQ(b[h_pos(8, 8)], 1);

    // The copy shows that a write off the board lands in byte 81 and leaves the 81 board bytes, 0
    // to 80, as they were.
    bBack_type before = b;
    b[h_pos(9, 9)] = 7;
    EXPECT_EQ(b.b[81], 7);
    EXPECT_EQ(b[h_pos(0, -1)], 7);  // every outside read sees the spare
    EXPECT_EQ(std::memcmp(b.b, before.b, 81), 0);

    b[h_pos(2, 3)] = 0;
    EXPECT_EQ(b.b[2 + 9 * 3], 0);
}

TEST(GameData, CellsOutsideTheBoardReadEmpty) {
    game_data d;
    for (const gd_type& c : d.cells) {
        EXPECT_EQ(c.candy, nullptr);
        EXPECT_EQ(c.delay, 0);
    }
    csCandy* fake = reinterpret_cast<csCandy*>(&d);  // never dereferenced
    d.spare.candy = fake;
    // Reading a cell off the board empties the spare before handing it out, so the marker must be
    // planted again for the second read.
    EXPECT_EQ(d[h_pos(9, 0)].candy, nullptr);
    d.spare.candy = fake;
    EXPECT_EQ(d[h_pos(0, -1)].candy, nullptr);
    EXPECT_EQ(&d[h_pos(-5, 3)], &d.spare);

    d[h_pos(3, 2)].candy = fake;
    // Cells are stored row by row: (3, 2) is entry 2 x 9 + 3 = 21.
    EXPECT_EQ(d.cells[2 * 9 + 3].candy, fake);
    EXPECT_EQ(gd_type::max_delay, 5);
}

TEST(CyType, ClassesZeroAndOneMatchAndFoodIsClassTwo) {
    // The first argument matters too: 0 is no candy even in class 0, and in class 2 a 5 is food
    // while 6 is not.
    EXPECT_TRUE(cy_type(3, 0).isCandy());
    EXPECT_TRUE(cy_type(3, 1).isCandy());
    EXPECT_FALSE(cy_type(0, 0).isCandy());
    EXPECT_FALSE(cy_type(3, 2).isCandy());
    EXPECT_FALSE(cy_type(3, -1).isCandy());  // unsigned class test
    EXPECT_TRUE(cy_type(5, 2).isFood());
    EXPECT_FALSE(cy_type(6, 2).isFood());
    EXPECT_FALSE(cy_type(7, 2).isFood());  // the mire piece
    EXPECT_EQ(cy_type(2, 1), cy_type(2, 1));
    EXPECT_NE(cy_type(2, 1), cy_type(2, 0));
}

TEST(HSize, RingHoldsCapacityMinusOneThenLooksEmpty) {
    h_size<int, 1u, false> ring;
    ASSERT_EQ(ring.capacity, 32);
    for (int i = 0; i < 31; ++i) ring.push_back(i);
    EXPECT_EQ(ring.size(), 31);
    EXPECT_EQ(ring[30], 30);
    // Equal head and tail mean empty, so one slot must stay free. The 32nd push brings the tail
    // round to the head, and the ring then reports no contents.
    ring.push_back(31);
    EXPECT_EQ(ring.head, ring.tail);
    EXPECT_TRUE(ring.empty());
    EXPECT_EQ(ring.size(), 0);
}

TEST(HSize, ContentsWrapAroundFromHead) {
    h_size<h_pos, 3u, false> ring;
    ASSERT_EQ(ring.capacity, 128);
    // Starting at 126 of 128 puts the three items in slots 126, 127 and 0 and leaves the tail at
    // 1; the size is (1 - 126) modulo 128 = 3.
    ring.head = ring.tail = 126;
    ring.push_back(h_pos(1, 1));
    ring.push_back(h_pos(2, 2));
    ring.push_back(h_pos(3, 3));
    EXPECT_EQ(ring.tail, 1);
    EXPECT_EQ(ring.size(), 3);
    EXPECT_EQ(ring[2], h_pos(3, 3));
    EXPECT_EQ(ring.items[0], h_pos(3, 3));

    std::vector<h_pos> walked;
    // The walk must compare with != because after wrapping the end index, 1, is smaller than the
    // first, 126.
    for (auto id = ring.begin_id(); id != ring.end_id(); ++id) walked.push_back(ring.at(id));
    EXPECT_EQ(walked, (std::vector<h_pos>{h_pos(1, 1), h_pos(2, 2), h_pos(3, 3)}));

    EXPECT_EQ(ring.pop_front(), h_pos(1, 1));
    EXPECT_EQ(ring.size(), 2);
    h_size<h_pos, 3u, false> copy = ring;  // a copy owns its own storage
    copy[0] = h_pos(9, 9);
    EXPECT_EQ(ring[0], h_pos(2, 2));
    ring.clear();
    EXPECT_EQ(ring.head, 0);
    EXPECT_TRUE(ring.empty());
}

TEST(HSize, IndexAdvancesModuloCapacity) {
    h_sizename::id_base<4u, false> id(255);
    ++id;
    EXPECT_EQ(id.v, 0);
}

TEST(HPermutation, ValuesStayAPermutationAndTheArrayIsShared) {
    auto& p = h_permutation<1, 7>::share();
    const int* first = p.getValue();
    // Copied before the next getValue(), which reorders the same array in place.
    std::multiset<int> values(first, first + 7);
    EXPECT_EQ(values, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7}));
    const int* again = p.getValue();
    EXPECT_EQ(first, again);  // the same shared array, now in a new order

    auto& q = h_permutation<0, 9>::share();
    q.rerand();
    std::multiset<int> digits(q.a, q.a + 10);
    EXPECT_EQ(digits, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(HPermutation, FirstUseShufflesOncePerValueAndEachShuffleDrawsOncePerPosition) {
    // Earlier use of this shared object would have spent its first shuffle already; restarting
    // makes share() do it again from the known seed.
    h_permutation<1, 7>::restart();
    zu_srand(99);
    h_permutation<1, 7>::share();
    zu_rand_state_type afterFirstUse = zu_rand_state();
    zu_srand(99);
    // Seven values shuffled seven times with one draw per position make 7 x 7 = 49 draws.
    for (int i = 0; i < 49; ++i) zu_rand();
    EXPECT_EQ(std::memcmp(afterFirstUse.table, zu_rand_state().table, sizeof afterFirstUse.table), 0);

    zu_save_rand_seed();
    h_permutation<1, 7>::share().getValue();
    zu_rand_state_type viaShuffle = zu_rand_state();
    // Back to the state before the shuffle, so seven plain draws can be compared with the one
    // reshuffle made by getValue().
    zu_restore_rand_seed();
    for (int i = 0; i < 7; ++i) zu_rand();
    zu_rand_state_type viaDraws = zu_rand_state();
    EXPECT_EQ(std::memcmp(viaShuffle.table, viaDraws.table, sizeof viaDraws.table), 0);
    EXPECT_EQ(viaShuffle.front, viaDraws.front);
}

TEST(HClamp, LimitsToTheRangeInEitherOrder) {
    EXPECT_EQ(h_clamp(5, 1, 3), 3);
    EXPECT_EQ(h_clamp(5, 3, 1), 3);
    EXPECT_EQ(h_clamp(-2, 3, 1), 1);
    EXPECT_EQ(h_clamp(2, 1, 3), 2);
    EXPECT_FLOAT_EQ(h_clamp(0.7f, 1.2f, 0.7f), 0.7f);
}

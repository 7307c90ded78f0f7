#include "BoardFixture.h"

using boardtest::BoardFixture;

namespace {

class MatchFinding : public BoardFixture {};

// Rows are top first; everything not written is the background, which holds no line.
TEST_F(MatchFinding, GroupsOfSmallBoards) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int groups;
        int cells;
    } cases[] = {
        {"three in a row", {"1o1o1o"}, 1, 3},
        {"three in a column", {"1o", "1o", "1o"}, 1, 3},
        {"four in a row", {"2o2o2o2o"}, 1, 4},
        {"five in a row", {"3o3o3o3o3o"}, 1, 5},
        {"hard fruit match plain fruit", {"1o1h1o"}, 1, 3},
        {"an L of five", {"1o", "1o", "1o1o1o"}, 1, 5},
        {"a T of five", {"1o1o1o", "bg1o", "bg1o"}, 1, 5},
        {"a plus of five", {"bg1o", "1o1o1o", "bg1o"}, 1, 5},
        {"two separate groups", {"1o1o1obg1o1o1o"}, 2, 6},
        {"an L of three is no match", {"1o", "1o1o"}, 0, 0},
        {"a food piece breaks the run", {"1o1o1f1o1o"}, 0, 0},
        {"a goal icon breaks the run", {"1o1o3g1o1o"}, 0, 0},
        {"a run of two under a run of three", {"1o1o1o", "1o1o"}, 1, 3},
    };
    buildPlain();
    for (const Case& c : cases) {
        paint(c.rows);
        EXPECT_EQ(groups(), c.groups) << c.what;
        EXPECT_EQ(groupCells(), c.cells) << c.what;
    }
    // Only the cells in straight runs clear: a stub beside a run stays.
    paint({"1o1o1o", "1o"});
    ASSERT_EQ(groups(), 1);
    EXPECT_EQ(board->matchRing[0].count(h_pos(0, 7)), 0u);
}

TEST_F(MatchFinding, NoSearchOnABoardWithAnEmptyCellOnceStarted) {
    buildPlain();
    paint({"1o1o1o", "bgbgbgbgbgbgbgbg.."});
    EXPECT_EQ(groups(), 0);
    board->started = false;
    EXPECT_EQ(groups(), 1);
}

TEST_F(MatchFinding, TheFirstBoardHoldsNoReadyLineOnAnyShape) {
    for (unsigned level : {0u, 4u, 8u, 16u, 44u, 99u, 150u}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            build(level, [](csGD&) {}, seed);
            // Before the loop has touched it: the setup alone must leave no line.
            board->started = false;
            EXPECT_EQ(groups(), 0);
            board->started = true;
        }
    }
}

TEST_F(MatchFinding, PossibleMoveIntoACell) {
    buildPlain();
    csMover::cell_set s;
    // Left, right and upper neighbours of one type: a move.
    paint({"", "", "", "", "bg3obg", "3o1o3o"});
    board->game_fgood(s, h_pos(1, 3));
    EXPECT_EQ(s.size(), 3u);
    // Only left and right, nothing beyond: no move.
    paint({"", "", "", "", "", "3o1o3o"});
    board->game_fgood(s, h_pos(1, 3));
    EXPECT_LT(s.size(), 3u);
    // A pair of one type with nothing beyond must not hide a real move of another type.
    paint({"", "", "", "", "bg2o", "3o1o3o", "bg2o", "bg2o"});
    for (int i = 0; i < 20; ++i) {
        board->game_fgood(s, h_pos(1, 3));
        EXPECT_EQ(s.size(), 3u) << "draw " << i;
    }
}

TEST_F(MatchFinding, AnyMoveSearchSeesMovesThroughFoodAndIcons) {
    buildPlain();
    // Background, then one line that only a swap with the food piece completes: fruit (3,0)
    // moves up into the food's cell (3,1) beside the two 1s.
    paint({"", "", "", "", "", "", "", "bg1o1o2f", "bgbgbg1o"});
    // Make sure the background alone offers no ordinary move.
    bool fast = false;
    for (int i = 0; i < board->cellOrder->size(); ++i) {
        csMover::cell_set s;
        board->game_fgood(s, (*board->cellOrder)[i]);
        fast = fast || s.size() >= 3;
    }
    ASSERT_FALSE(fast) << "the fixture's background must hold no ordinary move";
    board->game_fgood();
    EXPECT_TRUE(board->fgoodFound());
    csMover::cell_set t;
    board->trial_swap(h_pos(3, 1), h_pos(3, 0), t);
    EXPECT_EQ(t.size(), 3u);
    // Without that piece the board has no move at all.
    set(h_pos(3, 0), "bg");
    board->game_fgood();
    EXPECT_FALSE(board->fgoodFound());
}

TEST_F(MatchFinding, TheMoveEvaluatorPicksOnlySwapsThatFormALine) {
    buildPlain();
    // Around (4,4): three 2s as neighbours (left, right, below) and the cell itself a 1; the
    // piece that moves in must not be counted in its old place.
    paint({"", "", "", "", "bg2obg2o1o2o", "bgbgbgbg2o"});
    for (bool byCount : {false, true}) {
        fgood_type r;
        board->game_fgood(h_pos(4, 4), r, byCount);
        ASSERT_TRUE(r.found);
        csMover::cell_set t;
        board->trial_swap(r.from, r.to, t);
        EXPECT_GE(t.size(), 3u);
        EXPECT_EQ(r.count, t.size());
    }
    // Random boards: whatever it picks clears something.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        std::printf("evaluator seed %u\n", seed);
        buildPlain({1, 2, 3, 4}, seed);
        for (int i = 0; i < board->cellOrder->size(); ++i) {
            const h_pos c = (*board->cellOrder)[i];
            fgood_type r;
            board->game_fgood(c, r, seed % 2 == 0);
            if (!r.found) continue;
            csMover::cell_set t;
            board->trial_swap(r.from, r.to, t);
            EXPECT_GE(t.size(), 3u) << "seed " << seed << " cell " << c.x << "," << c.y;
        }
    }
}

}  // namespace

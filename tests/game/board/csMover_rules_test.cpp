// Scoring, numbers, gravity through holes, food exits, the anti-repeat rule, props and mire.
#include "BoardFixture.h"
#include "shops/shop_prop.h"

using boardtest::BoardFixture;

namespace {

class BoardRules : public BoardFixture {
protected:
    // Takes the pieces of `cells` off the board as one cleared group and scores it.
    int clearGroup(const std::vector<h_pos>& cells) {
        // The difference in score is returned, so earlier cases on the same board don't count.
        const int before = board->score;
        for (const h_pos& c : cells) {
            csCandy* p = board->pieces[c].candy;
            p->pos = c;
            // The piece must be on the list before game_pop empties its cell, because the cell's
            // pointer is the one used to reach it.
            board->removed.push_back(p);
            board->game_pop(c);
        }
        // The scoring call comes once, after the loop, so that the listed pieces count as one
        // group; the group part of the score depends on how many there are.
        board->game_rpc();
        return board->score - before;
    }
    // The cell must hold a piece: the pointer is followed without a check.
    void setLt(const h_pos& c, int lt) { board->pieces[c].candy->lt = lt; }
    // A plain full board with the cells listed missing.
    csBoard* buildShape(const std::vector<h_pos>& holes) {
        // The generated level is overwritten in the callback. In the shape map a 0 is a missing
        // cell; in mireMask a 0 is mire, so a freshly constructed map means no mire. The cell
        // order and the exits belong to the generated shape and are emptied along with it.
        return build(0, [&](csGD& gd) {
            gd.kind = csGD::kindClear;
            gd.board.clear();
            for (const h_pos& h : holes) gd.board[h] = 0;
            gd.mireMask = bBack_type();
            gd.cellOrder.clear();
            gd.exitCells.clear();
            for (auto& h : gd.hardFlag) h = 0;
        });
    }
    // The first of these levels that generates as `kind`.
    csBoard* buildKind(unsigned kind) {
        // The fixed seed makes the search meet the same levels in every run. Each pass replaces
        // the fixture's board, so on success the board of the right kind is already in place;
        // after level 99 the result is null, which callers must check.
        zu_srand(zu_fixed_seed(77, 0));
        for (unsigned level = 1; level < 100; ++level) {
            build(level, [](csGD&) {}, 0);
            if (board->levelKind == kind) return board;
        }
        return nullptr;
    }
};

// A score is a group part, 3 for three pieces and 15 for five, plus 3 * (lt + 1) for each piece.
// While the goal bonus holds, a piece adds (lt + 1) squared as well: lts 0, 1, 2 under a goal of
// 100 give 3 + 4 + 10 + 18 = 35, and 21 without a goal. A goal of 0 gives no bonus, not even to
// the first piece.
TEST_F(BoardRules, GroupScoresAtTheBoundaries) {
    struct Case {
        const char* what;
        int size;
        int lts[5];
        unsigned goal;  // goals[0][1]
        int score;
    } cases[] = {
        {"three plain, no goal", 3, {0, 0, 0}, 0, 3 + 9},
        {"three numbered, goal open", 3, {0, 1, 2}, 100, 3 + (3 + 1) + (6 + 4) + (9 + 9)},
        {"three numbered, no goal", 3, {0, 1, 2}, 0, 3 + 3 + 6 + 9},
        {"five plain", 5, {0, 0, 0, 0, 0}, 0, 15 + 15},
        // The bonus holds while the count before the piece is at most the goal.
        {"goal of 2 reached inside the group", 5, {0, 0, 0, 0, 0}, 2, 15 + 15 + 3},
    };
    buildPlain();
    for (const Case& c : cases) {
        // The first string is the top row, y = 8, so the pieces land on (0,8) to (4,8).
        paint({"1o1o1o1o1o"});
        share_sgd()->goals[0][1] = c.goal;
        // Counts would carry over from the case before. The goal of 2 needs a start at 0: the
        // pieces that find 0, 1 and 2 get a bonus of 1 each, the last two get none, hence the
        // extra 3.
        for (auto& row : board->numbersCleared)
            for (int& v : row) v = 0;
        std::vector<h_pos> cells;
        for (int i = 0; i < c.size; ++i) {
            cells.push_back(h_pos(i, 8));
            setLt(h_pos(i, 8), c.lts[i]);
        }
        EXPECT_EQ(clearGroup(cells), c.score) << c.what;
        // The emptied cells must be filled again before the next case sets numbers on them.
        ASSERT_TRUE(settle());
    }
}

// The order of the rows matters, since the counts run on from row to row. With a goal of 1, the
// first flag 2 piece of types 1 and 7 earns 100 on top of 88 and the second only 88. So here the
// bonus ends once the count equals the goal, one piece earlier than for plain fruit.
TEST_F(BoardRules, FoodMirePiecesAndIconsScoreByTheirKind) {
    buildPlain();
    csGD* gd = share_sgd();
    gd->goals[2][1] = 1;
    gd->goals[2][7] = 1;
    struct Case {
        int type, flag, score;
    } cases[] = {{1, 2, 188}, {1, 2, 88}, {7, 2, 188}, {7, 2, 88}, {2, 2, 88}, {4, 3, 8888}, {1, 3, 0}, {3, 3, 0}};
    for (const Case& c : cases) {
        csCandy* p = csCandy::create(c.type, c.flag);
        board->piecesLayer->addChild(p);
        const int before = board->score;
        board->game_drpc(p);
        EXPECT_EQ(board->score - before, c.score) << c.type << "," << c.flag;
    }
}

// One queued group of three leads to numbers that add up to 3, and the call empties the queue. The
// cells found on the board must be the same as those remembered in newLtSet.
TEST_F(BoardRules, NumbersLandOnThePiecesOfAPossibleMove) {
    buildPlain();
    grp_type g;
    g.size = 3;
    board->groupRing.push_back(g);
    share_sgd()->movesUsed += 1;
    board->game_NewLt();
    int total = 0;
    csMover::cell_set numbered;
    for (int i = 0; i < board->cellOrder->size(); ++i) {
        const h_pos c = (*board->cellOrder)[i];
        // The comma keeps both the insert and the addition under the if.
        if (board->pieces[c].candy->lt) numbered.insert(c), total += board->pieces[c].candy->lt;
    }
    EXPECT_EQ(total, 3);
    EXPECT_EQ(numbered, csBoardState::share().newLtSet);
    EXPECT_TRUE(board->groupRing.empty());
    // The next move wipes them.
    share_sgd()->movesUsed += 1;
    // The first call used up the queued group, so the second move needs its own.
    board->groupRing.push_back(g);
    board->game_NewLt();
    for (const h_pos& c : numbered) {
        // A cell picked again may carry a new number, so only cells left out of the new set must
        // be back at 0.
        if (!csBoardState::share().newLtSet.count(c)) {
            EXPECT_EQ(board->pieces[c].candy->lt, 0);
        }
    }
}

TEST_F(BoardRules, AClearedCellWaitsFourStepsThenTakesThePieceAbove) {
    buildPlain();
    // Remembered before the pop, because the fifth step moves this piece out of (4,5) and the
    // check is for the same piece, not one of the same kind.
    csCandy* above = board->pieces[h_pos(4, 5)].candy;
    board->game_pop(h_pos(4, 4));
    for (int step = 1; step <= 4; ++step) {
        board->game_dwon();
        EXPECT_EQ(board->pieces[h_pos(4, 4)].candy, nullptr) << "step " << step;
    }
    board->game_dwon();
    EXPECT_EQ(board->pieces[h_pos(4, 4)].candy, above);
}

// The cell under test is always (4,4). With only (4,5) missing, a piece slides in from either
// upper diagonal; with the whole row of three above missing, the piece at (4,6) passes through;
// with (4,6) missing too, nothing can reach the cell and a piece is made there.
TEST_F(BoardRules, GravityThroughHoles) {
    struct Case {
        const char* what;
        std::vector<h_pos> holes;
        std::vector<h_pos> sources;  // where the piece for (4,4) may come from; empty: a new one
    } cases[] = {
        {"diagonal past a one-cell hole", {h_pos(4, 5)}, {h_pos(3, 5), h_pos(5, 5)}},
        {"two rows above a hole one cell high", {h_pos(3, 5), h_pos(4, 5), h_pos(5, 5)}, {h_pos(4, 6)}},
        {"created under a hole with nothing above",
         {h_pos(3, 5), h_pos(4, 5), h_pos(5, 5), h_pos(4, 6)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildShape(c.holes);
        ASSERT_TRUE(settle());
        std::set<csCandy*> allowed;
        for (const h_pos& s : c.sources) allowed.insert(board->pieces[s].candy);
        std::set<csCandy*> before;
        // Every piece on the board is noted, so in the case without sources a piece that merely
        // moved in from elsewhere fails the check.
        for (int i = 0; i < board->cellOrder->size(); ++i) before.insert(board->pieces[(*board->cellOrder)[i]].candy);
        board->game_pop(h_pos(4, 4));
        // Four steps of waiting and the fifth that fills the cell.
        for (int step = 0; step < 5; ++step) board->game_dwon();
        csCandy* now = board->pieces[h_pos(4, 4)].candy;
        ASSERT_NE(now, nullptr);
        if (allowed.empty()) {
            EXPECT_EQ(before.count(now), 0u) << "a new piece";
        } else {
            EXPECT_EQ(allowed.count(now), 1u);
        }
    }
}

TEST_F(BoardRules, FoodReachingAnExitLeavesAndScores) {
    ASSERT_NE(buildKind(csGD::kindFood), nullptr);
    ASSERT_TRUE(settle());
    // Throws if the level has no exit, which ends the test instead of using a bad cell.
    const h_pos exit = sharec_sgd()->exitCells.at(0);
    set(exit, "1f");
    const int cleared = board->cleared[2][1], score = board->score;
    board->game_rfind();
    EXPECT_EQ(board->pieces[exit].candy, nullptr);
    // The first index of cleared is the flag and the second the type, so [2][1] counts the food
    // written as "1f".
    EXPECT_EQ(board->cleared[2][1], cleared + 1);
    // A lower bound, because food that a goal still wants scores 188 instead of 88.
    EXPECT_GE(board->score - score, 88);
    ASSERT_TRUE(settle());
}

TEST_F(BoardRules, AFreshTypeFourTimesInARowComesPlainTheFifthTimeRedrawn) {
    buildPlain({3, 4});
    csGD* gd = share_sgd();
    // With type 3 as the only colour, every draw repeats the last one. The hardness of 1 and the
    // uneven made counts push towards flag 1, so a 0 in the result comes from the repeat rule.
    // lastType starts at 0, so the first piece doesn't continue a run.
    gd->colourCount = 1;
    gd->colours[0] = 3;
    gd->hardFlag[3] = 1;
    gd->hardness[3] = 1.0f;
    board->made[0][3] = 1000;
    board->made[1][3] = 0;
    csBoardState::share().lastType = 0;
    std::vector<int> flags;
    for (int i = 0; i < 5; ++i) flags.push_back(board->newCandy(4)->flag);
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(csBoardState::share().repeatCount, 4);
}

// Sizes on the full 9 x 9 board: a square is 3 x 3, cut to 2 x 2 in a corner; a cross is 9 + 9 - 1
// = 17, as its centre lies in both lines. Each preview replaces the one before, otherwise the
// counts would grow from case to case.
TEST_F(BoardRules, PropPreviewsOnEdgesAndBesideHoles) {
    struct Case {
        const char* what;
        int prop;
        h_pos cell;
        size_t cells;
    } full[] = {
        {"square on a corner", 0, h_pos(0, 0), 4},
        {"square in the middle", 0, h_pos(4, 4), 9},
        {"cross on a corner", 1, h_pos(0, 0), 17},
        {"shell breaker without hard fruit", 3, h_pos(4, 4), 0},
        {"reshuffle takes every fruit", 5, h_pos(2, 7), 81},
        {"outside the board", 0, h_pos(9, 0), 0},
    };
    buildPlain();
    for (const Case& c : full) {
        board->game_fprop(c.prop, c.cell);
        EXPECT_EQ(board->highlight.size(), c.cells) << c.what;
    }
    // The fifth and sixth strings are rows y = 4 and y = 3, which puts the two hard fruits on
    // (4,4) and (4,3).
    paint({"", "", "", "", "bgbgbgbg1h", "bgbgbgbg1h"});
    board->game_fprop(3, h_pos(4, 4));
    EXPECT_EQ(board->highlight.size(), 2u) << "shell breaker on hard fruit";
    set(h_pos(4, 4), "1f");
    board->game_fprop(2, h_pos(4, 4));
    EXPECT_TRUE(board->highlight.empty()) << "colour blast on food";
    set(h_pos(4, 4), "1o");
    board->pieces[h_pos(4, 4)].candy->ltGuard = 2;
    board->game_fprop(4, h_pos(4, 4));
    EXPECT_TRUE(board->highlight.empty()) << "doubler on a guarded number";

    buildShape({h_pos(4, 4), h_pos(0, 4), h_pos(8, 4)});
    board->game_fprop(0, h_pos(4, 4));
    EXPECT_EQ(board->highlight.size(), 8u) << "square on a hole";
    // Row 3 is whole and column 4 lacks (4,4): 9 + 8 - 1 = 16.
    board->game_fprop(1, h_pos(4, 3));
    EXPECT_EQ(board->highlight.size(), 16u) << "cross in a row with holes";
    // Row 4 has six cells left and column 4 has eight. The shared centre is missing, so nothing is
    // counted twice and the sum is 14.
    board->game_fprop(1, h_pos(4, 4));
    EXPECT_EQ(board->highlight.size(), 14u) << "cross through a hole";
}

TEST_F(BoardRules, DroppedPropsActOrCostNothing) {
    buildPlain();
    pdata_type* rec = PageData::shareDatac();
    for (int i = 0; i < 6; ++i) rec->propUnlocked[i] = 1, rec->props[i] = 3;
    ASSERT_TRUE(settle());
    auto dropProp = [&](int prop, const h_pos& cell) {
        engine::Vec2 from = board->propButtonPos(prop), to = POS::_ptp(cell);
        touchBegin(1, from.x, from.y);
        frame();
        touchMove(1, to.x, to.y);
        frame();
        touchEnd(1, to.x, to.y);
        frame();
    };
    set(h_pos(4, 4), "1f");
    dropProp(2, h_pos(4, 4));
    EXPECT_EQ(rec->props[2], 3) << "a preview that found nothing uses no prop";
    ASSERT_TRUE(settle());
    // Taken after settling and compared before the next settle, so that matches made by falling
    // pieces don't mix with the prop's nine.
    const int cleared = board->piecesCleared;
    dropProp(0, h_pos(2, 2));
    EXPECT_EQ(rec->props[0], 2);
    EXPECT_EQ(board->piecesCleared - cleared, 9);
    // Only the drop that did something is counted as an assist.
    EXPECT_EQ(board->assists, 1);
    ASSERT_TRUE(settle());
    // Dropped below the board: nothing happens.
    engine::Vec2 from = board->propButtonPos(1);
    touchBegin(1, from.x, from.y);
    touchEnd(1, from.x + 200, from.y);
    EXPECT_EQ(rec->props[1], 3);
}

// The page depends on the reason: prop 1 is locked although three are left, prop 4 is unlocked but
// used up.
TEST_F(BoardRules, APropButtonThatCannotBeUsedOpensThePropShop) {
    buildPlain();
    pdata_type* rec = PageData::shareDatac();
    for (int i = 0; i < 6; ++i) rec->propUnlocked[i] = 1, rec->props[i] = 3;
    rec->propUnlocked[1] = 0;  // locked: its unlock offer
    rec->props[4] = 0;         // none left: its packs
    ASSERT_TRUE(settle());
    const struct {
        int prop;
        unsigned page;
    } cases[] = {{1, shop_prop::pageLocked}, {4, shop_prop::pagePacks}};
    for (const auto& c : cases) {
        engine::Vec2 at = board->propButtonPos(c.prop);
        touchBegin(1, at.x, at.y);
        frames(2);
        touchEnd(1, at.x, at.y);
        frames(30);
        ASSERT_NE(shop_prop::prop_ct, nullptr) << "prop " << c.prop;
        EXPECT_EQ(shop_prop::prop_ct->page(), c.page) << "prop " << c.prop;
        EXPECT_EQ(DATA::m_prop_tag, c.prop);
        EXPECT_FALSE(board->draggingProp);
        // While the shop is open, a drag on the board reaches the shop, not the board.
        const unsigned moves = sharec_sgd()->movesUsed;
        for (const auto& s : board->legal_swaps()) {
            csMover::cell_set cleared;
            board->trial_swap(s.first, s.second, cleared);
            // Passes over swaps that clear too little and over goal icons, whose swaps use no
            // move. The chosen drag would therefore count as a move if it reached the board.
            if (cleared.size() < 3 || board->pieces[s.first].candy->flag == 3) continue;
            drag(s.first, s.second);
            break;
        }
        frames(30);
        EXPECT_EQ(sharec_sgd()->movesUsed, moves) << "the board took a drag under the open shop";
        // The shop must be gone before the next case, or its check would find the old one.
        shop_prop::prop_ct->end_prop();
        frames(30);
        EXPECT_EQ(shop_prop::prop_ct, nullptr);
    }
    EXPECT_EQ(rec->props[0], 3) << "nothing was used";
}

TEST_F(BoardRules, GoalIconsActAsProps) {
    buildPlain();
    ASSERT_TRUE(settle());
    int cleared = board->piecesCleared;
    set(h_pos(4, 4), "1g");
    tap(h_pos(4, 4));
    EXPECT_EQ(board->piecesCleared - cleared, 9) << "type 1: the square around it";
    ASSERT_TRUE(settle());
    // Read again after settling, since refilling may have cleared more pieces.
    cleared = board->piecesCleared;
    set(h_pos(4, 4), "2g");
    tap(h_pos(4, 4));
    EXPECT_EQ(board->piecesCleared - cleared, 17) << "type 2: its row and column";
    ASSERT_TRUE(settle());
    paint({"", "", "", "", "bgbgbgbg3g1o", "", "", "1o"});
    int ones = 0;
    // Counted before the swap, while the fruits are still there. The expected total has one more
    // for the icon itself.
    for (int i = 0; i < board->cellOrder->size(); ++i) ones += board->mtype((*board->cellOrder)[i]) == 1;
    cleared = board->piecesCleared;
    const unsigned moves = share_sgd()->movesUsed;
    drag(h_pos(4, 4), h_pos(5, 4));
    EXPECT_EQ(board->piecesCleared - cleared, ones + 1) << "type 3: every fruit of the swapped colour";
    EXPECT_EQ(share_sgd()->movesUsed, moves);
    EXPECT_EQ(board->avoid[1], 20);
    ASSERT_TRUE(settle());
}

TEST_F(BoardRules, MireIsCoveredAndClearedWithTheFruitAbove) {
    ASSERT_NE(buildKind(csGD::kindMire), nullptr);
    ASSERT_TRUE(settle());
    std::vector<h_pos> mire;
    for (int i = 0; i < board->cellOrder->size(); ++i) {
        const h_pos c = (*board->cellOrder)[i];
        if (!board->exists(c)) continue;
        // Mire lies exactly on the existing cells whose mask entry is 0.
        EXPECT_EQ(board->overlay[c].candy != nullptr, (*board->mireMask)[c] == 0);
        if (board->overlay[c].candy) {
            mire.push_back(c);
            EXPECT_TRUE(board->overlay[c].candy->equal_cy(cy_type(7, 2)));
            EXPECT_NE(board->pieces[c].candy, nullptr) << "mire lies under a fruit";
        }
    }
    ASSERT_FALSE(mire.empty());
    const h_pos c = mire[0];
    const int before = board->cleared[2][7];
    board->game_fprop(0, c);
    board->game_rprop(0, 0, c);
    EXPECT_EQ(board->overlay[c].candy, nullptr);
    // At least one, because the 3 x 3 square may take in other mire cells.
    EXPECT_GE(board->cleared[2][7], before + 1);
    ASSERT_TRUE(settle());
}

}  // namespace

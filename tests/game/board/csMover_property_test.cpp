// Whole games on generated levels of every kind: after each settled move the board must be
// full, hold no ready line, keep every piece accounted for and offer a move.
#include <random>
#include <set>

#include "BoardFixture.h"

using boardtest::BoardFixture;

namespace {

class BoardInvariants : public BoardFixture {
protected:
    void check(const char* when) {
        SCOPED_TRACE(when);
        // Full board.
        for (int i = 0; i < board->cellOrder->size(); ++i) {
            const h_pos c = (*board->cellOrder)[i];
            if (board->exists(c)) {
                EXPECT_NE(board->pieces[c].candy, nullptr) << c.x << "," << c.y;
            }
        }
        // The running count of empty cells agrees (the search trusts it).
        EXPECT_FALSE(board->game_hempty());
        EXPECT_EQ(board->emptyCells, 0);
        // No ready line (a fresh pass, not the loop's remembered one).
        board->boardChanged();
        EXPECT_EQ(groups(), 0);
        // Made minus cleared is what is on the board, per class and type.
        int onBoard[4][8] = {};
        for (int i = 0; i < board->cellOrder->size(); ++i) {
            const h_pos c = (*board->cellOrder)[i];
            for (csCandy* p : {board->pieces[c].candy, board->overlay[c].candy}) {
                if (!p) continue;
                onBoard[p->flag][p->type] += 1;
                onBoard[p->flag][0] += 1;
            }
        }
        for (int f = 0; f < 4; ++f)
            for (int t = 0; t < 8; ++t)
                EXPECT_EQ(board->made[f][t] - board->cleared[f][t], onBoard[f][t]) << "class " << f << " type " << t;
        // Pieces at rest sit on their cells.
        for (int i = 0; i < board->cellOrder->size(); ++i) {
            const h_pos c = (*board->cellOrder)[i];
            if (csCandy* p = board->pieces[c].candy) {
                EXPECT_NEAR(p->getPositionX(), POS::getFx(c.x), 0.01);
                EXPECT_NEAR(p->getPositionY(), POS::getFy(c.y), 0.01);
            }
        }
    }
};

TEST_F(BoardInvariants, HoldAfterEverySettledMoveOnEveryLevelKind) {
    const unsigned seed = static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()) + 20261225u;
    std::printf("board invariants: seed %u\n", seed);
    std::mt19937 pick(seed);
    std::set<unsigned> kindsSeen;
    int reshuffles = 0;
    // A level's kind follows the generator's seed, so the fixed list is topped up below with
    // the first level of each kind it missed.
    auto playLevel = [&](unsigned level) {
        for (unsigned round = 0; round < 2; ++round) {
            const uint32_t gameSeed = seed + level * 7 + round;
            SCOPED_TRACE("seed " + std::to_string(seed) + " level " + std::to_string(level) + " game seed " +
                         std::to_string(gameSeed));
            csBoardState::reset();
            build(level, [](csGD&) {}, gameSeed);
            kindsSeen.insert(board->levelKind);
            ASSERT_TRUE(settle()) << "the first board did not settle";
            check("start");
            for (int move = 0; move < 6; ++move) {
                std::vector<std::pair<h_pos, h_pos>> good;
                csMover::cell_set t;
                for (const auto& s : board->legal_swaps()) {
                    board->trial_swap(s.first, s.second, t);
                    if (t.size() >= 3) good.push_back(s);
                }
                if (good.empty()) {
                    // The only move left is a goal icon used by a tap.
                    bool tapped = false;
                    for (int i = 0; i < board->cellOrder->size() && !tapped; ++i) {
                        const h_pos c = (*board->cellOrder)[i];
                        csCandy* p = board->pieces[c].candy;
                        if (p && p->flag == 3 && (p->type == 1 || p->type == 2)) tap(c), tapped = true;
                    }
                    ASSERT_TRUE(tapped) << "a settled board offered no move";
                } else {
                    auto s = good[std::uniform_int_distribution<size_t>(0, good.size() - 1)(pick)];
                    csCandy* a = board->pieces[s.first].candy;
                    if (a->flag == 3) std::swap(s.first, s.second);
                    const unsigned before = share_sgd()->movesUsed;
                    drag(s.first, s.second);
                    EXPECT_EQ(share_sgd()->movesUsed, before + 1);
                }
                ASSERT_TRUE(settle()) << "move " << move << " did not settle";
                check(("after move " + std::to_string(move)).c_str());
            }
            reshuffles += board->reshuffles();
        }
    };
    const unsigned levels[] = {0, 4, 8, 16, 44, 60, 99, 150, 199};
    for (unsigned level : levels) {
        playLevel(level);
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (unsigned level = 0; level < 200 && kindsSeen.size() < 5; ++level) {
        csBoardState::reset();
        build(level, [](csGD&) {}, seed + level * 7);
        if (kindsSeen.count(board->levelKind)) continue;
        playLevel(level);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(kindsSeen.size(), 5u) << "no level of some kind in 200";
    std::printf("board invariants: %d reshuffles\n", reshuffles);
}

}  // namespace

// The summary of a run: its parts add up to its totals, and the hardest and easiest cells are
// the ones the attempts say.
#include <gtest/gtest.h>

#include "sim/csSimSummary.h"

namespace {

csSimResult attempt(int level, int kind, bool won, int moves, int stars = 3, csSimEnd end = csSimEnd::goals) {
    csSimResult r;
    r.level = level;
    r.kind = kind;
    r.won = won;
    r.movesUsed = moves;
    r.moves = 20;
    r.stars = won ? stars : 1;
    r.end = won ? csSimEnd::goals : end;
    return r;
}

TEST(SimSummary, ThePartsAddUpToTheTotals) {
    const std::vector<csSimResult> rs = {
        attempt(1, 0, true, 8),   attempt(1, 0, true, 12), attempt(1, 0, false, 20, 1, csSimEnd::moves),
        attempt(2, 1, true, 15),  attempt(2, 3, false, 20, 1, csSimEnd::stuck),
        attempt(3, 4, true, 9, 2), attempt(3, 4, false, 3, 1, csSimEnd::crashed),
    };
    const csSimSummary s = csSimSummary::of(rs);
    EXPECT_EQ(s.all.attempts, 7);
    EXPECT_EQ(s.all.won, 4);
    int ends = 0, kinds = 0, kindWins = 0, cells = 0, cellWins = 0;
    for (int e : s.ends) ends += e;
    for (const csSimTally& t : s.byKind) kinds += t.attempts, kindWins += t.won;
    for (const csSimSummary::cell& c : s.byLevel) cells += c.t.attempts, cellWins += c.t.won;
    EXPECT_EQ(ends, 7);
    EXPECT_EQ(s.ends[static_cast<int>(csSimEnd::goals)], s.all.won);
    EXPECT_EQ(kinds, 7);
    EXPECT_EQ(kindWins, 4);
    EXPECT_EQ(cells, 7);
    EXPECT_EQ(cellWins, 4);
    EXPECT_EQ(s.byLevel.size(), 4u);  // (1,0) (2,1) (2,3) (3,4)
    // Moves to win count wins only: 8 and 12 on level 1.
    EXPECT_DOUBLE_EQ(s.byLevel[0].t.medianWonMoves(), 10.0);
    EXPECT_DOUBLE_EQ(s.byKind[0].passRate(), 2.0 / 3.0);
}

TEST(SimSummary, TheJsonNamesTheHardestAndTheEasiestCells) {
    std::vector<csSimResult> rs;
    for (int level = 1; level <= 12; ++level)
        for (int i = 0; i < 4; ++i) rs.push_back(attempt(level, 0, i < level / 3, 10 + level));
    const std::string j = csSimSummary::of(rs).json({{"bot", "greedy"}});
    const size_t hardest = j.find("\"hardest\""), easiest = j.find("\"easiest\"");
    ASSERT_NE(hardest, std::string::npos);
    ASSERT_NE(easiest, std::string::npos);
    // Levels 1 and 2 were never won: first among the hardest; 12 won every time: first among the easiest.
    EXPECT_EQ(j.find("\"level\": 1,", hardest), j.find("\"level\"", hardest));
    EXPECT_EQ(j.find("\"level\": 12,", easiest), j.find("\"level\"", easiest));
    EXPECT_NE(j.find("\"bot\": \"greedy\""), std::string::npos);
}

}  // namespace

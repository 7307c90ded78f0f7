// The board harness as a person types it.
#include <gtest/gtest.h>

#include <string>

#include "GameProcess.h"

namespace {

// The level number must come first in `args`, since it lands directly behind `--board`. The assets
// path is built from the source folder, so the run does not depend on the working directory.
e2e::GameRun board(const std::string& args) {
    return e2e::runGame("--assets " + std::string(BERRYWICK_SOURCE_DIR) + "/assets --board " + args);
}

}  // namespace

TEST(BoardCommand, PlaysTwentyGreedyMovesAndPrintsEachBoard) {
    e2e::GameRun r = board("1 --seed 3 --moves 20 --bot greedy");
    ASSERT_EQ(r.status, 0) << r.output;
    // The colon ends the number: "move 1: swap (" is not found inside "move 11: swap (", so each
    // move needs its own line.
    for (int m = 1; m <= 20; ++m)
        EXPECT_NE(r.output.find("move " + std::to_string(m) + ": swap ("), std::string::npos) << m << "\n" << r.output;
    EXPECT_NE(r.output.find("movesUsed 20/"), std::string::npos) << r.output;
}

TEST(BoardCommand, BadArgumentsExitWithStatusTwoAndSayWhy) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"0 --moves 1", "--board: LEVEL must be a whole number from 1 to 200, not '0'"},
        {"3 --moves many", "--moves: K must be"},
        {"3 --bot smart", "--bot: the bot is random or greedy, not 'smart'"},
        {"3 --shot x.png", "--shot needs --render offscreen"},
    };
    for (const auto& c : cases) {
        e2e::GameRun r = board(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        // Without a colon this also matches "move 10" and up, so no move at all may have been
        // printed.
        EXPECT_EQ(r.output.find("move 1"), std::string::npos) << c.args;
    }
}

// The game screen's head-up display for each level kind, and the periodic update's rules:
// stars by performance, the goal test before the moves test, the first end request winning.
#include <cmath>

#include "GameFixture.h"
#include "game/csGameRules.h"
#include "game/gboss_type.h"
#include "helpers/good_ccc3.h"

using gametest::GameFixture;

namespace {

// Tests here open a level through the fixture, write cleared counts and used moves straight into
// the game and the shared level data, then call upNum or let frames run and read the labels, stars
// and end mode. Writing the numbers directly puts a test on an exact boundary without playing up
// to it. Where the periodic rules are under test, settle comes first, because a win is held back
// while the board is busy. Loops over several levels pop to the root scene and run two frames
// before the next start, so that one level's screen does not reach into the next.
class GameHud : public GameFixture {
protected:
    std::string goalText(int e) { return text(game->goalLabel[e]); }
    // The count of goal entries the level description asks for in goal row `cls`.
    static int goalColours(int cls) {
        int n = 0;
        // Column 0 is left out because it is no colour: a clear-count level keeps its single total
        // there, in goals[0][0].
        for (int t = 1; t <= 7; ++t)
            if (sharec_sgd()->goals[cls][t] != 0) ++n;
        return n;
    }
};

}  // namespace

TEST_F(GameHud, EveryKindShowsLevelMovesScoreAndItsGoal) {
    for (unsigned kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        start(kind, kind == csGD::kindClear ? 0 : 1);
        ASSERT_NE(game, nullptr);
        const csGD* gd = sharec_sgd();
        char expected[32];
        // The level index counts from zero and the label from one, so index 0 reads "1".
        std::snprintf(expected, sizeof expected, "%u", gd->level + 1);
        EXPECT_EQ(text(game->levelLabel), expected);
        std::snprintf(expected, sizeof expected, "0/%u", gd->moves);
        EXPECT_EQ(text(game->movesLabel), expected);
        EXPECT_EQ(text(game->scoreLabel), "0");
        switch (kind) {
            case csGD::kindClear: {
                ASSERT_EQ(game->entryCount, 1);
                std::snprintf(expected, sizeof expected, "0/%u", gd->goals[0][0]);
                EXPECT_EQ(goalText(0), expected);
                int icons = 0;
                for (engine::Node* n : game->colourIcons) icons += n ? 1 : 0;
                EXPECT_EQ(icons, gd->colourCount) << "one small piece per colour in play";
                break;
            }
            case csGD::kindCollect:
            case csGD::kindFood: {
                // Collect goals sit in goal row 0 and food goals in row 2, the row that also holds
                // the mire goal.
                const int cls = kind == csGD::kindCollect ? 0 : 2;
                ASSERT_EQ(game->entryCount, goalColours(cls));
                for (int e = 0; e < game->entryCount; ++e) {
                    // An entry's flag is its goal row and its type the column, so the pair finds
                    // the entry's target in goals.
                    EXPECT_EQ(game->entries[e].flag, cls);
                    std::snprintf(expected, sizeof expected, "0/%u", gd->goals[cls][game->entries[e].type]);
                    EXPECT_EQ(goalText(e), expected);
                    ASSERT_NE(game->goalIcon[e], nullptr);
                    EXPECT_FALSE(game->goalBack[e]->isVisible());
                    EXPECT_LE(game->goalIcon[e]->getScale(), 9.0f / 14.0f + 1e-6f);
                    // Spread over 360 units around the board's centre.
                    EXPECT_NEAR(game->goalIcon[e]->getPositionX() - POS::shareOb().x,
                                csGameRules::goalSpread(game->entryCount)[e], 0.01f);
                }
                break;
            }
            case csGD::kindMire:
                ASSERT_EQ(game->entryCount, 1);
                std::snprintf(expected, sizeof expected, "0/%u", gd->goals[2][csGD::mireType]);
                EXPECT_EQ(goalText(0), expected);
                EXPECT_NE(game->mireIcon, nullptr);
                EXPECT_EQ(game->mireCells.size(), gd->goals[2][csGD::mireType]) << "one mire cell per goal";
                break;
            case csGD::kindBoss:
                ASSERT_NE(game->boss, nullptr);
                EXPECT_EQ(game->entryCount, 0);
                // A boss level has no goal entries. Its colours show as icons by type, checked
                // both ways: an icon where the goal is nonzero, none where it is zero.
                for (int t = 1; t <= 7; ++t)
                    EXPECT_EQ(game->colourIcons[t] != nullptr, gd->goals[0][t] != 0) << "colour " << t;
                break;
        }
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameHud, OneGoalColourIsCentredOnTheBoard) {
    generate(csGD::kindCollect);
    csGD* gd = share_sgd();
    int kept = 0;
    for (int t = 1; t <= 7; ++t) {
        if (gd->goals[0][t] == 0) continue;
        // Keeps the first colour asked for and clears the rest: with goals on 2, 4 and 5, only 2
        // is left. This has to happen between generate and start, since the screen builds its
        // entries from these goals.
        if (kept++ > 0) gd->goals[0][t] = 0;
    }
    start();
    ASSERT_EQ(game->entryCount, 1);
    EXPECT_NEAR(game->goalIcon[0]->getPositionX(), POS::shareOb().x, 0.01f);
}

TEST_F(GameHud, StarsRiseOneAnUpdateAndNeverFall) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    const int goal = static_cast<int>(gd->goals[0][0]);
    // Nine tenths of the goal in the first move: performance 0.9 + 1.4.
    game->numbersCleared[0][0] = goal * 9 / 10;
    gd->movesUsed = 1;
    // About 2.3 earns three stars at once, yet each update adds just one. The fourth round shows
    // that the count stops at three.
    for (unsigned expected : {1u, 2u, 3u, 3u}) {
        game->upNum(0.1f);
        EXPECT_EQ(game->stars, expected);
        EXPECT_TRUE(game->starSprites[expected - 1]->isVisible());
    }
    EXPECT_NEAR(game->performance, static_cast<float>(goal * 9 / 10) / goal + 1.4f, 1e-5);
    // Slower from here on: the performance drops, the stars stay.
    gd->movesUsed = gd->moves - 1;
    // With 20 moves, 19 used and 0.9 of the goal done, the pace is 0.9 / 0.95, so the performance
    // falls to about 1.85, worth two stars if measured afresh.
    game->upNum(0.1f);
    EXPECT_LT(game->performance, 2.2f);
    EXPECT_EQ(game->stars, 3u);
    EXPECT_FALSE(game->over);
}

TEST_F(GameHud, NoStarWhileProgressIsAtMostATenth) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    // Integer division keeps progress at or under a tenth: a goal of 57 gives 5, or 0.088. With no
    // move used the pace counts as its cap, so only the progress floor holds the stars back.
    game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]) / 10;
    gd->movesUsed = 0;
    for (int i = 0; i < 5; ++i) game->upNum(0.1f);
    EXPECT_EQ(game->stars, 0u);
    EXPECT_EQ(game->performance, 0.0f);
}

TEST_F(GameHud, TheGoalTestComesBeforeTheMovesTest) {
    // The last move also completes the goal: the level is passed.
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]);
    gd->movesUsed = gd->moves;
    // Both end conditions hold in this one update, and the settled board lets it end the level at
    // once.
    game->upNum(0.1f);
    EXPECT_TRUE(game->over);
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(csOver::oncep->mode, csGame::overPassed);
    EXPECT_EQ(game->overMode, csGame::overPassed);
}

TEST_F(GameHud, AWinWhilePiecesFallWaitsForTheBoardAndTouchStaysOff) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]);
    // Set by hand to stand for a board still in motion. The frames run by untilResult below let it
    // run down, and only then does the win go through.
    game->busy = 20;
    game->upNum(0.1f);
    EXPECT_FALSE(game->over) << "not while the board is busy";
    EXPECT_LE(game->busy, 5) << "the wait is cut short";
    EXPECT_FALSE(game->isTouchEnabled());
    // A drag now does nothing.
    const unsigned used = gd->movesUsed;
    drag(h_pos(4, 4), h_pos(4, 5));
    EXPECT_EQ(gd->movesUsed, used);
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(csOver::oncep->mode, csGame::overPassed);
}

TEST_F(GameHud, TheFirstEndRequestWins) {
    const struct {
        bool first, second;
        int mode;
    } cases[] = {
        {true, false, csGame::overPassed},
        {false, true, csGame::overContinue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first);
        start(csGD::kindClear, 0);
        ASSERT_TRUE(settle());
        // True asks for a pass, false for a failure. The failure ends in the continue offer here
        // because no continue has been taken yet.
        game->call_over(c.first);
        game->call_over(c.second);
        ASSERT_TRUE(untilResult());
        EXPECT_EQ(csOver::oncep->mode, c.mode);
        EXPECT_EQ(game->overMode, c.mode);
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameHud, OutOfMovesOffersAContinueUntilTheThirdIsUsed) {
    for (unsigned continues : {0u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << continues << " continues taken");
        start(csGD::kindClear, 0);
        ASSERT_TRUE(settle());
        csGD* gd = share_sgd();
        gd->continues = continues;
        // The budget is the level's moves plus the bought ones, so this uses up exactly the last
        // move.
        gd->movesUsed = gd->moves + gd->movesBought;
        // Long enough for the periodic update to come round by itself; no test call to upNum is
        // involved.
        frames(7);
        ASSERT_TRUE(untilResult());
        EXPECT_EQ(csOver::oncep->mode, continues <= 2 ? csGame::overContinue : csGame::overFailed);
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameHud, BoughtMovesRaiseTheTotalAndTintTheLabel) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    gd->movesUsed = 4;
    gd->movesBought = 5;
    gd->continues = 1;
    game->upNum(0.1f);
    char expected[24];
    std::snprintf(expected, sizeof expected, "4/%u", gd->moves + 5);
    EXPECT_EQ(text(game->movesLabel), expected);
    EXPECT_EQ(game->movesLabel->getInnerLabel()->getColor(), good_ccc3::gcByNum(1)) << "colour of the continue";
}

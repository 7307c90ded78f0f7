// The arithmetic of play and of a level's end, at the boundaries where a star, a gold coin or a
// price changes.
#include "game/csGameRules.h"

#include <gtest/gtest.h>

using namespace csGameRules;

TEST(GameRules, StarsComeFromProgressAndItsPaceAgainstTheMoves) {
    const struct {
        float progress;
        unsigned used, moves;
        bool measured;
        float performance;
        unsigned target;
    } cases[] = {
        // at most 0.1 of the goal: no star and no performance, however fast
        {0.1f, 1, 20, false, 0, 0},
        {0.0f, 0, 20, false, 0, 0},
        // no move made yet: the pace counts as its cap
        {0.5f, 0, 20, true, 1.9f, 2},
        // the pace is capped at 1.4: half the goal in one move of twenty
        {0.5f, 1, 20, true, 1.9f, 2},
        // pace 1: progress in step with the moves
        {0.5f, 10, 20, true, 1.5f, 1},
        {0.8f, 16, 20, true, 1.8f, 1},  // exactly 1.8 is not above it: still one star
        {0.9f, 18, 20, true, 1.9f, 2},
        {0.7f, 20, 20, true, 1.4f, 0},  // exactly 1.4: none yet
        {0.72f, 20, 20, true, 1.44f, 1},
        // ahead of the moves, the pace caps at 1.4
        {0.7f, 10, 20, true, 2.1f, 2},
        {0.75f, 10, 20, true, 2.15f, 2},
        {0.95f, 10, 20, true, 2.35f, 3},
        // the goal met on the last move: 1 + 1; moves beyond the budget count as the budget
        {1.0f, 20, 20, true, 2.0f, 2},
        {1.0f, 30, 20, true, 2.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", " << c.used << " of " << c.moves);
        const stars_type s = starsFor(c.progress, c.used, c.moves);
        EXPECT_EQ(s.measured, c.measured);
        if (c.measured) { EXPECT_NEAR(s.performance, c.performance, 1e-5); }
        EXPECT_EQ(s.target, c.target);
    }
}

TEST(GameRules, GoldForAPassHasAFloorOfSeven) {
    const struct {
        unsigned level;
        float performance;
        unsigned gold;
    } cases[] = {
        {0, 2.0f, 7},     // (0 + 5) x 2 x 0.5 = 5, raised to 7
        {0, 2.8f, 7},     // 7 exactly
        {0, 2.9f, 7},     // 7.25
        {1, 2.4f, 7},     // 7.2
        {5, 2.4f, 12},
        {9, 1.0f, 7},
        {20, 2.4f, 30},
        {199, 2.4f, 244},
        {250, 2.4f, 244},  // beyond the last level: paid as the last
        {100, 0.0f, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(goldFor(c.level, c.performance), c.gold) << "level " << c.level << ", performance " << c.performance;
    }
}

TEST(GameRules, ResultPanelPricesAndTheMovesAContinueBuys) {
    EXPECT_EQ(goonGold(0, 10), 20u);  // 0 x 10 + 5 + 15
    EXPECT_EQ(goonGold(2, 10), 40u);  // the third continue
    EXPECT_EQ(goonGold(0, 0), 15u);
    EXPECT_EQ(goonGold(1, 199), 124u);

    EXPECT_EQ(passGold(3, 40), 5u);    // a replayed earlier level
    EXPECT_EQ(passGold(40, 40), 56u);  // the newest: (20 + 8) x 2
    EXPECT_EQ(passGold(42, 40), 58u);
    EXPECT_EQ(passGold(0, 0), 16u);

    EXPECT_EQ(extraMoves(20), 5u);
    EXPECT_EQ(extraMoves(23), 5u);
    EXPECT_EQ(extraMoves(24), 6u);
    EXPECT_EQ(extraMoves(30), 7u);
}

TEST(GameRules, BossHitsGrowWithTheNumbersAndTheSizeOfTheStep) {
    // Four pieces of the boss colours numbered 0, 0, 1, 2 in a step of ten cleared pieces.
    const int damage = bossDamage(0) + bossDamage(0) + bossDamage(1) + bossDamage(2);
    EXPECT_EQ(damage, 70);
    EXPECT_EQ(bossHit(10, damage), 84);
    EXPECT_EQ(bossHit(3, 30), 25);  // 0.85 x 30 = 25.5
    EXPECT_EQ(bossHit(20, 10), 17);
    EXPECT_EQ(bossHit(5, 0), 0);
}

TEST(GameRules, GoalItemsSpreadOverThreeHundredSixtyUnits) {
    EXPECT_EQ(goalSpread(1)[0], 0);
    EXPECT_EQ(goalSpread(2)[0], -90);
    EXPECT_EQ(goalSpread(2)[1], 90);
    EXPECT_FLOAT_EQ(goalSpread(3)[2], 108);
    EXPECT_FLOAT_EQ(goalSpread(4)[1], -43.2f);
    EXPECT_FLOAT_EQ(goalSpread(4)[3], 126);
    EXPECT_EQ(goalSpread(0), nullptr);
    EXPECT_EQ(goalSpread(5), nullptr);
}

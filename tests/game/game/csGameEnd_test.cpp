// The end of a level: the move history entry of the attempt, the gold paid and the stars kept
// for a pass, the result panel's mode for a failure.
#include "GameFixture.h"
#include "game/csGameRules.h"

using gametest::GameFixture;

namespace {

class GameEnd : public GameFixture {
protected:
    static int index() {
        const csGD* gd = sharec_sgd();
        return static_cast<int>(gd->kind * 3200 + gd->subKind * 200 + gd->level);
    }
    uint32_t entry() { return shareTstep()[index()]; }
    // Meets the goal with `used` moves made and runs to the result panel.
    void win(unsigned used) {
        csGD* gd = share_sgd();
        gd->movesUsed = used;
        game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]);
        ASSERT_TRUE(untilResult());
    }
};

constexpr uint32_t kFailedBit = 1u << 12, kPassedBit = 1u << 13;

}  // namespace

TEST_F(GameEnd, APassPaysGoldKeepsTheBestStarsAndLearnsThePass) {
    const struct {
        unsigned bestBefore;
        unsigned used;       // moves made for the whole goal
        unsigned starsWon;
        unsigned bestAfter;
    } cases[] = {
        {0, 1, 3, 3},   // all at once: three stars, one an update
        {3, 0, 3, 3},
        {3, 999, 2, 3},  // the goal on the last move is two stars; the best stays at three
        {1, 999, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.bestBefore << ", " << c.used << " moves");
        generate(csGD::kindClear, 0);
        PageData::shareDatac()->stars[0] = static_cast<uint8_t>(c.bestBefore);
        const int goldBefore = PageData::shareDatac()->gold;
        start();
        ASSERT_TRUE(settle());
        const csGD* gd = sharec_sgd();
        win(std::min(c.used, gd->moves));
        EXPECT_EQ(csOver::oncep->mode, csGame::overPassed);
        EXPECT_EQ(gd->stars, c.starsWon);
        EXPECT_EQ(gd->score, static_cast<unsigned>(game->score));
        EXPECT_EQ(gd->goldWon, csGameRules::goldFor(0, game->performance));
        EXPECT_GE(gd->goldWon, 7u);
        EXPECT_EQ(PageData::shareDatac()->gold, goldBefore + static_cast<int>(gd->goldWon));
        EXPECT_EQ(PageData::shareDatac()->stars[0], c.bestAfter);
        EXPECT_EQ(saved().gold, goldBefore + static_cast<int>(gd->goldWon)) << "saved at once";
        EXPECT_EQ(saved().stars[0], c.bestAfter);
        EXPECT_TRUE(entry() & kPassedBit);
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameEnd, APassAfterBuyingMovesIsLearnedAsAFailureButStillPays) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    gd->movesBought = 5;
    gd->continues = 1;
    const int goldBefore = PageData::shareDatac()->gold;
    win(gd->moves + 2);
    EXPECT_EQ(csOver::oncep->mode, csGame::overPassed);
    EXPECT_TRUE(entry() & kFailedBit);
    EXPECT_FALSE(entry() & kPassedBit);
    // The failure carries the measured value: (1.5 x (moves + 2) + moves) / 2.
    const int value = static_cast<int>(1.5 * (gd->moves + 2));
    EXPECT_EQ(entry() & 0xFFFu, static_cast<uint32_t>((value + gd->moves) * 0.5 + 0.5));
    EXPECT_GT(PageData::shareDatac()->gold, goldBefore);
}

TEST_F(GameEnd, AFailureRepeatsTheValueReadAtTheStart) {
    generate(csGD::kindClear, 0);
    const uint32_t before = entry() & 0xFFFu;
    start();
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    const int goldBefore = PageData::shareDatac()->gold;
    gd->movesUsed = gd->moves;
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(csOver::oncep->mode, csGame::overContinue);
    EXPECT_EQ(entry(), static_cast<uint32_t>((before + gd->moves) * 0.5 + 0.5) | kFailedBit);
    EXPECT_EQ(PageData::shareDatac()->gold, goldBefore) << "nothing is paid for a failure";
    EXPECT_EQ(gd->goldWon, 0u);
}

TEST_F(GameEnd, AHeldPieceGoesBackWhenTheLevelEnds) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    const h_pos cell(4, 4);
    const engine::Vec2 at = POS::_ptp(cell);
    touchBegin(touchId_, at.x, at.y);
    frame();
    touchMove(touchId_, at.x + 10, at.y + 10);
    frame();
    ASSERT_NE(game->heldPiece, nullptr);
    csCandy* held = game->heldPiece;
    game->call_over(false);
    EXPECT_EQ(game->heldPiece, nullptr);
    EXPECT_FALSE(game->isTouchEnabled());
    frames(30);
    EXPECT_EQ(held->getPosition(), at);
    touchEnd(touchId_, at.x, at.y);
}

// What a clear step counts for on each level kind: goal pieces fly to their item and raise its
// count when they land, other pieces are flung off, "+N" labels and the two sounds, mire breaking,
// and the boss's hits with its health.
#include "GameFixture.h"
#include "game/csGameRules.h"
#include "game/gboss_type.h"
#include "helpers/good_ccc3.h"
#include "engine/scene/Sprite.h"

using gametest::GameFixture;

namespace {

class GameGoals : public GameFixture {
protected:
    // A cleared piece as the board hands it over: on its cell, out of the board's cells.
    csCandy* cleared(int type, int flag, int number, const h_pos& cell) {
        csCandy* p = csCandy::create(type, flag);
        game->piecesLayer->addChild(p);
        p->setPos(cell, false);
        p->lt = number;
        game->removed.push_back(p);
        return p;
    }
    // The "+N" labels on the effect layer, by text.
    std::vector<ZuLabelBMFont*> plusLabels() {
        std::vector<ZuLabelBMFont*> out;
        for (engine::Node* n : game->effectsLayer->getChildren()) {
            auto* l = dynamic_cast<ZuLabelBMFont*>(n);
            if (l && !l->getString().empty() && l->getString()[0] == '+') out.push_back(l);
        }
        return out;
    }
    void step() {
        game->game_rpc2();
        game->removed.clear();
    }
    int firstGoalType(int cls) {
        for (int t = 1; t <= 7; ++t)
            if (sharec_sgd()->goals[cls][t] != 0) return t;
        return 0;
    }
    int nonGoalType() {
        for (int t = 1; t <= 7; ++t)
            if (sharec_sgd()->goals[0][t] == 0) return t;
        return 0;
    }
};

}  // namespace

TEST_F(GameGoals, ACollectLevelFlingsOtherColoursOffAndCountsItsOwnOnArrival) {
    start(csGD::kindCollect);
    ASSERT_TRUE(settle());
    const int other = nonGoalType(), goal = firstGoalType(0);
    ASSERT_GT(other, 0);
    ASSERT_GT(goal, 0);

    audio_->clearCalls();
    cleared(other, 0, 0, h_pos(1, 1));
    cleared(other, 0, 0, h_pos(2, 1));
    cleared(other, 0, 0, h_pos(3, 1));
    step();
    EXPECT_EQ(sounds("remover_not.wav"), 1);
    EXPECT_EQ(sounds("remover_tag.wav"), 0);
    EXPECT_TRUE(plusLabels().empty());

    // A piece numbered 2 counts 3 (as the board counted it) and says so with "+3" in the goal's tint.
    audio_->clearCalls();
    game->numbersCleared[0][goal] += 3;
    cleared(goal, 0, 2, h_pos(4, 4));
    step();
    EXPECT_EQ(sounds("remover_tag.wav"), 1);
    std::vector<ZuLabelBMFont*> plus = plusLabels();
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_EQ(plus[0]->getString(), "+3");
    EXPECT_EQ(plus[0]->getInnerLabel()->getColor(), ccc3_type_tmp::getcc3By(goal));
    const unsigned target = sharec_sgd()->goals[0][goal];
    EXPECT_EQ(text(game->goalLabel[0]), "0/" + std::to_string(target)) << "the count waits for the landing";
    frames(90);
    EXPECT_EQ(text(game->goalLabel[0]), "3/" + std::to_string(target));
}

TEST_F(GameGoals, AReachedGoalStopsItsLabelsButNotItsFlights) {
    start(csGD::kindCollect);
    ASSERT_TRUE(settle());
    const int goal = firstGoalType(0);
    const int target = static_cast<int>(sharec_sgd()->goals[0][goal]);
    game->numbersCleared[0][goal] = target + 2;
    game->displayed[0] = target - 1;
    cleared(goal, 0, 1, h_pos(4, 4));
    step();
    EXPECT_TRUE(plusLabels().empty()) << "no +N once the board's count has reached the goal";
    frames(90);
    EXPECT_EQ(text(game->goalLabel[0]), std::to_string(target) + "/" + std::to_string(target));
    EXPECT_TRUE(game->entryDone[0]);
    EXPECT_GT(game->goalLabel[0]->getNumberOfRunningActions(), 0) << "the reached goal pulses";
}

TEST_F(GameGoals, AClearCountLevelFlingsHardPiecesOffAndWeighsNumbers) {
    start(csGD::kindClear, 0);
    ASSERT_TRUE(settle());
    const int colour = sharec_sgd()->colours[0];
    audio_->clearCalls();
    game->numbersCleared[0][0] += 1 + 4;
    cleared(colour, 0, 0, h_pos(1, 1));
    cleared(colour, 0, 3, h_pos(2, 1));
    csCandy* hard = cleared(colour, 1, 0, h_pos(3, 1));
    step();
    EXPECT_EQ(sounds("remover_tag.wav"), 1) << "every clear step of this kind counts";
    std::vector<std::string> texts;
    for (ZuLabelBMFont* l : plusLabels()) texts.push_back(l->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"+1", "+4"}));
    frames(90);
    EXPECT_EQ(text(game->goalLabel[0]), "5/" + std::to_string(sharec_sgd()->goals[0][0]));
    EXPECT_FALSE(hard->isVisible());
}

TEST_F(GameGoals, MireUnderAClearedPieceBreaksAndFliesToItsCount) {
    start(csGD::kindMire);
    ASSERT_TRUE(settle());
    ASSERT_FALSE(game->mireCells.empty());
    const h_pos cell = *game->mireCells.begin();
    const size_t before = game->mireCells.size();
    csCandy* piece = game->pieces[cell].candy;
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(game->overlay[cell].candy, nullptr);
    audio_->clearCalls();
    game->pieces[cell].candy = nullptr;
    piece->pos = cell;
    game->removed.push_back(piece);
    step();
    EXPECT_EQ(game->mireCleared, 1);
    EXPECT_EQ(game->mireCells.size(), before - 1);
    EXPECT_EQ(game->overlay[cell].candy, nullptr);
    EXPECT_EQ(sounds("remover_tag.wav"), 1);
    ASSERT_EQ(plusLabels().size(), 1u);
    EXPECT_EQ(plusLabels()[0]->getString(), "+1");
    frames(120);
    EXPECT_EQ(text(game->goalLabel[0]), "1/" + std::to_string(sharec_sgd()->goals[2][csGD::mireType]));

    // A piece cleared off mire-free ground breaks nothing.
    audio_->clearCalls();
    h_pos free(-1, -1);
    for (int i = 0; i < game->cellOrder->size(); ++i) {
        const h_pos c = (*game->cellOrder)[i];
        if (!game->overlay[c].candy && game->pieces[c].candy) free = c;
    }
    ASSERT_TRUE(bBack_type::inside(free));
    cleared(1, 0, 0, free);
    step();
    EXPECT_EQ(game->mireCleared, 1);
    EXPECT_EQ(sounds("remover_not.wav"), 1);
}

TEST_F(GameGoals, BossHitsLandAfterTheirDelayAndStopAtTheLives) {
    start(csGD::kindBoss);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    const int colour = firstGoalType(0);
    ASSERT_GT(colour, 0);
    const int other = nonGoalType();
    // Four pieces of its colours numbered 0, 0, 1, 2 in a step of ten: 70 damage, a hit of 84.
    const int numbers[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) cleared(colour, 0, numbers[i], h_pos(i, 0));
    for (int i = 0; i < 6; ++i) cleared(other > 0 ? other : colour, other > 0 ? 0 : 1, 0, h_pos(i, 1));
    audio_->clearCalls();
    step();
    EXPECT_EQ(sounds("remover_tag.wav"), 1);
    EXPECT_EQ(gd->goals[2][0], 0u) << "the hit lands 0.48 s later";
    EXPECT_EQ(game->pendingHits, 1);
    frames(30);
    EXPECT_EQ(gd->goals[2][0], 84u);
    EXPECT_EQ(game->pendingHits, 0);
    EXPECT_EQ(game->boss->hurtTimer(), gboss_type::hurtFrames - 1) << "hurt, and counting down";

    // A hit past the lives stops at them; the next update reports 1 and wins the level.
    game->boss->subBLives(static_cast<int>(gd->goals[1][0]) * 3);
    EXPECT_EQ(gd->goals[2][0], gd->goals[1][0]);
    frames(7);
    EXPECT_EQ(game->boss->health(), 1.0f);
    EXPECT_TRUE(game->boss->beaten());
    EXPECT_FALSE(game->boss->base()->isVisible());
    EXPECT_EQ(sounds("guaiwusi.wav"), 1);
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(csOver::oncep->mode, csGame::overPassed);

    // Once beaten, its colours fly off like any other piece.
    audio_->clearCalls();
    cleared(colour, 0, 0, h_pos(4, 4));
    step();
    EXPECT_EQ(sounds("remover_not.wav"), 1);
}

TEST_F(GameGoals, ABossBeatenByTheLastMoveWinsTheLevel) {
    // The hit of the last move lands after the move count has run out: the level is still won.
    start(csGD::kindBoss);
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    gd->goals[2][0] = gd->goals[1][0] - 5;
    gd->movesUsed = gd->moves;
    cleared(firstGoalType(0), 0, 0, h_pos(4, 4));  // a hit of 7
    step();
    ASSERT_EQ(game->pendingHits, 1);
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(csOver::oncep->mode, csGame::overPassed);
    EXPECT_EQ(game->overMode, csGame::overPassed);
}

TEST_F(GameGoals, BossBarShowsTheLivesLeft) {
    start(csGD::kindBoss);
    csGD* gd = share_sgd();
    gd->goals[2][0] = gd->goals[1][0] / 4;
    const float h = game->boss->upGbNum();
    EXPECT_NEAR(h, static_cast<float>(gd->goals[1][0] / 4) / gd->goals[1][0], 1e-6);
    EXPECT_FALSE(game->boss->beaten());
}

TEST_F(GameGoals, WoundMarksFollowTheHealthOfTheLastUpdate) {
    const struct {
        std::vector<float> healths;  // the health at each hit, as the HUD last measured it
        bool third, twoThirds;       // the marks made: at one third, at two thirds
    } cases[] = {
        {{0.2f, 0.3f}, false, false},
        {{0.4f}, true, false},
        {{0.4f, 0.7f}, true, true},
        // straight from below a third to past two thirds: only the deeper mark
        {{0.2f, 0.7f, 0.9f}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case with " << c.healths.size() << " hits");
        start(csGD::kindBoss);
        csGD* gd = share_sgd();
        for (float h : c.healths) {
            gd->goals[2][0] = static_cast<unsigned>(h * gd->goals[1][0]);
            game->boss->upGbNum();
            game->boss->subBLives(0);
            frames(40);
        }
        EXPECT_EQ(game->boss->wound(0) != nullptr, c.third);
        EXPECT_EQ(game->boss->wound(1) != nullptr, c.twoThirds);
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameGoals, AHitGroansOnTwoFramesAndHurtsTwentyLater) {
    start(csGD::kindBoss);
    ASSERT_TRUE(settle());
    audio_->clearCalls();
    game->boss->subBLives(1);
    auto groans = [this] { return sounds("boss0.wav") + sounds("boss1.wav") + sounds("boss2.wav"); };
    auto hurts = [this] {
        return sounds("guaiwubeida0.wav") + sounds("guaiwubeida1.wav") + sounds("guaiwubeida2.wav");
    };
    frames(2);
    EXPECT_EQ(groans(), 2);
    EXPECT_EQ(hurts(), 0);
    frames(19);
    EXPECT_EQ(hurts(), 0);
    frame();
    EXPECT_EQ(hurts(), 1);
    frames(30);
    EXPECT_TRUE(game->boss->jumping()) << "back to its idle jumps";
}

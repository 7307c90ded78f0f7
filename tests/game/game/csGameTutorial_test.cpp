// The two lessons: the first move on the very first level, and the prop introduction at the
// first star after level 4. When each starts, what it lets through, and how it ends.
#include "GameFixture.h"
#include "ZuRenderTexture.h"
#include "game/gboss_type.h"
#include "engine/scene/Sprite.h"

using gametest::GameFixture;

namespace {

// Each test switches on one lesson flag, starts a level that should or should not trigger it, and
// follows it through tutorialActive, delegate, dimmer and hand. The first-move lesson depends on
// the level index and the saved firstGameDone; the prop lesson depends on the level index, the
// first star and whether prop 0 is unlocked or disabled. The prop lesson also stops at the shop's
// introduction page, so its tests call end_prop before they expect a hand or an end. Starting a
// level can change the saved data, which is why loops set it again before each start.
class Tutorial : public GameFixture {
protected:
    // Runs frames until the first-move lesson shows its hand (or `limit` frames).
    bool untilHand(int limit = 120) {
        // The hand is tested before a frame is run, so a lesson that is already showing costs no
        // time. Both the visible hand and the delegate are needed, since the drags that follow
        // must reach the lesson.
        for (int i = 0; i < limit; ++i) {
            if (game->hand && game->hand->isVisible() && game->delegate) return true;
            frame();
        }
        return false;
    }
    // The first star on a settled board: a third of the goal in the first move.
    void firstStar() {
        ASSERT_TRUE(settle());
        csGD* gd = share_sgd();
        gd->movesUsed = 1;
        if (gd->kind == csGD::kindClear) {
            // A fifth of the goal plus one: a goal of 50 gives 11, progress 0.22. In the first
            // move the pace is capped at 1.4, so the performance is 1.62, above the 1.4 of the
            // first star and below the 1.8 of the second.
            game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]) / 5 + 1;
        } else {
            ASSERT_EQ(gd->kind, csGD::kindBoss) << "these tests use count and boss levels";
            // Row 1 holds the boss's lives and row 2 the damage done. upGbNum then measures the
            // share again, so the update below sees the new damage.
            gd->goals[2][0] = gd->goals[1][0] / 5 + 1;
            game->boss->upGbNum();
        }
        game->upNum(0.1f);
        ASSERT_EQ(game->stars, 1u);
    }
    // A clear-count level of index `level` or above.
    void countLevel(unsigned level) {
        generate(csGD::kindClear, level);
        // generate looks for a level of the wanted kind and may settle on a later index, so only
        // the lower bound is certain.
        ASSERT_GE(sharec_sgd()->level, level);
    }
};

}  // namespace

TEST_F(Tutorial, TheFirstMoveLessonRunsOnTheFirstLevelOfAFreshGameOnly) {
    const struct {
        bool fromLevel0;
        bool firstGameDone;
        bool runs;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level 0 " << c.fromLevel0 << ", done " << c.firstGameDone);
        firstMoveTutorial = true;
        PageData::shareInstance();
        PageData::shareDatac()->firstGameDone = c.firstGameDone ? 1 : 0;
        start(csGD::kindClear, c.fromLevel0 ? 0 : 1);
        frames(60);
        // Only the first row runs the lesson: the second has the first game marked as done, the
        // third starts past level 0.
        EXPECT_EQ(game->tutorialActive != 0, c.runs);
        EXPECT_EQ(game->delegate != nullptr, c.runs);
        if (c.fromLevel0) {
            EXPECT_EQ(PageData::shareDatac()->firstGameDone, 1);
            EXPECT_EQ(saved().firstGameDone, 1) << "set and saved when the first level starts";
        }
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(Tutorial, TheFirstMoveLessonTakesOnlyItsSwap) {
    firstMoveTutorial = true;
    start(csGD::kindClear, 0);
    ASSERT_TRUE(untilHand());
    const h_pos source = game->sourceCell, target = game->targetCell;
    ASSERT_TRUE(POS::is_near(source, target));
    EXPECT_TRUE(game->tutorialCells.count(target));
    EXPECT_NE(game->dimmer, nullptr);
    EXPECT_FALSE(game->isTouchEnabled());

    // A swap elsewhere on the board does nothing.
    h_pos away(-1, -1), awayNext(-1, -1);
    // Swaps touching either lesson cell are passed over. The one kept is legal on the ordinary
    // board, so if nothing moves, it is the lesson that refused it.
    for (const auto& s : game->legal_swaps()) {
        if (s.first == source || s.first == target || s.second == source || s.second == target) continue;
        away = s.first;
        awayNext = s.second;
        break;
    }
    ASSERT_TRUE(bBack_type::inside(away));
    csCandy* before = game->pieces[away].candy;
    drag(away, awayNext);
    frames(20);
    EXPECT_EQ(sharec_sgd()->movesUsed, 0u);
    // The same piece still on its cell shows that no swap was made, beyond the move merely not
    // being counted.
    EXPECT_EQ(game->pieces[away].candy, before);
    EXPECT_TRUE(game->tutorialActive);

    // The shown swap is made, and the lesson ends a few frames later.
    drag(source, target);
    frames(10);
    EXPECT_EQ(sharec_sgd()->movesUsed, 1u);
    EXPECT_FALSE(game->tutorialActive);
    EXPECT_EQ(game->delegate, nullptr);
    EXPECT_EQ(game->dimmer, nullptr);
    EXPECT_FALSE(game->hand->isVisible());
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_TRUE(settle());
}

TEST_F(Tutorial, DraggingTheSourceElsewhereEndsTheLessonOnlyWhenItMatches) {
    // Among a few boards, one whose source piece has another neighbour that matches and one
    // that does not.
    bool sawMatch = false, sawMiss = false;
    for (uint32_t seed = 1; seed < 40 && !(sawMatch && sawMiss); ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        firstMoveTutorial = true;
        // Seeding before the start makes each round's board repeatable, so a failure can be run
        // again from the seed in its trace.
        zu_srand(zu_fixed_seed(seed, 0));
        PageData::shareInstance();
        // Starting level 0 sets this flag, so without the reset the lesson would run on the first
        // seed only.
        PageData::shareDatac()->firstGameDone = 0;
        start(csGD::kindClear, 0);
        ASSERT_TRUE(untilHand());
        const h_pos source = game->sourceCell, target = game->targetCell;
        for (const h_pos& n : {h_pos(source.x + 1, source.y), h_pos(source.x - 1, source.y), h_pos(source.x, source.y + 1),
                               h_pos(source.x, source.y - 1)}) {
            if (n == target || !game->exists(n)) continue;
            csMover::cell_set cleared;
            // A trial run tells beforehand what the drag should do: three or more cleared cells
            // make a match. It has to come before the drag, which changes the board.
            game->trial_swap(source, n, cleared);
            const bool matches = cleared.size() >= 3;
            // An outcome already seen is skipped, so the search goes on to a neighbour or a seed
            // that gives the other one.
            if ((matches && sawMatch) || (!matches && sawMiss)) continue;
            csCandy* piece = game->pieces[source].candy;
            drag(source, n);
            frames(10);
            if (matches) {
                sawMatch = true;
                EXPECT_EQ(sharec_sgd()->movesUsed, 1u);
                EXPECT_FALSE(game->tutorialActive);
            } else {
                sawMiss = true;
                EXPECT_EQ(sharec_sgd()->movesUsed, 0u);
                EXPECT_TRUE(game->tutorialActive) << "the lesson goes on";
                frames(30);
                EXPECT_EQ(game->pieces[source].candy, piece) << "the piece is back on its cell";
                EXPECT_EQ(piece->getPosition(), POS::_ptp(source));
            }
            // One drag a board: after it the pieces or the lesson may have changed, and the
            // remaining neighbours would no longer be a fair trial.
            break;
        }
        director()->popToRootScene();
        frames(2);
    }
    EXPECT_TRUE(sawMatch);
    EXPECT_TRUE(sawMiss);
}

TEST_F(Tutorial, ThePropLessonStartsAtTheFirstStarAfterLevelFourOnce) {
    const struct {
        unsigned level;
        bool unlocked, disabled;
        bool runs;
    } cases[] = {
        {1, false, false, false},
        {3, false, false, false},
        {4, false, false, true},
        {5, false, false, true},  // a boss level
        {4, true, false, false},
        {4, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level index " << c.level << ", unlocked " << c.unlocked);
        propTutorial = true;
        PageData::shareInstance();
        PageData::shareDatac()->propUnlocked[0] = c.unlocked ? 1 : 0;
        // Emptied so that the three props found later can only have come from the lesson.
        PageData::shareDatac()->props[0] = 0;
        if (c.level == 5) {
            generate(csGD::kindBoss, 5);
        } else {
            countLevel(c.level);
            // The index is forced because countLevel may land higher: a board generated for index
            // 7 is played as 4, which tests the boundary between 3 and 4 exactly.
            share_sgd()->level = c.level;
        }
        start();
        // Set after the start, since it belongs to the running game, and before the star that
        // would trigger the lesson.
        if (c.disabled) game->propDisabled[0] = true;
        firstStar();
        EXPECT_EQ(game->tutorialActive != 0, c.runs);
        if (c.runs) {
            EXPECT_TRUE(shop_lg::isPropUnlocked(0));
            EXPECT_EQ(shop_lg::PropsNum(0), 3);
            ASSERT_NE(shop_prop::prop_ct, nullptr) << "the shop's introduction page opens";
            EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageUnlocked);
        }
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(Tutorial, ThePropLessonWaitsForTheShopAndEndsWithTheTaughtDrag) {
    propTutorial = true;
    countLevel(4);
    start();
    firstStar();
    ASSERT_TRUE(game->tutorialActive);
    frames(30);
    EXPECT_LE(game->tutorialStep, 2) << "held while the introduction is open";
    EXPECT_EQ(game->delegate, nullptr);
    shop_prop::prop_ct->end_prop();
    frames(20);
    ASSERT_NE(game->delegate, nullptr);
    ASSERT_NE(game->dimmer, nullptr);
    EXPECT_TRUE(game->dimmer->isVisible());
    EXPECT_TRUE(game->hand->isVisible());
    const h_pos target = game->targetCell;
    ASSERT_TRUE(game->exists(target));

    // Another prop's button is refused; the board's own touches stay off.
    const engine::Vec2 other = game->propButtonPos(2);
    touchBegin(touchId_, other.x, other.y);
    frame();
    EXPECT_FALSE(game->draggingProp);
    touchEnd(touchId_, other.x, other.y);
    frame();
    // The next gesture gets a touch id of its own, apart from the refused one.
    ++touchId_;

    // The taught prop dragged onto the board: used without being spent, and the lesson ends.
    const engine::Vec2 from = game->propButtonPos(0), to = POS::_ptp(target);
    touchBegin(touchId_, from.x, from.y);
    frame();
    EXPECT_TRUE(game->draggingProp);
    // The touch is sent by hand in six equal steps, a frame after each, so that draggingProp can
    // be checked between press and release.
    for (int i = 1; i <= 6; ++i) {
        touchMove(touchId_, from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
        frame();
    }
    touchEnd(touchId_, to.x, to.y);
    frame();
    EXPECT_EQ(shop_lg::PropsNum(0), 3);
    frames(15);
    EXPECT_FALSE(game->tutorialActive);
    EXPECT_EQ(game->delegate, nullptr);
    EXPECT_FALSE(game->dimmer->isVisible());
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_TRUE(settle());

    // A second star of a later attempt starts nothing: prop 0 is unlocked now.
    director()->popToRootScene();
    frames(2);
    countLevel(4);
    start();
    firstStar();
    // The unlock made by the first run is not reset here, and that alone keeps the lesson away on
    // a level that would otherwise qualify.
    EXPECT_FALSE(game->tutorialActive);
}

TEST_F(Tutorial, ThePropLessonEndsAtOnceWithoutAnOrdinaryPieceToShow) {
    propTutorial = true;
    countLevel(4);
    start();
    firstStar();
    // Every piece hard: nowhere to show the prop on.
    for (int i = 0; i < game->cellOrder->size(); ++i) {
        csCandy* p = game->pieces[(*game->cellOrder)[i]].candy;
        // Keeps each piece's type and sets flag 1. This is done while the shop page still holds
        // the lesson, before it looks for a piece to point at.
        if (p) p->setKind(p->type, 1);
    }
    shop_prop::prop_ct->end_prop();
    frames(30);
    EXPECT_FALSE(game->tutorialActive);
    EXPECT_EQ(game->delegate, nullptr);
}

TEST_F(Tutorial, NoPropLessonOverALevelThatIsEnding) {
    // The first star comes in the update that meets the goal: the result, not the lesson.
    propTutorial = true;
    countLevel(4);
    start();
    ASSERT_TRUE(settle());
    csGD* gd = share_sgd();
    gd->movesUsed = gd->moves;
    game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]);
    game->upNum(0.1f);
    // Goal met on the last move gives 1 + 1 = 2.0, worth two stars, but a single update grants
    // one. That is the first star at a level where the lesson could start, so only the ending
    // level stops it.
    EXPECT_EQ(game->stars, 1u);
    EXPECT_FALSE(game->tutorialActive);
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    ASSERT_TRUE(untilResult());
}

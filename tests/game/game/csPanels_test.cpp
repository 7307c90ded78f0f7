// The pre-level panel and the result panel: what each shows, what each choice costs and where it
// leads, and what the player record keeps (lives, gold, the level reached, saved at once).
#include "GameFixture.h"
#include "ZuMenu.h"
#include "engine/scene/ParticleSystem.h"
#include "game/csGameRules.h"
#include "game/csPlayHarness.h"
#include "shops/shop_gold.h"

using gametest::GameFixture;

namespace {

// Drives the map, the pre-level panel, the game and the result panel with taps and stepped frames,
// then checks labels, scenes and the player record. The helpers build on each other: openLevel()
// brings up the panel, play() taps through it and stores the new screen in `game`, and end()
// finishes that game, so it needs play() first. The tests read their state from shared objects:
// the current panels in `oncep`, the game data from share_sgd() and the record from PageData. A
// test that starts a second game first pops to the root scene and steps two frames.
class Panels : public GameFixture {
protected:
    void TearDown() override {
        // This static outlives a test. A test that stops between a pass and the next start would
        // leave it at 0 and give the following test a free start.
        csPlay::need_sublives = 1;
        GameFixture::TearDown();
    }
    // The map's screen asked to open the pre-level panel of `level` (1-based), as on arrival.
    csPlay* openLevel(int level) {
        // Tests may fill in the record before calling this; only the two fields set below are
        // overwritten here.
        PageData::shareInstance();
        PageData::shareDatac()->firstGameDone = 1;
        PageData::shareDatac()->propUnlocked[0] = 1;
        // Levels are 1-based here but 0-based in the game data and the record: openLevel(3) shows
        // the stars kept in stars[2].
        csPlayHarness::prepareLevelStart(level);
        // Run directly, as a run's first screen; its menus answer as on the newest screen.
        ZuScene* map = csGameLinks::share().mapScene();
        runScene(map);
        zu_setNewestSceneForMenu(map);
        frames(40);
        // Null when no panel came up, so callers check it before use.
        return csPlay::oncep;
    }
    // Ends the running game with the goal met (won) or with the moves used up.
    void end(bool won) {
        ASSERT_TRUE(settle());
        csGD* gd = share_sgd();
        if (won) {
            // Only a clear-count level gets its tally raised to the goal first; for other kinds
            // call_over(true) alone makes the win.
            if (gd->kind == csGD::kindClear) game->numbersCleared[0][0] = static_cast<int>(gd->goals[0][0]);
            game->call_over(true);
        } else {
            // A loss is not called directly: the counter is set to the whole budget and the
            // running game has to notice. Bought moves must be included, or a second loss after a
            // continue would still have moves left. With 20 moves and 5 bought, the counter goes
            // to 25.
            gd->movesUsed = gd->moves + gd->movesBought;
        }
        ASSERT_TRUE(untilResult());
    }
    std::string scene() {
        engine::Scene* s = director()->getRunningScene();
        // With no running scene the name is empty, so a comparison fails instead of dereferencing
        // null.
        return s ? s->getName() : std::string();
    }
    static bool hasParticles(engine::Node* n) {
        // Looks at direct children only; particles nested deeper are not found.
        for (engine::Node* c : n->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(c)) return true;
        return false;
    }
    static bool enabled(engine::Node* button) {
        // The cast gives null for a missing node as well as for another type, so a button that is
        // absent counts as not enabled.
        auto* m = dynamic_cast<ZuMenu*>(button);
        return m && m->isEnabled();
    }
    // Plays from the pre-level panel of `level` into the game screen.
    void play(int level) {
        ASSERT_NE(openLevel(level), nullptr);
        tapNode(csPlay::oncep->content->getChildByName("play"));
        frames(40);
        // Kept in a member rather than returned, because gtest's ASSERT macros work only in
        // functions returning void.
        game = csGame::oncep;
        ASSERT_NE(game, nullptr);
    }
};

}  // namespace

// ----- the pre-level panel ------------------------------------------------------------------------

TEST_F(Panels, PreLevelShowsTheLevelItsGoalAndThreePropsInOrder) {
    csPlay* panel = openLevel(4);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->content->getChildByName("level")), "4");
    EXPECT_NE(panel->content->getChildByName("goalCount"), nullptr);
    // Never won: the star bar alone, and no particles.
    EXPECT_NE(panel->starSprites[0], nullptr);
    // Index 0 is the bar and the stars themselves start at index 1.
    EXPECT_EQ(panel->starSprites[1], nullptr);
    EXPECT_FALSE(hasParticles(panel->content));
    for (int i = 0; i < 3; ++i) ASSERT_NE(panel->slots[i].button, nullptr);
    // Strictly rising numbers also rule out the same prop in two slots.
    EXPECT_LT(panel->slots[0].prop, panel->slots[1].prop);
    EXPECT_LT(panel->slots[1].prop, panel->slots[2].prop);
    // A locked prop hides its count; an unlocked one shows it.
    for (const csPlay::slot_type& s : panel->slots) {
        EXPECT_EQ(s.label->isVisible(), shop_lg::isPropUnlocked(s.prop)) << "prop " << s.prop;
        if (shop_lg::isPropUnlocked(s.prop)) { EXPECT_EQ(text(s.label), std::to_string(shop_lg::PropsNum(s.prop))); }
    }
}

TEST_F(Panels, PreLevelStarsAndParticlesFollowTheBestStars) {
    for (unsigned best : {1u, 3u}) {
        SCOPED_TRACE(testing::Message() << best << " stars");
        PageData::shareInstance();
        PageData::shareDatac()->stars[2] = static_cast<uint8_t>(best);
        csPlay* panel = openLevel(3);
        ASSERT_NE(panel, nullptr);
        // The bar at index 0 is there in both rounds. A best of 1 gives sprites 0 and 1 and leaves
        // 2 and 3 null; a best of 3 gives all four.
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(panel->starSprites[i] != nullptr, i <= best) << "star " << i;
        EXPECT_TRUE(hasParticles(panel->content));
        // Closes the panel, which also clears the way for the second round to open its own.
        panel->call_back(nullptr);
        frames(30);
        EXPECT_EQ(csPlay::oncep, nullptr);
        EXPECT_EQ(scene(), "csMap") << "closing leaves the map as it was";
    }
}

TEST_F(Panels, PreLevelClearCountGoalKeepsItsNumberClearOfItsIcon) {
    // Level 1 asks for a count of fruit: the number stands to the right of the ring of pieces
    // and of the picture behind them, whatever its width.
    csPlay* panel = openLevel(1);
    ASSERT_NE(panel, nullptr);
    // The layout checked below belongs to this kind of goal, so a change to level 1's goal stops
    // the test here.
    ASSERT_EQ(sharec_sgd()->kind, static_cast<unsigned>(csGD::kindClear));
    engine::Node* number = panel->content->getChildByName("goalCount");
    ASSERT_NE(number, nullptr);
    const engine::Rect n = number->getBoundingBox();
    int icons = 0;
    for (engine::Node* c : panel->content->getChildren()) {
        // The picture and the pieces lie at z 13 and 14; everything else on the panel is left out
        // of the comparison.
        if (c == number || c->getLocalZOrder() < 13 || c->getLocalZOrder() > 14) continue;
        const engine::Rect r = c->getBoundingBox();
        EXPECT_GT(n.minX(), r.maxX()) << c->className() << " at z " << c->getLocalZOrder();
        ++icons;
    }
    // Without this count the loop would pass even if no child matched the z range.
    EXPECT_GE(icons, 4) << "the picture and at least three pieces";
}

TEST_F(Panels, PreLevelPropButtonsOpenTheirShopPage) {
    csPlay* panel = openLevel(2);
    ASSERT_NE(panel, nullptr);
    for (const csPlay::slot_type& s : panel->slots) {
        SCOPED_TRACE(testing::Message() << "prop " << s.prop);
        tapNode(s.button);
        frames(30);
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), shop_lg::isPropUnlocked(s.prop) ? shop_prop::pagePacks : shop_prop::pageLocked);
        EXPECT_EQ(shop_prop::prop_ct->prop(), s.prop);
        // Each shop page is closed before the next slot is tapped, so prop_ct then belongs to that
        // slot.
        shop_prop::prop_ct->end_prop();
        frames(30);
    }
}

TEST_F(Panels, StartingALevelCostsALifeAndWithoutOneOpensTheLivesOffer) {
    play(2);
    EXPECT_EQ(PageData::shareDatac()->lives, PageData::startLives - 1);
    // The life must be gone from the stored record too, not just from memory.
    EXPECT_EQ(saved().lives, PageData::startLives - 1);
    EXPECT_EQ(scene(), "csGame");

    director()->popToRootScene();
    frames(2);
    // Set after the first game, whose own start needed a life.
    PageData::shareDatac()->lives = 0;
    ASSERT_NE(openLevel(2), nullptr);
    tapNode(csPlay::oncep->content->getChildByName("play"));
    frames(40);
    EXPECT_EQ(scene(), "csMap") << "no level without a life";
    ASSERT_NE(shop_prop::prop_ct, nullptr);
    EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageNoLives);
    EXPECT_EQ(PageData::shareDatac()->lives, 0);
}

// ----- the result panel -----------------------------------------------------------------------

TEST_F(Panels, APassShowsItsFiguresAndGoingOnStartsTheNextLevelForFree) {
    play(1);
    end(true);
    const csGD* gd = sharec_sgd();
    csOver* over = csOver::oncep;
    ASSERT_EQ(over->mode, csGame::overPassed);
    EXPECT_EQ(text(over->content->getChildByName("level")), "1");
    EXPECT_EQ(text(over->content->getChildByName("score")), std::to_string(gd->score));
    EXPECT_EQ(text(over->content->getChildByName("gold")), std::to_string(gd->goldWon));
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(over->starSprites[i] != nullptr, i <= gd->stars) << "star " << i;
    EXPECT_TRUE(enabled(resultButton(csOver::tagNext)));
    EXPECT_NE(resultButton(csOver::tagReplay), nullptr);
    // The newest level is passed: the next one opens, saved at once.
    EXPECT_EQ(PageData::shareDatac()->levelReached, 1);
    EXPECT_EQ(saved().levelReached, 1);
    EXPECT_TRUE(csGameLinks::share().mapUnlock);

    // Read after the first start has been paid for, so any difference later comes from the second
    // start alone.
    const int lives = PageData::shareDatac()->lives;
    tapNode(resultButton(csOver::tagNext));
    frames(150);  // the unlocked level's lock blinks away before its panel opens
    EXPECT_EQ(scene(), "csMap");
    ASSERT_NE(csPlay::oncep, nullptr) << "the map opens the next level's panel";
    EXPECT_EQ(sharec_sgd()->level, 1u);
    EXPECT_EQ(csPlay::need_sublives, 0);
    tapNode(csPlay::oncep->content->getChildByName("play"));
    frames(40);
    EXPECT_EQ(scene(), "csGame");
    EXPECT_EQ(PageData::shareDatac()->lives, lives) << "the start after a pass and next is free";
    EXPECT_EQ(csPlay::need_sublives, 1) << "the one after costs again";
}

TEST_F(Panels, ReplayingAnOlderLevelDoesNotRaiseTheLevelReached) {
    PageData::shareInstance();
    PageData::shareDatac()->levelReached = 5;
    PageData::save();
    play(2);
    end(true);
    EXPECT_EQ(PageData::shareDatac()->levelReached, 5);
    EXPECT_FALSE(csGameLinks::share().mapUnlock);
    // Copied before the tap, because the same shared data describes the new attempt afterwards.
    const unsigned level = sharec_sgd()->level;
    tapNode(resultButton(csOver::tagReplay));
    frames(40);
    ASSERT_NE(csGame::oncep, nullptr);
    EXPECT_NE(csGame::oncep, game) << "a new game screen";
    EXPECT_EQ(sharec_sgd()->level, level);
    EXPECT_EQ(sharec_sgd()->movesUsed, 0u);
    EXPECT_EQ(csOver::oncep, nullptr);
}

TEST_F(Panels, OnTheLastLevelThereIsNoNextAndNoSkip) {
    PageData::shareInstance();
    // The last level, 200, has index 199.
    PageData::shareDatac()->levelReached = 199;
    play(200);
    end(true);
    // Holds whether the button is disabled or not there at all.
    EXPECT_FALSE(enabled(resultButton(csOver::tagNext)));
    EXPECT_EQ(PageData::shareDatac()->levelReached, 199) << "no level past the last";
    director()->popToRootScene();
    frames(2);
    play(200);
    // With three continues already counted, running out of moves leads straight to the final
    // failure instead of another offer. It is set after play(), once the attempt has begun.
    share_sgd()->continues = 3;
    end(false);
    ASSERT_EQ(csOver::oncep->mode, csGame::overFailed);
    EXPECT_FALSE(enabled(resultButton(csOver::tagSkip)));
    EXPECT_EQ(csOver::oncep->content->getChildByName("price"), nullptr);
}

TEST_F(Panels, AContinueBuysMovesForGoldAndPlayGoesOn) {
    play(3);
    end(false);
    csGD* gd = share_sgd();
    ASSERT_EQ(csOver::oncep->mode, csGame::overContinue);
    // The first argument is the number of continues already bought: 0 for this offer, 1 for the
    // one at the end of the test.
    const unsigned price = csGameRules::goonGold(0, gd->level);
    EXPECT_EQ(text(csOver::oncep->content->getChildByName("price")), std::to_string(price));
    const int gold = PageData::shareDatac()->gold;
    // A continue raises the budget and leaves the used count alone. With 20 moves used up and 5
    // bought, the label would read 20/25.
    const unsigned used = gd->movesUsed;
    tapNode(resultButton(csOver::tagContinue));
    frames(30);
    EXPECT_EQ(csOver::oncep, nullptr);
    EXPECT_EQ(PageData::shareDatac()->gold, gold - static_cast<int>(price));
    EXPECT_EQ(gd->movesBought, csGameRules::extraMoves(gd->moves));
    EXPECT_EQ(gd->continues, 1u);
    // The same game screen goes on, so `game` stays valid and must take touches again.
    EXPECT_FALSE(game->over);
    EXPECT_TRUE(game->isTouchEnabled());
    frames(10);
    EXPECT_EQ(text(game->movesLabel), std::to_string(used) + "/" + std::to_string(gd->moves + gd->movesBought));

    // Out of moves again: the offer comes back at the higher price.
    end(false);
    ASSERT_EQ(csOver::oncep->mode, csGame::overContinue);
    EXPECT_EQ(text(csOver::oncep->content->getChildByName("price")),
              std::to_string(csGameRules::goonGold(1, gd->level)));
}

TEST_F(Panels, WithoutTheGoldAContinueOrASkipOpensTheGoldShop) {
    play(3);
    // Too little for either purchase; a refused one must leave exactly this amount.
    PageData::shareDatac()->gold = 3;
    share_sgd()->continues = 3;
    end(false);
    ASSERT_EQ(csOver::oncep->mode, csGame::overFailed);
    tapNode(resultButton(csOver::tagSkip));
    frames(30);
    EXPECT_NE(shop_gold::shop_ct, nullptr);
    ASSERT_NE(csOver::oncep, nullptr) << "the panel stays";
    EXPECT_EQ(PageData::shareDatac()->gold, 3);
    EXPECT_EQ(scene(), "csGame");
    shop_gold::shop_ct->end_gold();
    frames(30);

    director()->popToRootScene();
    frames(2);
    play(3);
    PageData::shareDatac()->gold = 3;
    end(false);
    ASSERT_EQ(csOver::oncep->mode, csGame::overContinue);
    tapNode(resultButton(csOver::tagContinue));
    frames(30);
    EXPECT_NE(shop_gold::shop_ct, nullptr);
    EXPECT_NE(csOver::oncep, nullptr);
    // A refused continue must not hand out the moves either.
    EXPECT_EQ(share_sgd()->movesBought, 0u);
}

TEST_F(Panels, ClosingTheContinueOfferShowsTheFinalFailure) {
    play(3);
    end(false);
    tapNode(resultButton(1701));
    frames(40);
    ASSERT_NE(csOver::oncep, nullptr);
    EXPECT_EQ(csOver::oncep->mode, csGame::overFailed);
    // The panel and the game each hold the mode, and both must have moved on from the offer.
    EXPECT_EQ(game->overMode, csGame::overFailed);
    EXPECT_NE(resultButton(csOver::tagRetry), nullptr);

    // Retry: the same level again, from a fresh attempt and without a life.
    const int lives = PageData::shareDatac()->lives;
    // Retry restarts this same index, whereas a skip moves on to the next.
    const unsigned level = sharec_sgd()->level;
    tapNode(resultButton(csOver::tagRetry));
    frames(40);
    ASSERT_NE(csGame::oncep, nullptr);
    EXPECT_NE(csGame::oncep, game);
    EXPECT_EQ(sharec_sgd()->level, level);
    EXPECT_EQ(sharec_sgd()->movesUsed, 0u);
    EXPECT_EQ(PageData::shareDatac()->lives, lives);
}

TEST_F(Panels, ASkipIsPaidAndOpensTheNextLevel) {
    // The two cases differ only in the level reached. Playing level 3 (index 2) with 2 reached
    // raises the record to 3; with 5 reached it stays at 5.
    const struct {
        int reached;  // the level reached before (0-based)
        int level;    // the level played (1-based)
        int reachedAfter;
    } cases[] = {
        {2, 3, 3},  // the newest level: the skip opens the next one
        {5, 3, 5},  // an older one: cheap, and nothing new opens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", reached " << c.reached);
        PageData::shareInstance();
        PageData::shareDatac()->levelReached = c.reached;
        play(c.level);
        share_sgd()->continues = 3;
        end(false);
        ASSERT_EQ(csOver::oncep->mode, csGame::overFailed);
        // Both arguments are 0-based, hence the 1 taken off the played level.
        const unsigned price = csGameRules::passGold(static_cast<unsigned>(c.level - 1), static_cast<unsigned>(c.reached));
        EXPECT_EQ(text(csOver::oncep->content->getChildByName("price")), std::to_string(price));
        const int gold = PageData::shareDatac()->gold;
        tapNode(resultButton(csOver::tagSkip));
        // Longer than the usual 40 frames, since a newly opened level has its lock animation on
        // the map before the panel appears.
        frames(150);
        EXPECT_EQ(PageData::shareDatac()->gold, gold - static_cast<int>(price));
        EXPECT_EQ(PageData::shareDatac()->levelReached, c.reachedAfter);
        EXPECT_EQ(saved().levelReached, c.reachedAfter) << "saved at once";
        EXPECT_EQ(scene(), "csMap");
        ASSERT_NE(csPlay::oncep, nullptr);
        // The 1-based number of the played level equals the 0-based index of the one after it:
        // skipping level 3 shows index 3, which is level 4, in both cases.
        EXPECT_EQ(sharec_sgd()->level, static_cast<unsigned>(c.level));
        EXPECT_EQ(csPlay::need_sublives, 1) << "only a pass makes the next start free";
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(Panels, ClosingAPassOrAFailureGoesToTheMap) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "passed" : "failed");
        play(2);
        // Otherwise the loss would bring up the continue offer, and closing that leads to the
        // failure panel, not to the map.
        if (!won) share_sgd()->continues = 3;
        end(won);
        // The close button has a different tag in each mode of the panel.
        tapNode(resultButton(won ? 1601 : 1801));
        frames(40);
        EXPECT_EQ(scene(), "csMap");
        EXPECT_EQ(csOver::oncep, nullptr);
        EXPECT_EQ(csPlay::oncep, nullptr) << "no level is opened";
        director()->popToRootScene();
        frames(2);
    }
}

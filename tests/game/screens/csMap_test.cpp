/*
 * Opens the level map in a running scene, feeds it frames and touches, and checks what its layers,
 * its static flags and the player's record hold afterwards. A test first sets the record and the
 * flags, since the map reads them while it opens. It then either watches the first frames one by
 * one or lets openMap() run the whole staged building. Stops are looked up by level index, counted
 * from 0, while the numbers drawn on them count from 1. Tests that open the map in a loop swap in
 * an empty scene between cases, because leaving the map writes its position back to the record.
 */
#include "screens/csMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "level/csBossTable.h"
#include "level/csGD.h"
#include "player/shop_lg.h"
#include "game/csGameLinks.h"
#include "panels/csPlay.h"
#include "screens/csMain.h"
#include "shops/shop_prop.h"
#include "tests/engine/io/LogCapture.h"

using engine::Vec2;
using engine::testing::LogCapture;

namespace {

// A column of the map with no level stop in it at the map's left-most scroll position: drags
// that start there move the map instead of pressing a stop.
constexpr float kFreeX = 740;

class csMapTest : public screentest::ScreenFixture {
protected:
    // Opens the map and runs its whole staged building.
    csMap* openMap() {
        // Returns null when the running layer is not a csMap, so the result has to be checked
        // before use. The map belongs to its scene and goes with it when the scene is replaced.
        open(&csMap::__scene1);
        auto* map = dynamic_cast<csMap*>(runningLayer());
        if (map) buildUntil(map, csMap::stepLast + 1);
        return map;
    }
    void buildUntil(csMap* map, int step) {
        // buildStep() names the step to run next: asking for stepLevels + 1 returns once the level
        // stops exist, asking for stepLevels returns just before. The guard gives up after 500
        // frames, so a building that stalls ends in failed checks and not in a hanging test.
        for (int guard = 0; map->buildStep() < step && guard < 500; ++guard) frame();
    }
    // Null when no child carries the tag, which is how the tests see that a stop is not built yet.
    static engine::Node* stop(csMap* map, int level) { return map->mapLayer()->getChildByTag(csMap::tagLevel + level); }
    static std::string frameOf(engine::Node* n) {
        // An open level is a button and a locked one a plain sprite; both are reduced to the
        // sprite that is drawn. Anything else, null included, gives an empty name.
        if (auto* menu = dynamic_cast<ZuMenu*>(n)) n = menu->getNormalSprite();
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s ? s->getFrameName() : "";
    }
    // Closes an open pre-level panel and lets it slide away.
    void closePanel() {
        if (csPlay::oncep) csPlay::oncep->call_back(nullptr);
        runFor(0.5f);
    }
    static std::vector<ZuLabelBMFont*> labels(csMap* map) {
        // Keeps the order of the layer's children, and the first test relies on it: entry i is
        // taken as the number of level index i.
        std::vector<ZuLabelBMFont*> out;
        for (engine::Node* c : map->mapLayer()->getChildren()) {
            if (auto* l = dynamic_cast<ZuLabelBMFont*>(c)) out.push_back(l);
        }
        return out;
    }
    // A drag from (x, y) by (dx, dy) with the finger down for `heldFrames` frames, then released.
    void drag(float x, float y, float dx, float dy, int heldFrames) {
        touchBegin(1, x, y);
        for (int i = 0; i < heldFrames; ++i) {
            // The fraction reaches 1 in the last held frame, so the finger is already at its end
            // point when it lifts and touchEnd adds no movement. With 31 held frames and dy = 300
            // the finger moves about 9.7 units a frame.
            float f = static_cast<float>(i + 1) / static_cast<float>(heldFrames);
            touchMove(1, x + dx * f, y + dy * f);
            frame();
        }
        touchEnd(1, x + dx, y + dy);
    }
};

TEST_F(csMapTest, LevelsUpToTheReachedOneAreButtonsAndTheRestAreGreyLockedPictures) {
    // The reached level is the index of the first level not yet won: 0 opens level 1 alone, 10
    // opens eleven levels and 199 opens all 200. With 200 the last level is won too; that index
    // has no stop, so the map must look the same as for 199.
    const int cases[] = {0, 10, 11, 199, 200};
    for (int reached : cases) {
        SCOPED_TRACE("reached level " + std::to_string(reached));
        record()->levelReached = reached;
        csMap* map = openMap();
        ASSERT_NE(map, nullptr);
        const csBossTable& bosses = csMap::getBleve();
        std::vector<ZuLabelBMFont*> numbers = labels(map);
        ASSERT_EQ(numbers.size(), 200u);
        for (int i = 0; i < csMap::levelCount; ++i) {
            SCOPED_TRACE("level index " + std::to_string(i));
            engine::Node* n = stop(map, i);
            ASSERT_NE(n, nullptr);
            bool open = i <= reached, boss = bosses.isBossLevel(static_cast<unsigned>(i));
            EXPECT_EQ(dynamic_cast<ZuMenu*>(n) != nullptr, open);
            EXPECT_EQ(frameOf(n), open ? (boss ? "p27-07.png" : "p27-05.png") : (boss ? "p27-08.png" : "p27-06.png"));
            EXPECT_EQ(n->getPosition(), csMap::m_menup[i]);
            EXPECT_EQ(n->getLocalZOrder(), csMap::zLevel);
            // Star pictures are tagged from 1 and stops from 0, hence the extra 1 for the same
            // level. A locked level has no star picture at all.
            EXPECT_EQ(map->mapLayer()->getChildByTag(csMap::tagStars + i + 1) != nullptr, open);
            ZuLabelBMFont* number = numbers[static_cast<size_t>(i)];
            EXPECT_EQ(number->getString(), std::to_string(i + 1));
            EXPECT_EQ(number->getPosition(), csMap::m_menup[i] + Vec2(-5, -35));
            engine::Color3B grey(166, 166, 166), white(255, 255, 255);
            EXPECT_EQ(number->getInnerLabel()->getColor(), open ? white : grey);
        }
        director()->replaceScene(engine::Scene::create());
        frame();
    }
}

TEST_F(csMapTest, StopPositionsComeFromTheMapPageAndBossLevelsFromTheRecord) {
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(csMap::m_menup[0], Vec2(384, 150)) << "level 1 at the foot of the path";
    for (int i = 0; i < csMap::levelCount; ++i) {
        EXPECT_GT(csMap::m_menup[i].x, 0) << i;
        EXPECT_LT(csMap::m_menup[i].x, csMap::mapWidth) << i;
        EXPECT_LT(csMap::m_menup[i].y, csMap::mapHeight) << i;
        // The path may dip between neighbours, but by less than 120 units: after a stop at y = 500
        // the next one has to lie above 380.
        if (i > 0) {
            EXPECT_GT(csMap::m_menup[i].y, csMap::m_menup[i - 1].y - 120) << "the path climbs, " << i;
        }
    }
    int bosses = 0;
    for (int i = 0; i < csMap::levelCount; ++i) bosses += csMap::getBleve().isBossLevel(static_cast<unsigned>(i));
    EXPECT_GE(bosses, 35) << "40 slots, a few of which may name the same level";
    EXPECT_TRUE(csMap::getBleve().isBossLevel(5));
    EXPECT_TRUE(csMap::getBleve().isBossLevel(199));
    // If the two disagreed on a level, its stop would promise one kind of level and the generator
    // would make another.
    for (int i = 0; i < csMap::levelCount; ++i) {
        EXPECT_EQ(csMap::getBleve().isBossLevel(static_cast<unsigned>(i)), csGD::isBossLevel(static_cast<unsigned>(i)))
            << "the map and the level generator agree on level " << i;
    }
}

TEST_F(csMapTest, EachOpenLevelShowsItsStars) {
    // Counts of 0 to 3 stars select the pictures p26-06 to p26-09. The first and the last level
    // are among the cases, so an index that is off by one shows up.
    const struct {
        int level, stars;
        const char* frame;
    } cases[] = {{0, 0, "p26-06.png"}, {1, 1, "p26-07.png"}, {2, 2, "p26-08.png"}, {3, 3, "p26-09.png"},
                 {57, 2, "p26-08.png"}, {199, 3, "p26-09.png"}};
    record()->levelReached = 200;
    for (const auto& c : cases) record()->stars[c.level] = static_cast<uint8_t>(c.stars);
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Node* star = map->mapLayer()->getChildByTag(csMap::tagStars + c.level + 1);
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(frameOf(star), c.frame);
        EXPECT_EQ(star->getPosition(), csMap::m_menup[c.level] + Vec2(0, 15));
        // With the anchor at 1.3 of its height, the picture's top edge lies 0.3 of that height
        // below the given position, so the stars hang under that point and not around it.
        EXPECT_EQ(star->getAnchorPoint(), Vec2(0.5f, 1.3f));
    }
}

TEST_F(csMapTest, TheScreenBuildsItselfOverItsFirstFrames) {
    open(&csMap::__scene1);
    auto* map = dynamic_cast<csMap*>(runningLayer());
    ASSERT_NE(map, nullptr);
    auto stops = [&] {
        int n = 0;
        for (int i = 0; i < csMap::levelCount; ++i) n += stop(map, i) != nullptr;
        return n;
    };
    EXPECT_EQ(shop_lg::oncep, nullptr);
    buildUntil(map, csMap::stepStatusBar + 1);
    ASSERT_NE(shop_lg::oncep, nullptr) << "the lives-and-gold bar";
    // The bar hangs on the scene itself and not on the map's moving layer, so scrolling leaves it
    // in place.
    EXPECT_EQ(shop_lg::oncep->getParent(), director()->getRunningScene());
    EXPECT_EQ(shop_lg::oncep->getLocalZOrder(), shop_lg::zOrder);
    // The parts from here on are checked just before their step and again just after it, which
    // ties each to that very step and not merely to some frame before the end.
    buildUntil(map, csMap::stepButtons);
    EXPECT_EQ(map->overlay()->getChildrenCount(), 0u);
    buildUntil(map, csMap::stepButtons + 1);
    EXPECT_EQ(map->overlay()->getChildrenCount(), 5u);
    buildUntil(map, csMap::stepLevels);
    EXPECT_EQ(stops(), 0);
    buildUntil(map, csMap::stepLevels + 1);
    EXPECT_EQ(stops(), 200);
    buildUntil(map, csMap::stepLabels);
    EXPECT_TRUE(labels(map).empty());
    buildUntil(map, csMap::stepLabels + 1);
    EXPECT_EQ(labels(map).size(), 200u);
    buildUntil(map, csMap::stepLast + 1);
    int at = map->buildStep();
    frames(10);
    EXPECT_EQ(map->buildStep(), at) << "the staged building stops after frame 120";
}

TEST_F(csMapTest, TheFiveBottomButtonsSitInFiveEqualColumnsAndPopIn) {
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    // On a screen 768 wide a column is 153.6, so button 1 is centred 76.8 from the left edge and
    // button 3 at 384.
    float w = zu_pos_width() / 5;
    for (int n = 1; n <= 5; ++n) {
        auto* b = dynamic_cast<ZuMenu*>(map->overlay()->getChildByTag(csMap::tagButton + n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(frameOf(b), "p26-0" + std::to_string(n) + ".png1");
        EXPECT_FLOAT_EQ(b->getPositionX(), zu_pos_lb(0, 0).x + w / 2 + w * static_cast<float>(n - 1)) << n;
        EXPECT_FLOAT_EQ(b->getPositionY(), zu_pos_mb(0, 0).y + 60) << n;
        EXPECT_EQ(b->getZuMenuPriority(), csMap::buttonPriority);
        EXPECT_GT(b->getScale(), 0.9f) << "popped in by now";
    }
}

TEST_F(csMapTest, AShortDragFlingsTheMapByItsSpeedPerFrame) {
    // Held frames h give a drag counter of h - 1 when the finger lifts. Speeds are whole units
    // per frame; the first fling frame moves the map by exactly the speed.
    const struct {
        // The speed is the length of the drag divided by the counter, cut to a whole number and
        // then capped: 300 / 30 = 10, 300 / 44 = 6.8 gives 6, and 900 / 10 = 90 is held to 30.
        // Whether the map is flung at all depends on the length and not on the speed: 300 units at
        // 10 per frame fling it, 15 units in a single frame do not.
        const char* what;
        float dx, dy;
        // A held count of 1 leaves the counter at 0, so there is no frame to divide by. The speed
        // expected then is the full cap in the direction of the drag, -16 sideways and -30 down.
        int held;
        float vx, vy;
    } cases[] = {
        {"300 up over 30 frames", 0, 300, 31, 0, 10},
        {"300 down over 30 frames", 0, -300, 31, 0, -10},
        {"44 frames still flings", 0, 300, 45, 0, 6},
        {"45 frames is no fling", 0, 300, 46, 0, 0},
        {"a fast drag is capped at 30", 0, 900, 11, 0, 30},
        {"15 units up is no fling", 0, 15, 2, 0, 0},
        {"16 units up flings", 0, 16, 2, 0, 16},
        {"8 sideways is no fling", -8, 0, 2, 0, 0},
        {"9 sideways flings", -9, 0, 2, -9, 0},
        {"sideways is capped at 16", -150, 0, 3, -16, 0},
        {"lifted in its first frame: the limit", -9, -16, 1, -16, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The start lies halfway along the sideways range of -360 to 0 and 3000 units from the
        // nearer limit up and down, so neither the longest drag of 900 nor the fling step after it
        // is cut short by a limit.
        record()->mapX = -180;
        record()->mapY = -3000;
        csMap::m_vx = csMap::m_vy = 0;  // the fling of the case before carries over otherwise
        csMap* map = openMap();
        ASSERT_NE(map, nullptr);
        drag(kFreeX, 600, c.dx, c.dy, c.held);
        // Read before another frame runs, so that it holds the drag alone; the first step of the
        // fling comes with the next frame.
        Vec2 released = map->mapLayer()->getPosition();
        EXPECT_EQ(released, Vec2(-180 + c.dx, -3000 + c.dy)) << "the map follows the finger";
        frame();
        Vec2 moved = map->mapLayer()->getPosition() - released;
        EXPECT_FLOAT_EQ(moved.x, c.vx);
        EXPECT_FLOAT_EQ(moved.y, c.vy);
        director()->replaceScene(engine::Scene::create());
        frame();
    }
}

TEST_F(csMapTest, AFlingSlowsByItsDecayUntilItStops) {
    record()->mapX = -180;
    record()->mapY = -3000;
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    drag(kFreeX, 600, 0, 300, 31);  // vy = 10
    float start = map->mapLayer()->getPositionY();
    // The speed drops by 0.3 a frame. After 32 drops it is 10 - 9.6 = 0.4, which still moves the
    // map; the next value, 0.1, does not. That makes 330 - 158.4 = 171.6 units, and 200 frames are
    // far more than the fling needs.
    frames(200);
    // 10 + 9.7 + ... while the speed is above 0.2: 33 frames.
    EXPECT_NEAR(map->mapLayer()->getPositionY() - start, 330 - 0.3f * (32 * 33 / 2), 0.01f);
    float after = map->mapLayer()->getPositionY();
    frames(30);
    EXPECT_EQ(map->mapLayer()->getPositionY(), after) << "it has stopped";
    EXPECT_LE(std::fabs(csMap::m_vy), 0.2f);
    // The static copy of the position has to follow the fling as well, not just the drag.
    EXPECT_EQ(csMap::m_map_point, map->mapLayer()->getPosition());
}

TEST_F(csMapTest, NeitherDraggingNorFlingingGoesPastTheLimits) {
    const struct {
        const char* what;
        float dx, dy;
        // 60 held frames are too many for a fling, so the first two cases reach the limits by
        // dragging alone. 5 held frames do fling, at 112.5 / 4 = 28 units a frame up or down.
        int held;
    } cases[] = {
        {"slow drag far up and right", 3000, 9000, 60},
        {"slow drag far down and left", -3000, -9000, 60},
        {"fling up and right", 200, 900, 5},
        {"fling down and left", -200, -900, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        record()->mapX = -180;
        record()->mapY = -3000;
        csMap* map = openMap();
        ASSERT_NE(map, nullptr);
        engine::Rect lim = map->scrollLimits();
        // A map of 1128 by 8000 behind a screen of 768 by 1280 may move from -360 to 0 sideways
        // and from -6720 to 0 up and down. Beyond that the screen would show a strip without map.
        EXPECT_EQ(lim.origin, Vec2(768 - 1128, 1280 - 8000));
        EXPECT_EQ(lim.size, engine::Size(1128 - 768, 8000 - 1280));
        // Fling repeatedly so the map runs into the edge with speed to spare.
        for (int k = 0; k < 8; ++k) {
            // The distance is split over the eight rounds, with upward drags starting low and
            // downward ones high. The limits are checked in each frame after a release, since an
            // overshoot that is pulled back later would go unnoticed in a check at the end.
            drag(kFreeX, c.dy > 0 ? 300 : 1000, c.dx / 8, c.dy / 8, c.held);
            for (int f = 0; f < 120; ++f) {
                frame();
                Vec2 p = map->mapLayer()->getPosition();
                ASSERT_GE(p.x, lim.minX());
                ASSERT_LE(p.x, lim.maxX());
                ASSERT_GE(p.y, lim.minY());
                ASSERT_LE(p.y, lim.maxY());
            }
        }
        Vec2 p = map->mapLayer()->getPosition();
        // Compared exactly: the map has to come to rest on the limit itself and not a little short
        // of it.
        EXPECT_EQ(p.x, c.dx > 0 ? lim.maxX() : lim.minX());
        EXPECT_EQ(p.y, c.dy > 0 ? lim.maxY() : lim.minY());
        director()->replaceScene(engine::Scene::create());
        frame();
    }
}

TEST_F(csMapTest, TheSavedPositionIsClampedOnEntryAndWrittenBack) {
    // The position is brought into the scroll limits: 100, 250 becomes 0, 0 and -999, -99999
    // becomes -360, -6720. Values inside the range or right on a limit stay as they are.
    const struct {
        int32_t x, y, wantX, wantY;
    } cases[] = {{0, 0, 0, 0},        {100, 250, 0, 0},          {-180, -3000, -180, -3000},
                 {-999, -99999, -360, -6720}, {-360, -6720, -360, -6720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        record()->mapX = c.x;
        record()->mapY = c.y;
        // The staged building is not run to its end here: the layer, m_map_point and the record
        // must agree on the clamped position from the start.
        open(&csMap::__scene1);
        auto* map = dynamic_cast<csMap*>(runningLayer());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->mapLayer()->getPosition(), Vec2(static_cast<float>(c.wantX), static_cast<float>(c.wantY)));
        EXPECT_EQ(csMap::m_map_point, map->mapLayer()->getPosition());
        EXPECT_EQ(record()->mapX, c.wantX);
        EXPECT_EQ(record()->mapY, c.wantY);
        director()->replaceScene(engine::Scene::create());
        frame();
    }
}

TEST_F(csMapTest, LeavingTheMapStoresWhereItWasAndTheNextVisitOpensThere) {
    record()->mapX = -180;
    record()->mapY = -3000;
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    // Held for 60 frames, so no fling follows and the map stays where the finger left it. The half
    // unit shows what the whole-number record makes of it: -3400.5 is stored as -3400, where
    // rounding down would give -3401.
    drag(kFreeX, 900, 0, -400.5f, 60);
    frames(5);
    Vec2 left = map->mapLayer()->getPosition();
    ASSERT_EQ(left, Vec2(-180, -3400.5f));
    zu_goto_scene("csMain", &csMain::__scene1);
    frame();
    ASSERT_EQ(running(), "csMain");
    EXPECT_EQ(record()->mapX, -180);
    EXPECT_EQ(record()->mapY, -3400) << "whole units";
    zu_goto_scene("csMap", &csMap::__scene1);
    frame();
    auto* again = dynamic_cast<csMap*>(runningLayer());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mapLayer()->getPosition(), Vec2(-180, -3400));
}

TEST_F(csMapTest, ANewlyUnlockedLevelIsCentredAndItsLockBlinksAway) {
    record()->levelReached = 37;
    csMap::m_ulock = true;
    open(&csMap::__scene1);
    auto* map = dynamic_cast<csMap*>(runningLayer());
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(csMap::m_ulock) << "consumed by the first step";
    // Placing the map at the screen's centre minus the stop's own position brings that stop to the
    // centre.
    Vec2 want = zu_pos_mm(0, 0) - csMap::m_menup[37];
    EXPECT_EQ(map->mapLayer()->getPosition(), want) << "level 38 in the middle of the screen";
    engine::Node* lock = nullptr;
    engine::Node* burst = nullptr;
    // The two are told apart from the layer's other children by their z-order alone, so no other
    // child may use these two values.
    for (engine::Node* c : map->mapLayer()->getChildren()) {
        if (c->getLocalZOrder() == csMap::zUnlockLock) lock = c;
        if (c->getLocalZOrder() == csMap::zUnlockBurst) burst = c;
    }
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(burst, nullptr);
    // Held here so that they can be looked at after the map lets them go.
    engine::RefPtr<engine::Node> holdLock(lock), holdBurst(burst);
    EXPECT_EQ(lock->getPosition(), csMap::m_menup[37]);
    EXPECT_EQ(burst->getPosition(), csMap::m_menup[37]);
    EXPECT_FALSE(lock->isVisible()) << "shown after 0.1 s";
    // The times add up from the opening: at 0.2 s the lock is showing, at 1.7 s it is gone, at 2.7
    // s the burst has stopped emitting and at 3.3 s it is removed.
    runFor(0.2f);
    EXPECT_TRUE(lock->isVisible());
    runFor(1.5f);
    EXPECT_EQ(lock->getParent(), nullptr) << "removed after blinking out";
    auto* particles = dynamic_cast<engine::ParticleSystem*>(burst);
    ASSERT_NE(particles, nullptr);
    runFor(1.0f);
    EXPECT_FALSE(particles->isActive()) << "stopped after 2.5 s";
    runFor(0.6f);
    EXPECT_EQ(burst->getParent(), nullptr) << "removed half a second later";
}

TEST_F(csMapTest, AnUnlockWithTheNextLevelAskedForOpensItsPreLevelPanelAfterTheBlinking) {
    // As the result panel asks for it: through the game scene's links.
    record()->levelReached = 12;
    csGameLinks::share().mapUnlock = true;
    csGameLinks::share().mapNext = true;
    open(&csMap::__scene1);
    EXPECT_FALSE(csGameLinks::share().mapNext) << "taken by the map";
    EXPECT_FALSE(csMap::m_bnext);
    EXPECT_EQ(csPlay::oncep, nullptr) << "nothing opens before the lock is gone";
    // The blinking is over by 1.6 s. Nothing in this test generates level 12 beforehand, so the
    // level found below must come from the record.
    runFor(1.6f);
    EXPECT_NE(csPlay::oncep, nullptr);
    EXPECT_EQ(sharec_sgd()->level, 12u) << "the reached level was generated";
}

TEST_F(csMapTest, TheNextLevelWithoutAnUnlockOpensAtOnce) {
    // Without an unlock the level generated beforehand has to stay the current one: the panel
    // opens for 41, whatever level the record has reached.
    share_sgd()->setData(41);
    csMap::m_bnext = true;
    open(&csMap::__scene1);
    EXPECT_FALSE(csMap::m_bnext);
    runFor(0.1f);
    EXPECT_NE(csPlay::oncep, nullptr);
    EXPECT_EQ(sharec_sgd()->level, 41u);
}

TEST_F(csMapTest, WinningTheLastLevelSaysTheGameIsFinished) {
    // Index 200 lies one past the last stop, so there is no level to centre and no lock to blink.
    // The flag must still be cleared, or the message would come again on the next visit.
    record()->levelReached = 200;
    csMap::m_ulock = true;
    openMap();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Finish all game!");
    EXPECT_FALSE(csMap::m_ulock);
}

TEST_F(csMapTest, TheSparkleTrailStartsAtElevenPassedLevelsAndWalksThroughThem) {
    record()->levelReached = 10;
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->isScheduled("sparkle"));

    record()->levelReached = 11;
    map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isScheduled("sparkle"));
    std::vector<engine::ParticleSystem*> sparkles;
    for (engine::Node* c : map->mapLayer()->getChildren()) {
        if (c->getLocalZOrder() == csMap::zSparkle) sparkles.push_back(dynamic_cast<engine::ParticleSystem*>(c));
    }
    ASSERT_EQ(sparkles.size(), 3u);
    // Fourteen steps go once round the eleven levels and three beyond: step 10 is at level index
    // 10 and step 11 is back at 0. The steps are called by hand with no frame in between, so the
    // timer adds none of its own.
    for (int c = 0; c < 14; ++c) {
        SCOPED_TRACE(c);
        map->sparkle_step();
        // The three sparkles take turns. In step 0 number 2 is shown at the new place, number 1
        // has stopped emitting and number 0 is hidden; in step 1 it is number 1 that is hidden.
        // Each thus has one step to fade before it vanishes.
        engine::ParticleSystem* shown = sparkles[static_cast<size_t>((c + 2) % 3)];
        EXPECT_EQ(shown->getPosition(), csMap::m_menup[c % 11]) << "levels 0 to 10, then again from 0";
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(sparkles[static_cast<size_t>(c % 3)]->isVisible());
        EXPECT_FALSE(sparkles[static_cast<size_t>((c + 1) % 3)]->isActive());
    }
}

TEST_F(csMapTest, TappingAnOpenLevelGeneratesItAndOpensItsPanelOrTheShopWithoutLives) {
    record()->levelReached = 20;
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    tapNode(stop(map, 3));
    EXPECT_EQ(sharec_sgd()->level, 3u);
    EXPECT_NE(csPlay::oncep, nullptr) << "its pre-level panel";
    EXPECT_TRUE(audio_->playedEffect("music/menu.wav"));
    csPlay* first = csPlay::oncep;
    tapNode(stop(map, 5));
    EXPECT_EQ(sharec_sgd()->level, 3u) << "a second tap right after is dropped";
    EXPECT_EQ(csPlay::oncep, first);
    closePanel();
    EXPECT_EQ(csPlay::oncep, nullptr);
    // Lets time pass after the last accepted tap, or the next one could be dropped whatever the
    // number of lives.
    runFor(0.6f);
    advance(0.6);
    record()->lives = 0;
    {
        LogCapture log("screens", engine::LogLevel::Info);
        tapNode(stop(map, 5));
        EXPECT_EQ(sharec_sgd()->level, 3u) << "no level without lives";
        EXPECT_TRUE(log.lines().empty()) << "no pre-level panel asked for";
        ASSERT_NE(shop_prop::prop_ct, nullptr) << "the prop shop instead";
        EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageNoLives);
        EXPECT_EQ(shop_prop::prop_flags, std::vector<unsigned>{shop_prop::pageNoLives});
        // Closed before the next tap, so that the shop does not lie over the map when the locked
        // stop is tried.
        shop_prop::prop_ct->end_prop();
        runFor(0.5f);
    }
    // Without this pause the tap below could be dropped for coming too soon, and the checks would
    // pass without having tried the locked stop. The lives are filled up for the same reason: only
    // the lock may explain why nothing happens.
    runFor(0.6f);
    advance(0.6);
    record()->lives = 6;
    {
        LogCapture log("screens", engine::LogLevel::Info);
        tapNode(stop(map, 150));  // locked: a picture, not a button
        EXPECT_EQ(sharec_sgd()->level, 3u);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(csMapTest, BottomButtonsGoToTheMenuTheShopAndHelp) {
    const struct {
        int button;
        const char* scene;
        bool propList;  // the prop shop opens on its list of the six props
    } cases[] = {{1, "csMain", false}, {2, "csMap", true}, {5, "csHelp", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        csMap* map = openMap();
        ASSERT_NE(map, nullptr);
        shop_prop::prop_flags = {shop_prop::pageMoreLives};  // left over from an earlier opening
        tapNode(map->overlay()->getChildByTag(csMap::tagButton + c.button));
        frame();
        EXPECT_EQ(running(), c.scene);
        EXPECT_EQ(zu_get_scene_stack_name_array(), std::vector<std::string>{c.scene}) << "always one entry";
        if (c.propList) {
            ASSERT_NE(shop_prop::prop_ct, nullptr);
            EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageList);
            EXPECT_EQ(shop_prop::prop_flags, std::vector<unsigned>{shop_prop::pageList}) << "the list was emptied first";
        } else {
            EXPECT_EQ(shop_prop::prop_ct, nullptr);
        }
        director()->replaceScene(engine::Scene::create());
        frame();
        // The stack of scene names is kept apart from the scene, so it is emptied by hand to give
        // the next case a fresh start.
        __zu_scene_stack_reset();
    }
}

TEST_F(csMapTest, ADragThatStartsOnALevelDoesNotMoveTheMap) {
    record()->levelReached = 5;
    csMap* map = openMap();
    ASSERT_NE(map, nullptr);
    // The map is at 0, 0 here, so a stop's place on the map is also its place on the screen.
    Vec2 at = csMap::m_menup[1];
    touchBegin(1, at.x, at.y);
    // From 0, 0 the map could move down as far as -6720, so the limits cannot be what keeps it in
    // place. The frames run after the release rule out a late fling as well.
    touchMove(1, at.x, at.y - 300);
    frame();
    touchEnd(1, at.x, at.y - 300);
    frames(30);
    EXPECT_EQ(map->mapLayer()->getPosition(), Vec2(0, 0));
}

}  // namespace

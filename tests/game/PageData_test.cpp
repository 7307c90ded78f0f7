/*
 * Checks the player record from its creation through play to its bytes in the store, with a clock
 * the tests move by hand. shop_lg functions change the record that PageData holds in memory; some
 * save at once, others leave it to the caller or to the exit hook. Tests compare the live record
 * from rec() with the stored bytes from stored() and storedInt(), and restart() forces the next
 * access to load from the store. A text planted in the store must go in after restart() and before
 * the first access to PageData, which loads, repairs or recreates the record.
 */
#include "player/PageData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "ZuData.h"
#include "ZuInit.h"
#include "base/zu_rand.h"
#include "engine/io/UserDefault.h"
#include "level/csGD.h"
#include "player/shop_lg.h"
#include "tests/engine/io/LogCapture.h"
#include "tests/engine/io/RefusingStore.h"
#include "tests/engine/io/TempDir.h"

using engine::UserDefault;
using engine::testing::LogCapture;
using engine::testing::RefusingStore;
using engine::testing::TempDir;

namespace {

// Local noon of a calendar day, as the record keeps times.
int32_t localNoon(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0, so 15 June 2026 is 126, 5, 15. With
    // tm_isdst at -1 mktime works out summer time itself, and noon leaves hours of room on both
    // sides before the calendar day changes.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int32_t>(std::mktime(&t));
}

class PageDataTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The clock is asked for microseconds while now_ holds seconds; widening comes before the
        // multiplication because the product does not fit in 32 bits. The lambda reads now_ at
        // each call, so a test moves time by assigning to it.
        __zu_set_now_source([this] { return int64_t(now_) * 1000000; });
        // A fixed seed, set before the first record is made, gives the same boss draw in each run.
        zu_srand(7);
        ASSERT_TRUE(UserDefault::getInstance()->open(dir_.file("store.sqlite3")));
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        zu_shutdown();  // runs the exit hooks: the record is saved and released
        engine::Director::destroyInstance();
        EXPECT_FALSE(PageData::exists());
        // The order matters: the exit hook needs the store for its save, so the store goes after
        // zu_shutdown(). The clock source is cleared last because it points into this fixture,
        // which is about to be destroyed.
        UserDefault::destroyInstance();
        __zu_set_now_source(nullptr);
        EngineFixture::TearDown();
    }
    // Program exit and a new launch on the same store file.
    void restart() {
        director()->setRenderer(nullptr);
        zu_shutdown();
        engine::Director::destroyInstance();
        // If the record were still in memory, the next access would return it and the test would
        // prove nothing about the store.
        ASSERT_FALSE(PageData::exists());
        UserDefault::destroyInstance();
        ASSERT_TRUE(UserDefault::getInstance()->open(dir_.file("store.sqlite3")));
        director()->setRenderer(&renderer_);
    }
    // The record as it is stored now, decoded.
    std::string stored() { return zu_base64_decode(UserDefault::getInstance()->getStringForKey(PageData::key)); }
    // Reads four bytes at a byte offset of the decoded record, in the machine's own byte order. A
    // record too short for the field also reads as 0, so an expected 0 does not by itself show
    // that a record exists.
    int32_t storedInt(int offset) {
        std::string s = stored();
        int32_t v = 0;
        if (s.size() >= size_t(offset + 4)) std::memcpy(&v, s.data() + offset, 4);
        return v;
    }
    // Refers to the live record, which the exit hook releases; fetch it again after restart()
    // instead of keeping the old reference.
    pdata_type& rec() { return *PageData::shareDatac(); }
    void expectFreshRecord() {
        const pdata_type& r = rec();
        EXPECT_EQ(shop_lg::livesNum(), 6);
        EXPECT_EQ(r.maxLives, 6);
        EXPECT_EQ(shop_lg::goldsNum(), 100u);
        EXPECT_EQ(r.soundOn, 1);
        EXPECT_EQ(r.levelReached, 0);
        EXPECT_EQ(r.lifeStart, 0);
        // Holds only while now_ has not moved since the record was created.
        EXPECT_EQ(r.lastDayCheck, now_);
        EXPECT_STREQ(r.prices[0], "$0.99");
        EXPECT_STREQ(r.prices[1], "$1.99");
        EXPECT_STREQ(r.prices[2], "$4.99");
        EXPECT_STREQ(r.prices[3], "$9.99");
        for (int i = 0; i < 6; ++i) EXPECT_EQ(shop_lg::PropsNum(i), 0);
        for (int l = 0; l < 200; ++l) EXPECT_EQ(r.stars[l], 0);
        EXPECT_EQ(stored().size(), size_t(PageData::recordSize)) << "a fresh record is saved at once";
    }

    TempDir dir_;
    int32_t now_ = localNoon(2026, 6, 15);
};

TEST_F(PageDataTest, FirstRunGivesTheDefaultRecordAndPlacesTheBossesForThisPlayer) {
    expectFreshRecord();
    const pdata_type& r = rec();
    EXPECT_EQ(r.bossLevels[0], 5);
    EXPECT_EQ(r.bossLevels[39], 199);
    // Window k starts at 6 + 5 * (k - 1) and is seven levels wide: 6 to 12, then 11 to 17, up to
    // 191 to 197. Only neighbouring windows overlap, by two levels, so comparing each boss with
    // the one before it is enough to show that all 40 levels differ.
    for (int k = 1; k <= 38; ++k) {
        int base = 6 + 5 * (k - 1);
        EXPECT_GE(r.bossLevels[k], base) << k;
        EXPECT_LE(r.bossLevels[k], base + 6) << k;
        EXPECT_NE(r.bossLevels[k], r.bossLevels[k - 1]) << k;
    }
    // Forty values, each below 40 and none repeated, must be a permutation of 0 to 39. The range
    // is asserted first because the value is used as an index.
    bool seen[40] = {};
    for (int k = 0; k < 40; ++k) {
        ASSERT_LT(r.bossPictures[k], 40);
        EXPECT_FALSE(seen[r.bossPictures[k]]);
        seen[r.bossPictures[k]] = true;
    }
}

TEST_F(PageDataTest, TheLevelGeneratorUsesThePlayersBossTable) {
    const pdata_type& r = rec();
    EXPECT_EQ(csGD::bossSource(), &PageData::shareInstance()->bossTable());
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(csGD::isBossLevel(r.bossLevels[k])) << r.bossLevels[k];
    int bosses = 0;
    for (unsigned l = 0; l < 200; ++l) bosses += csGD::isBossLevel(l);
    EXPECT_LE(bosses, 40);
    EXPECT_FALSE(csGD::isBossLevel(0));
    // Level 5 is the first entry of the table whatever was drawn, so it must come out as a boss
    // level.
    share_sgd()->setData(5);
    EXPECT_EQ(sharec_sgd()->kind, unsigned(csGD::kindBoss));
}

TEST_F(PageDataTest, EveryFieldSurvivesARestartAtItsDocumentedOffset) {
    pdata_type& r = rec();
    r.lastDayCheck = 1234567890;
    r.lifeStart = 1234500000;
    r.lives = 4;
    r.maxLives = 9;
    r.soundOn = 0;
    r.reserved11 = 0;
    r.pendingProduct = 3;
    std::snprintf(r.prices[2], 100, "%s", "EUR 5,49");
    r.gold = 123456;
    for (int i = 0; i < 6; ++i) {
        r.props[i] = 10 + i;
        r.propUnlocked[i] = i % 2;
    }
    r.reserved850 = 77;  // never kept
    r.levelReached = 42;
    for (int l = 0; l < 200; ++l) r.stars[l] = l % 4;
    r.mapX = -1500;
    r.mapY = 2600;
    r.firstGameDone = 1;
    // The snapshot is taken before the save, and byte 850 is cleared in it because that field is
    // expected to come back as 0. All other bytes must match after the restart.
    uint8_t expected[PageData::recordSize];
    std::memcpy(expected, PageData::shareData(), sizeof expected);
    expected[850] = 0;
    PageData::save();

    // The stored bytes: little-endian integers at the documented offsets.
    EXPECT_EQ(storedInt(0), 1234567890);
    EXPECT_EQ(storedInt(4), 1234500000);
    EXPECT_EQ(uint8_t(stored()[8]), 4);
    EXPECT_EQ(uint8_t(stored()[9]), 9);
    EXPECT_EQ(uint8_t(stored()[10]), 0);
    EXPECT_EQ(storedInt(12), 3);
    // Price slots are 100 bytes each from offset 16, so slot 2 starts at 216. The explicit length
    // 9 keeps the closing zero in the comparison.
    EXPECT_EQ(stored().substr(216, 9), std::string("EUR 5,49\0", 9));
    EXPECT_EQ(storedInt(816), 123456);
    EXPECT_EQ(storedInt(820 + 4 * 5), 15);
    EXPECT_EQ(uint8_t(stored()[844 + 1]), 1);
    EXPECT_EQ(uint8_t(stored()[850]), 0);
    EXPECT_EQ(storedInt(852), 42);
    // Stars start at 856, one byte a level: level 7 holds 7 % 4 = 3. Their 200 bytes end at 1056,
    // where the boss levels begin.
    EXPECT_EQ(uint8_t(stored()[856 + 7]), 3);
    EXPECT_EQ(uint8_t(stored()[1056]), 5);
    EXPECT_EQ(uint8_t(stored()[1056 + 39]), 199);
    EXPECT_EQ(storedInt(1136), -1500);
    EXPECT_EQ(storedInt(1140), 2600);
    EXPECT_EQ(uint8_t(stored()[1144]), 1);

    restart();
    // The refill start in this record lies years before now_ and lives are below the maximum, yet
    // nothing may differ: loading alone grants no lives and pays no daily bonus.
    EXPECT_EQ(std::memcmp(PageData::shareData(), expected, sizeof expected), 0);
    EXPECT_STREQ(rec().prices[2], "EUR 5,49");
}

TEST_F(PageDataTest, TheExitHookSavesWhatTheCallerLeftUnsaved) {
    shop_lg::add_props(1, 4);  // the prop shop saves after its changes; this caller did not
    // Offset 820 + 4 * 1 is prop 1, still 0 from the save made when the record was created.
    EXPECT_EQ(storedInt(820 + 4), 0);
    restart();
    EXPECT_EQ(shop_lg::PropsNum(1), 4);
}

TEST_F(PageDataTest, AShortLongOrUnreadableRecordGivesTheDefaultRecordAndALogLine) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"short", zu_base64_encode(std::string(1147, '\x05'))},
        {"long by one", zu_base64_encode(std::string(1149, '\x05'))},
        {"much longer", zu_base64_encode(std::string(5000, '\x05'))},
        {"not Base64", "#### this is not a record ####"},
        {"empty", ""},
        // The decoder stops at the first character outside the alphabet; what follows must not
        // let a damaged record through as whole.
        {"record and then garbage", zu_base64_encode(std::string(1148, '\x01')) + "#junk"},
        {"record and then more Base64", zu_base64_encode(std::string(1148, '\x01')) + "QQ=="},
    };
    // A whole record is 1148 bytes. The last two texts begin with one, so the length of what
    // decodes first cannot be the only test. Their fill byte would give a gold count of 16843009,
    // which the check for 100 would catch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The exit hook writes the previous case's good record here; planting the text any earlier
        // would let that save overwrite it.
        restart();
        UserDefault::getInstance()->setStringForKey(PageData::key, c.text);
        LogCapture log("player");
        PageData::shareInstance();
        EXPECT_EQ(log.lines().size(), 1u);
        expectFreshRecord();
    }
}

// A store file emptied between runs (a full disk, a copy cut short) takes the record with it:
// that is a loss to report, not a first run.
TEST_F(PageDataTest, ARecordLostWithAnEmptiedStoreIsAWarning) {
    // Creates the record and saves it, so that the store has something to lose.
    shop_lg::add_golds(500);
    director()->setRenderer(nullptr);
    zu_shutdown();
    engine::Director::destroyInstance();
    UserDefault::destroyInstance();
    // SQLite can keep committed changes in the -wal file, so it goes along with the main file. An
    // empty file is then put in place of the old one: a file that exists but holds nothing is what
    // sets this case apart from a first run.
    for (const char* extra : {"", "-wal", "-shm"}) std::remove(dir_.file(std::string("store.sqlite3") + extra).c_str());
#if defined(__EMSCRIPTEN__)
    // The web build's store keeps its items in a file of its own beside the path under node.
    { std::ofstream(dir_.file("store.sqlite3.json"), std::ios::trunc); }
#else
    { std::ofstream(dir_.file("store.sqlite3"), std::ios::trunc); }
#endif
    ASSERT_TRUE(UserDefault::getInstance()->open(dir_.file("store.sqlite3")));
    director()->setRenderer(&renderer_);

    LogCapture log("player");
    PageData::shareInstance();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("lost"), std::string::npos) << log.lines()[0];
    expectFreshRecord();
}

TEST_F(PageDataTest, AFirstRunIsNoWarning) {
    LogCapture log("player");
    PageData::shareInstance();
    EXPECT_TRUE(log.lines().empty());
}

// A save the store refuses is never taken for done: it is asked again, then logged and kept
// pending, and the next save (or the exit hook) writes the record the player has.
TEST_F(PageDataTest, ASaveTheStoreRefusesIsRetriedAndMadeGoodLater) {
    // The record is created before the store is swapped. The save below then succeeds on its last
    // attempt and puts 100 gold into the new store, which is the value read back after the refused
    // save.
    PageData::shareInstance();
    auto owned = std::make_unique<RefusingStore>();
    RefusingStore* store = owned.get();
    UserDefault::getInstance()->setStore(std::move(owned));

    store->refusals = PageData::kSaveAttempts - 1;
    EXPECT_TRUE(PageData::save());
    EXPECT_FALSE(PageData::savePending());

    store->refusals = 1000;
    store->asked = 0;
    {
        LogCapture log("player", engine::LogLevel::Error);
        shop_lg::add_golds(50);
        EXPECT_EQ(store->asked, PageData::kSaveAttempts);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_TRUE(PageData::savePending());
    EXPECT_EQ(storedInt(816), 100) << "the store still has the record before the change";

    store->refusals = 0;
    shop_lg::add_props(2, 1);  // no save of its own
    // Only the first half of a restart: the store stays alive so that its bytes can be read after
    // the exit hook. It holds 100 + 50 gold from the refused save and the prop that was never
    // saved.
    director()->setRenderer(nullptr);
    zu_shutdown();  // the exit hook saves
    EXPECT_FALSE(PageData::savePending());
    EXPECT_EQ(storedInt(816), 150);
    EXPECT_EQ(storedInt(820 + 2 * 4), 1);
    director()->setRenderer(&renderer_);
}

TEST_F(PageDataTest, OutOfRangeFieldsArePutBackInRangeWithoutLosingProgress) {
    pdata_type& r = rec();
    r.levelReached = 120;
    r.gold = -40;
    r.stars[3] = 9;
    r.props[2] = -7;
    r.props[3] = 8;
    r.bossLevels[4] = 250;
    r.maxLives = 0;
    PageData::save();
    restart();
    // Captures before rec(), since that call loads and repairs the record. Six fields are out of
    // range, but a single line is expected for all of them.
    LogCapture log("player");
    const pdata_type& s = rec();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(s.levelReached, 120);
    EXPECT_EQ(s.gold, 0);
    EXPECT_EQ(s.stars[3], 3);
    EXPECT_EQ(s.props[2], 0);
    EXPECT_EQ(s.props[3], 8);
    EXPECT_EQ(s.maxLives, 6);
    // The replacement level depends on the draw, so only its range is checked.
    EXPECT_LT(s.bossLevels[4], 200);
    EXPECT_EQ(s.bossLevels[0], 5);
    EXPECT_EQ(storedInt(816), 0) << "the repaired record is saved";
}

// ----- lives -----------------------------------------------------------------------------------------

TEST_F(PageDataTest, UpLivesAddsOneLifePerFullPeriodUpToMaxLives) {
    struct Case {
        int lives, maxLives, ago;  // ago < 0: no refill running
        int livesAfter;
        unsigned returned;
        int startAgoAfter;  // -1: no refill running afterwards
    } cases[] = {
        {3, 6, 299, 3, 299, 299},
        {3, 6, 300, 4, 0, 0},
        {3, 6, 301, 4, 1, 1},
        {3, 6, 599, 4, 299, 299},
        {3, 6, 600, 5, 0, 0},
        {3, 6, 650, 5, 50, 50},
        {4, 6, 650, 6, 0, -1},
        {0, 6, 100000, 6, 0, -1},
        {5, 9, 900, 8, 0, 0},
        {6, 6, 5000, 6, 0, 5000},  // lives at max: nothing moves
        {3, 6, -1, 3, 300, 0},     // no refill yet: it starts now
    };
    // A life takes 300 seconds and the remainder carries over: after 650 seconds 3 lives become 5,
    // 50 is returned and the start moves to 50 seconds ago. From 4 lives the same time reaches the
    // maximum of 6, so the remainder is dropped and the start becomes 0. A refill started by the
    // call itself returns 300, not 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << "/" << c.maxLives << " after " << c.ago << " s");
        pdata_type& r = rec();
        r.lives = uint8_t(c.lives);
        r.maxLives = uint8_t(c.maxLives);
        r.lifeStart = c.ago < 0 ? 0 : now_ - c.ago;
        EXPECT_EQ(shop_lg::upLives(), c.returned);
        EXPECT_EQ(shop_lg::livesNum(), c.livesAfter);
        if (c.startAgoAfter < 0) {
            EXPECT_EQ(r.lifeStart, 0);
        } else {
            EXPECT_EQ(r.lifeStart, now_ - c.startAgoAfter);
        }
    }
}

TEST_F(PageDataTest, LivesComeBackOverSimulatedTimeAndEachNewLifeIsSavedAtOnce) {
    shop_lg::sub_lives(3);
    EXPECT_EQ(shop_lg::livesNum(), 3);
    EXPECT_EQ(rec().lifeStart, now_);
    EXPECT_EQ(uint8_t(stored()[8]), 3) << "spending lives saves at once";
    int32_t start = now_;
    for (int t = 1; t <= 900; ++t) {
        now_ = start + t;
        shop_lg::upLives();
        // At 299 seconds 3 lives are expected, at 300 there are 4, at 600 there are 5 and at 900
        // the full 6. The stored byte is compared at every second, with no save call in the test.
        int expected = 3 + std::min(t / 300, 3);
        ASSERT_EQ(shop_lg::livesNum(), expected) << t;
        ASSERT_EQ(uint8_t(stored()[8]), expected) << t;
    }
    EXPECT_EQ(rec().lifeStart, 0) << "full: the refill stopped";
    now_ += 10000;
    EXPECT_EQ(shop_lg::upLives(), 0u);
    EXPECT_EQ(shop_lg::livesNum(), 6);
}

TEST_F(PageDataTest, AClockSetBackwardsRestartsTheRefillWithoutGrantingOrStalling) {
    shop_lg::sub_lives(2);  // 4 of 6, refill from now
    now_ += 200;
    EXPECT_EQ(shop_lg::upLives(), 200u);
    now_ -= 3600;  // the clock goes back an hour
    // The refill start is now 3400 seconds in the future. It is moved to the present, so the 200
    // seconds already waited are lost and the call answers 300, as for a new refill.
    EXPECT_EQ(shop_lg::upLives(), 300u);
    EXPECT_EQ(shop_lg::livesNum(), 4) << "no life for going back";
    EXPECT_EQ(rec().lifeStart, now_);
    now_ += 299;
    EXPECT_EQ(shop_lg::upLives(), 299u);
    EXPECT_EQ(shop_lg::livesNum(), 4);
    now_ += 1;
    shop_lg::upLives();
    EXPECT_EQ(shop_lg::livesNum(), 5) << "the refill goes on from the new time";

    // A clock far in the past, before anything the record knows (and before 1970).
    __zu_set_now_source([] { return int64_t(-5) * 1000000; });
    EXPECT_EQ(shop_lg::upLives(), 300u);
    EXPECT_EQ(shop_lg::livesNum(), 5);
    EXPECT_GT(rec().lifeStart, 0) << "a refill keeps running (0 would mean none)";
}

// ----- limits ------------------------------------------------------------------------------------------

TEST_F(PageDataTest, LivesGoldAndPropsStopAtTheirLimits) {
    pdata_type& r = rec();
    shop_lg::add_lives(3);
    EXPECT_EQ(shop_lg::livesNum(), 9) << "6 of 6 plus 3";
    EXPECT_EQ(r.lifeStart, 0);
    shop_lg::sub_lives(1);
    EXPECT_EQ(shop_lg::livesNum(), 8);
    EXPECT_EQ(r.lifeStart, 0) << "a life above max spent: no refill";
    // The limit must be applied without a wrapping sum: 8 + UINT_MAX in 32 bits is 7, while the
    // one-byte field should end at 255.
    shop_lg::add_lives(UINT_MAX);
    EXPECT_EQ(shop_lg::livesNum(), 255);
    shop_lg::sub_lives(300);
    EXPECT_EQ(shop_lg::livesNum(), 0);
    EXPECT_EQ(r.lifeStart, now_);
    shop_lg::add_lives(6);
    EXPECT_EQ(r.lifeStart, 0) << "back at max: the refill stops";
    EXPECT_EQ(uint8_t(stored()[8]), 6);

    shop_lg::sub_golds(100);
    EXPECT_EQ(shop_lg::goldsNum(), 0u) << "exactly 100 of 100";
    shop_lg::add_golds(100);
    shop_lg::sub_golds(101);
    EXPECT_EQ(shop_lg::goldsNum(), 0u);
    // Gold is a signed 32-bit field although the call takes an unsigned amount, so it stops at
    // 2147483647 and does not turn negative.
    shop_lg::add_golds(UINT_MAX);
    EXPECT_EQ(shop_lg::goldsNum(), 2147483647u);
    shop_lg::add_golds(1);
    EXPECT_EQ(shop_lg::goldsNum(), 2147483647u);
    EXPECT_EQ(storedInt(816), 2147483647) << "gold saves at once";
    shop_lg::sub_golds(UINT_MAX);
    EXPECT_EQ(shop_lg::goldsNum(), 0u);

    shop_lg::add_props(2, 5);
    EXPECT_EQ(shop_lg::PropsNum(2), 5);
    shop_lg::sub_props(2, 6);
    EXPECT_EQ(shop_lg::PropsNum(2), 0);
    shop_lg::add_props(2, UINT_MAX);
    EXPECT_EQ(shop_lg::PropsNum(2), 2147483647);
    shop_lg::add_props(2, 10);
    EXPECT_EQ(shop_lg::PropsNum(2), 2147483647);
    shop_lg::sub_props(2, UINT_MAX);
    EXPECT_EQ(shop_lg::PropsNum(2), 0);
    EXPECT_EQ(storedInt(820 + 8), 0) << "props are saved by the caller; the last save saw 0";
    // Valid prop numbers are 0 to 5; others are ignored when changed and read as 0.
    shop_lg::add_props(6, 1);
    shop_lg::add_props(-1, 1);
    shop_lg::sub_props(99, 1);
    EXPECT_EQ(shop_lg::PropsNum(6), 0);
    EXPECT_EQ(shop_lg::PropsNum(-1), 0);

    // The first unlock gives 3 uses. After two are spent, a second unlock leaves the 1 that
    // remains.
    shop_lg::ulock_props(4);
    EXPECT_TRUE(shop_lg::isPropUnlocked(4));
    EXPECT_EQ(shop_lg::PropsNum(4), 3);
    shop_lg::sub_props(4, 2);
    shop_lg::ulock_props(4);
    EXPECT_EQ(shop_lg::PropsNum(4), 1) << "an unlocked prop is not changed";

    shop_lg::max_lives();
    EXPECT_EQ(r.maxLives, 9);
}

// ----- daily check ----------------------------------------------------------------------------------------

TEST_F(PageDataTest, DailyCheckPaysByTheCalendarDayOfTheLastCheck) {
    struct Case {
        const char* what;
        int32_t last, now;
        unsigned gold;
    } cases[] = {
        {"same day", localNoon(2026, 6, 15), localNoon(2026, 6, 15) + 3600, 0},
        {"next day", localNoon(2026, 6, 15), localNoon(2026, 6, 16), 150},
        {"two days later", localNoon(2026, 6, 15), localNoon(2026, 6, 17), 100},
        {"end of month", localNoon(2026, 4, 30), localNoon(2026, 5, 1), 150},
        {"new year", localNoon(2026, 12, 31), localNoon(2027, 1, 1), 100},
        {"a month later", localNoon(2026, 3, 10), localNoon(2026, 4, 10), 100},
    };
    // The day after the last check pays 150 and a longer gap 100, but 1 January after 31 December
    // also pays 100. The case a month later has the same day number, 10, and must not pass for the
    // same day. Each case sets gold and the last check itself because the record carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pdata_type& r = rec();
        r.gold = 500;
        r.lastDayCheck = c.last;
        now_ = c.now;
        EXPECT_EQ(shop_lg::isnew_day(), c.gold != 0);
        EXPECT_EQ(shop_lg::goldsNum(), 500 + c.gold);
        EXPECT_EQ(r.lastDayCheck, c.now);
        EXPECT_EQ(storedInt(0), c.now) << "saved";
    }
}

TEST_F(PageDataTest, ANewDayRefillsLivesAndUnlockedPropsWithFewUses) {
    pdata_type& r = rec();
    r.lives = 2;
    r.lifeStart = now_ - 100;
    shop_lg::ulock_props(0);
    shop_lg::ulock_props(1);
    shop_lg::ulock_props(2);
    // Set after the unlocks, which themselves give 3 uses. An unlocked prop below 3 is raised to
    // 3, one above it keeps its count, and a locked one is left alone.
    r.props[0] = 0;
    r.props[1] = 2;
    r.props[2] = 7;
    r.props[5] = 1;  // locked
    now_ += 86400;
    EXPECT_TRUE(shop_lg::isnew_day());
    EXPECT_EQ(shop_lg::livesNum(), 6);
    EXPECT_EQ(r.lifeStart, 0);
    EXPECT_EQ(shop_lg::PropsNum(0), 3);
    EXPECT_EQ(shop_lg::PropsNum(1), 3);
    EXPECT_EQ(shop_lg::PropsNum(2), 7);
    EXPECT_EQ(shop_lg::PropsNum(5), 1);
}

TEST_F(PageDataTest, AClockSetBackwardsGivesNoDailyBonusAndNeverStallsIt) {
    pdata_type& r = rec();
    r.lastDayCheck = localNoon(2026, 6, 15);
    r.lives = 1;
    // Back to the morning of the day before: no bonus, and the later check time is kept, so
    // putting the clock right again on the same day pays nothing either.
    now_ = localNoon(2026, 6, 14) - 2 * 3600;
    EXPECT_FALSE(shop_lg::isnew_day());
    EXPECT_EQ(shop_lg::goldsNum(), 100u);
    EXPECT_EQ(shop_lg::livesNum(), 1) << "no lives for going back";
    // The later time stays, so returning to 15 June finds a day that has already been checked.
    EXPECT_EQ(r.lastDayCheck, localNoon(2026, 6, 15));
    now_ = localNoon(2026, 6, 15) + 600;
    EXPECT_FALSE(shop_lg::isnew_day());
    EXPECT_EQ(shop_lg::goldsNum(), 100u);

    // A check made under a clock that was wrong by a year: the right time takes over, no bonus...
    r.lastDayCheck = localNoon(2027, 6, 15);
    now_ = localNoon(2026, 6, 15);
    EXPECT_FALSE(shop_lg::isnew_day());
    // One day back keeps the later check time, but a year back replaces it; otherwise no bonus
    // could come until that false date had passed.
    EXPECT_EQ(r.lastDayCheck, now_);
    // ... and the next day pays as usual.
    now_ = localNoon(2026, 6, 16);
    EXPECT_TRUE(shop_lg::isnew_day());
    // The 100 gold of the fresh record plus 150 for the next day; neither step back has paid
    // anything.
    EXPECT_EQ(shop_lg::goldsNum(), 250u);
}

// ----- store answers ------------------------------------------------------------------------------------

TEST_F(PageDataTest, StorePricesFillTheirSlotsCutTo99CharactersAndAreSaved) {
    PageData* p = PageData::shareInstance();
    EXPECT_EQ(PageData::productId(1), "0001_01");
    // Product number n fills price slot n - 1, so product 2 lands at offset 16 + 100 = 116 of the
    // stored record.
    p->iapcb_product_info(PageData::productId(2), "400 Gold", "2,29 EUR", PageData::productIds());
    EXPECT_STREQ(rec().prices[1], "2,29 EUR");
    EXPECT_EQ(stored().substr(116, 9), std::string("2,29 EUR\0", 9));
    // A slot has 100 bytes, so 150 characters are cut to 99 to leave room for the closing zero.
    p->iapcb_product_info(PageData::productId(4), "", std::string(150, '9'), {});
    EXPECT_EQ(std::string(rec().prices[3]), std::string(99, '9'));
    p->iapcb_product_info("9999_01", "", "$100", {});
    EXPECT_STREQ(rec().prices[0], "$0.99") << "another app's product changes nothing";
}

}  // namespace

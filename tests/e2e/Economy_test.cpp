// Lives, gold and props as a player meets them through the headless game: buying gold through
// the desktop's sandbox store, unlocking and buying props, a shop that sends the player for
// gold and back, running out of lives and buying them, lives coming back one every 300 s of
// the run's clock, and the daily bonus on the next day. Checked on the scene tree (the status
// bar's counts, which overlay is open) and on the player record the run leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "GameRecord.h"

namespace {

using e2e::barGold;
using e2e::barLives;
using e2e::GameRecord;
using e2e::slurp;

// Where things are on a 768 x 1280 window (design units, y up).
constexpr const char* kPlay = "384 555";          // main menu, play
constexpr const char* kMapHome = "77 60";         // map, first bottom button
constexpr const char* kMapProps = "230 60";       // map, second bottom button: the prop shop
constexpr const char* kLevel1 = "384 150";        // map, level 1 at the map's start
constexpr const char* kBarLives = "132 1209";     // status bar, lives
constexpr const char* kBarGold = "636 1209";      // status bar, gold
constexpr const char* kGoldProduct3 = "534 558";  // gold shop, 1400 gold
constexpr const char* kCloseTall = "680 1030";    // close button of the tall panels (list, packs, gold)
constexpr const char* kCloseShort = "640 900";    // close button of the short panels
constexpr const char* kProp0 = "204 748";         // prop list, the first prop
constexpr const char* kUnlock = "384 488";        // locked prop: unlock; out of lives: more lives
constexpr const char* kUnlockOk = "504 488";      // prop unlocked: OK
constexpr const char* kPackOf3 = "512 738";       // a prop's packs: 3 uses
constexpr const char* kSixLives = "504 648";      // more lives: 6 lives

const std::string kToMap = std::string("wait 1.5\ntap ") + kPlay + "\nwait 2.5\nexpect-scene csMap\n";

std::string tap(const char* at, float waitAfter = 1) {
    return std::string("tap ") + at + "\nwait " + std::to_string(waitAfter) + "\n";
}

int count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}
bool has(const std::string& tree, const std::string& cls) { return count(tree, "\"class\": \"" + cls + "\"") > 0; }
bool hasTag(const std::string& tree, int tag) { return count(tree, "\"tag\": " + std::to_string(tag) + ",") > 0; }

// A time zone in which it is about noon now, so that a run's day is never cut by midnight.
std::string noonZone() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    int ahead = (12 - utc.tm_hour + 24) % 24;  // hours the zone is ahead of UTC
    if (ahead > 12) ahead -= 24;
    return "NOON" + std::to_string(-ahead);  // POSIX offsets count westwards
}

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/berrywick-economy-XXXXXX";
        dir_ = mkdtemp(tmpl);
        data_ = dir_ + "/data";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    e2e::GameRun play(const std::string& script) {
        std::ofstream(dir_ + "/s.txt") << script;
        return e2e::runProgram("TZ=" + noonZone() + " " + BERRYWICK_BINARY,
                               "--headless --seed 3 --data-dir " + data_ + " --script " + dir_ + "/s.txt");
    }
    // A fresh player's record, made by a short run and then changed by `change`.
    template <class F>
    void seedRecord(F change) {
        e2e::GameRun r = play("wait 0.1\n");
        ASSERT_EQ(r.status, 0) << r.output;
        GameRecord rec = GameRecord::load(data_);
        ASSERT_TRUE(rec.ok());
        change(rec);
        ASSERT_TRUE(rec.save(data_));
    }
    std::string tree(const std::string& name) const { return "tree " + file(name) + "\n"; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    std::string read(const std::string& name) const { return slurp(file(name)); }

    std::string dir_, data_;
};

TEST_F(EconomyTest, GoldBoughtThroughTheSandboxStoreRollsUpTheBarAndIsKept) {
    std::string s = kToMap + tree("before.json");
    s += tap(kBarGold);
    s += tree("shop.json");
    s += tap(kGoldProduct3, 2);
    s += tree("after.json");
    e2e::GameRun r = play(s);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(barGold(read("before.json")), "100");
    EXPECT_TRUE(has(read("shop.json"), "shop_gold"));
    EXPECT_NE(r.output.find("Thank you."), std::string::npos) << r.output;
    EXPECT_EQ(barGold(read("after.json")), "1500");

    GameRecord rec = GameRecord::load(data_);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(rec.gold(), 1500);
    EXPECT_EQ(rec.i32(GameRecord::kPending), 0) << "the purchase is over";
}

TEST_F(EconomyTest, TooLittleGoldSendsThePlayerForGoldAndBackThenPropsAreUnlockedAndBought) {
    std::string s = kToMap;
    s += tap(kMapProps) + tap(kProp0) + tree("locked.json");
    s += tap(kUnlock) + tree("short.json");      // 180 gold asked, 100 there
    s += tap(kGoldProduct3, 2) + tap(kCloseTall) + tree("back.json");
    s += tap(kUnlock) + tree("unlocked.json");  // 1500 gold now
    s += tap(kUnlockOk) + tap(kProp0) + tree("packs.json");
    s += tap(kPackOf3, 2) + tree("bought.json");
    e2e::GameRun r = play(s);
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_TRUE(hasTag(read("locked.json"), 2002)) << "the unlock offer of a locked prop";
    std::string shortOfGold = read("short.json");
    EXPECT_TRUE(has(shortOfGold, "shop_gold"));
    EXPECT_EQ(barGold(shortOfGold), "100") << "nothing spent";
    std::string back = read("back.json");
    EXPECT_FALSE(has(back, "shop_gold"));
    EXPECT_TRUE(hasTag(back, 2002)) << "closing the gold shop shows the offer again";
    EXPECT_TRUE(hasTag(read("unlocked.json"), 2004)) << "the unlock confirmation";
    EXPECT_TRUE(hasTag(read("packs.json"), 2407)) << "an unlocked prop shows its packs";
    EXPECT_EQ(barGold(read("bought.json")), "1220") << "100 + 1400 - 180 - 100";

    GameRecord rec = GameRecord::load(data_);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(rec.gold(), 1220);
    EXPECT_TRUE(rec.propUnlocked(0));
    EXPECT_EQ(rec.propUses(0), 3 + 8 + 3) << "unlocked with 3, 8 on top, then a pack of 3";
    for (int p = 1; p < 6; ++p) EXPECT_FALSE(rec.propUnlocked(p)) << p;
}

TEST_F(EconomyTest, WithoutLivesALevelOpensTheLivesShopWhereLivesAreBought) {
    seedRecord([](GameRecord& rec) { rec.setU8(GameRecord::kLives, 0); });
    std::string s = kToMap + tree("map.json");
    s += tap(kLevel1) + tree("nolives.json");
    s += tap(kUnlock) + tree("offers.json");
    s += tap(kSixLives, 2) + tree("bought.json");
    s += tap(kCloseShort) + tree("closed.json");
    e2e::GameRun r = play(s);
    ASSERT_EQ(r.status, 0) << r.output;

    EXPECT_EQ(barLives(read("map.json")), "0");
    std::string noLives = read("nolives.json");
    EXPECT_TRUE(hasTag(noLives, 2103)) << "the out-of-lives page with its way to more lives";
    EXPECT_TRUE(count(noLives, "\"text\": \"04:5") > 0 || count(noLives, "\"text\": \"05:00\"") > 0)
        << "the next life is less than five minutes away";
    EXPECT_TRUE(hasTag(read("offers.json"), 2202));
    std::string bought = read("bought.json");
    EXPECT_EQ(barLives(bought), "6");
    EXPECT_EQ(barGold(bought), "0") << "six lives cost at least 100";
    EXPECT_FALSE(has(read("closed.json"), "shop_prop")) << "with lives back, closing leaves no timer page behind";

    GameRecord rec = GameRecord::load(data_);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(rec.lives(), 6);
    EXPECT_EQ(rec.gold(), 0);
    EXPECT_EQ(rec.i32(GameRecord::kLifeStart), 0) << "no refill runs at max lives";
}

TEST_F(EconomyTest, ALevelFromTheMapCostsALifeAndThePausePanelLeadsBackToTheMap) {
    std::string s = kToMap;
    s += tap(kLevel1) + tree("panel.json");
    s += tap("384 260", 3) + "expect-scene csGame\n";  // the pre-level panel's play button
    s += "escape\nwait 1\n" + tree("paused.json");
    s += "escape\nwait 1\n" + tree("resumed.json");
    s += "escape\nwait 1\n" + tap("514 838", 3) + "expect-scene csMap\n" + tree("map.json");  // leave
    e2e::GameRun r = play(s);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(read("panel.json"), "csPlay")) << "a level opens its pre-level panel";
    std::string paused = read("paused.json");
    EXPECT_TRUE(has(paused, "csPause"));
    EXPECT_TRUE(hasTag(paused, 1503)) << "with its way back to the map";
    EXPECT_FALSE(has(read("resumed.json"), "csPause")) << "Escape again goes back to play";
    EXPECT_EQ(barLives(read("map.json")), "5");

    GameRecord rec = GameRecord::load(data_);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(rec.lives(), 5) << "starting a level costs a life";
    EXPECT_NE(rec.i32(GameRecord::kLifeStart), 0) << "and starts the refill";
}

TEST_F(EconomyTest, LivesComeBackOneEvery300SecondsAlsoWhileTheGameIsAway) {
    seedRecord([](GameRecord& rec) { rec.setU8(GameRecord::kLives, 2); });
    // The refill starts when the map's status bar first looks, right after the map opens; it
    // looks again every 64 frames, so a life shows within about a second of its time.
    std::string s = kToMap;
    s += "wait 296\n" + tree("296.json");
    s += "wait 6\n" + tree("302.json");
    s += "wait 292\n" + tree("594.json");
    s += "wait 12\n" + tree("606.json");
    // Away for 650 s: the lives due at 900 and 1200 s arrive on coming back, and that is max.
    s += "background\nwait 650\nforeground\nwait 2\n" + tree("back.json");
    e2e::GameRun r = play(s);
    ASSERT_EQ(r.status, 0) << r.output;

    const struct {
        const char* tree;
        const char* lives;
    } cases[] = {{"296.json", "2"}, {"302.json", "3"}, {"594.json", "3"}, {"606.json", "4"}, {"back.json", "6"}};
    for (const auto& c : cases) EXPECT_EQ(barLives(read(c.tree)), c.lives) << c.tree;

    GameRecord rec = GameRecord::load(data_);
    ASSERT_TRUE(rec.ok());
    EXPECT_EQ(rec.lives(), 6);
    EXPECT_EQ(rec.i32(GameRecord::kLifeStart), 0) << "the refill stops at max lives";
}

TEST_F(EconomyTest, TheDailyBonusComesOnTheNextDay) {
    const struct {
        int daysAway;
        int gold;
    } cases[] = {{0, 100}, {1, 250}, {2, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysAway);
        std::filesystem::remove_all(data_);
        seedRecord([](GameRecord& rec) {
            rec.setU8(GameRecord::kPropUnlocked + 2, 1);
            rec.setI32(GameRecord::kPropCounts + 4 * 2, 1);
            rec.setU8(GameRecord::kPropUnlocked + 4, 1);
            rec.setI32(GameRecord::kPropCounts + 4 * 4, 5);
        });
        // The first map visit of the day checks the day; then the phone lies in a drawer.
        std::string s = kToMap + "wait 1\n" + tap(kMapHome) + "background\n";
        for (int d = 0; d < c.daysAway; ++d) s += "wait 86400\n";
        s += "foreground\n" + tap(kPlay, 2.5f) + "wait 2\n" + tree("map.json");
        e2e::GameRun r = play(s);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(barGold(read("map.json")), std::to_string(c.gold)) << "150 the day after, 100 after a gap";

        GameRecord rec = GameRecord::load(data_);
        ASSERT_TRUE(rec.ok());
        EXPECT_EQ(rec.gold(), c.gold);
        EXPECT_EQ(rec.propUses(2), c.daysAway > 0 ? 3 : 1) << "an unlocked prop low on uses is topped up to 3";
        EXPECT_EQ(rec.propUses(4), 5) << "one with more is left alone";
    }
}

}  // namespace

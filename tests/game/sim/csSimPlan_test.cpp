// What a simulator run plays: only what the generator can make, in a fixed order, sliced into
// shards that add back up to the whole; and the generator's forced pick that makes it possible.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "GameTestSupport.h"
#include "base/zu_rand.h"
#include "level/csGD.h"
#include "sim/csSimPlan.h"
#include "sim/csSimulate.h"

namespace {

// Checks the generator, the plan built on it and the command line that describes a plan. The
// fixture restarts the generator around each of its tests, because csGD keeps its forced pick in
// static state that would otherwise carry over. Its tests draw levels with setData() and compare
// kind and subKind with canGenerate(), first with a free choice and then with a forced one. The
// plan tests need no fixture: they expand options into tasks and check order, seeds and shard
// bounds. Generator levels count from 0, plan levels from 1.
class SimPick : public ::testing::Test {
protected:
    void SetUp() override { gametest::restartGenerator(); }
    void TearDown() override {
        // A default-made pick replaces the one the test set, so later tests in the same process
        // draw freely again.
        csGD::setPick(csGD::pick_type());
        gametest::restartGenerator();
    }
};

TEST_F(SimPick, TheGeneratorMakesOnlyWhatCanGenerateAllowsAndAllOfIt) {
    csGD gd;
    {
        gametest::BossTableScope bosses;  // a player's own table
        for (int round = 0; round < 20; ++round) {
            for (unsigned L = 0; L < 200; ++L) {
                gd.setData(L);
                ASSERT_TRUE(csGD::canGenerate(gd.kind, gd.subKind, L))
                    << "kind " << gd.kind << " sub " << gd.subKind << " level " << L;
            }
        }
    }
    // And every combination it allows turns up, at levels of every sub-kind range.
    // Bosses at 50 and 170 (the other slots all name level 0, which is not looked at here).
    const uint8_t bossesAt[csBossTable::slotCount] = {50, 170};
    gametest::BossTableScope bosses(bossesAt);
    for (unsigned L : {1u, 99u, 120u, 155u, 50u, 170u}) {
        std::set<std::pair<unsigned, unsigned>> made;
        // The draws are random, so a combination shows up only with some probability; 600 draws
        // per level make it unlikely that an allowed one is missed.
        for (int i = 0; i < 600; ++i) {
            gd.setData(L);
            made.emplace(gd.kind, gd.subKind);
        }
        for (unsigned k = 0; k <= 4; ++k) {
            // Compares the boss kind only at 50 and 170, where the table puts bosses, and the
            // other kinds only at the remaining levels. At level 50, kind 4 is checked and kinds 0
            // to 3 are skipped.
            if ((k == csGD::kindBoss) != (L == 50 || L == 170)) continue;
            for (unsigned s = 0; s <= 15; ++s) {
                EXPECT_EQ(made.count({k, s}) == 1, csGD::canGenerate(k, s, L)) << k << "/" << s << " at " << L;
            }
        }
    }
}

TEST_F(SimPick, AForcedPickGivesThatKindAndSubKind) {
    struct Case {
        int kind, subKind;
        unsigned level;
    } cases[] = {{0, -1, 0}, {1, 5, 30}, {2, -1, 77}, {3, 8, 150}, {4, -1, 60}, {4, 11, 190}, {0, 13, 155}};
    csGD gd;
    for (const Case& c : cases) {
        csGD::pick_type p;
        p.kind = c.kind;
        p.subKind = c.subKind;
        csGD::setPick(p);
        for (int i = 0; i < 20; ++i) {
            gd.setData(c.level);
            EXPECT_EQ(gd.kind, static_cast<unsigned>(c.kind)) << c.level;
            // A sub-kind of -1 leaves the choice to the generator, so there is nothing exact to
            // compare; canGenerate() below still has to accept whatever it chose.
            if (c.subKind >= 0) {
                EXPECT_EQ(gd.subKind, static_cast<unsigned>(c.subKind));
            }
            EXPECT_TRUE(csGD::canGenerate(gd.kind, gd.subKind, c.level)) << gd.kind << "/" << gd.subKind;
            if (gd.kind == csGD::kindBoss) {
                EXPECT_GT(gd.goals[1][0], 0u);  // a boss has lives
            }
        }
    }
}

TEST(SimPlan, OnlyWhatTheGeneratorCanMakeInAFixedOrder) {
    csSimPlanOptions o;
    o.first = 1;
    o.last = 8;
    o.seeds = 3;
    const std::vector<csSimTask> all = csSimPlanAll(o);
    // Level 1 is always a clear-count level; no boss before level 6 (0-based 5).
    std::map<int, std::set<int>> kinds;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].index, static_cast<int64_t>(i));
        kinds[all[i].level].insert(all[i].kind);
    }
    EXPECT_EQ(kinds[1], (std::set<int>{0}));
    EXPECT_EQ(kinds[5], (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(kinds[6], (std::set<int>{0, 1, 2, 3, 4}));
    // Three seeds for each kind a level can have: level 1 has one kind, levels 2 to 5 have four
    // and levels 6 to 8 have five, so 3 * (1 + 16 + 15) = 96 tasks.
    EXPECT_EQ(all.size(), static_cast<size_t>(3 * (1 + 4 * 4 + 5 * 3)));
    // An attempt's seed depends on what it plays, not on the range around it.
    csSimPlanOptions one = o;
    one.first = one.last = 6;
    const std::vector<csSimTask> six = csSimPlanAll(one);
    size_t j = 0;
    for (const csSimTask& t : all) {
        if (t.level != 6) continue;
        // Stops before six[j] could be read past its end; the check after the loop catches the
        // opposite case, a longer list in the narrow plan.
        ASSERT_LT(j, six.size());
        EXPECT_EQ(t.seed, six[j].seed);
        EXPECT_EQ(t.kind, six[j].kind);
        ++j;
    }
    EXPECT_EQ(j, six.size());
}

TEST(SimPlan, SubKindsAreThoseTheKindHasAtTheLevel) {
    csSimPlanOptions o;
    o.first = o.last = 50;
    o.kinds = {2, 3};
    // Asks for every sub-kind from 0 to 14. Those a kind does not have at level 50 are expected to
    // drop out of the plan, not to fail it.
    for (int s = 0; s <= 14; ++s) o.subKinds.push_back(s);
    std::map<int, std::set<int>> subs;
    for (const csSimTask& t : csSimPlanAll(o)) subs[t.kind].insert(t.subKind);
    EXPECT_EQ(subs[2], (std::set<int>{4, 7, 8}));
    EXPECT_EQ(subs[3], (std::set<int>{4, 5, 6, 7, 8}));
}

TEST(SimPlan, ShardsAreContiguousSlicesThatAddUpToTheWhole) {
    for (int64_t count : {0, 1, 7, 100, 1001}) {
        for (int shards : {1, 2, 3, 8, 13}) {
            int64_t expect = 0;
            for (int i = 1; i <= shards; ++i) {
                int64_t b = 0, e = 0;
                csSimShardRange(count, i, shards, b, e);
                // Each shard must begin where the one before ended, the first at 0 and the last
                // ending at count, so no task is lost or played twice. With 7 tasks in 3 shards
                // none may hold more than 7 / 3 + 1 = 3; with 0 tasks all are empty.
                EXPECT_EQ(b, expect) << count << " in " << shards;
                EXPECT_LE(e - b, count / shards + 1);
                expect = e;
            }
            EXPECT_EQ(expect, count);
        }
    }
}

TEST(SimOptions, GoodAndBadLines) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        const char* error;
    } cases[] = {
        {{"--simulate", "1-200", "--seeds", "3", "--bot", "greedy", "--out", "runs/x"}, true, ""},
        {{"--simulate", "7", "--kinds", "mire,boss,0", "--jobs", "4", "--shard", "2/5"}, true, ""},
        {{"--simulate", "1-2", "--subkinds", "all", "--free-moves", "--real-time", "--bot", "lookahead"}, true, ""},
        {{"--simulate", "0-5"}, false, "FIRST-LAST"},
        {{"--simulate", "9-3"}, false, "FIRST-LAST"},
        {{"--simulate", "1-201"}, false, "FIRST-LAST"},
        {{"--simulate"}, false, "needs a value"},
        {{"--seeds", "3"}, false, "needs FIRST-LAST"},
        {{"--simulate", "1-3", "--kinds", "5"}, false, "kind"},
        {{"--simulate", "1-3", "--subkinds", "15"}, false, "sub-kind"},
        {{"--simulate", "1-3", "--seeds", "0"}, false, "N must"},
        {{"--simulate", "1-3", "--bot", "smart"}, false, "random, greedy, goal or lookahead"},
        {{"--simulate", "1-3", "--jobs", "0"}, false, "J must"},
        {{"--simulate", "1-3", "--shard", "3/2"}, false, "I/N"},
        {{"--simulate", "1-3", "--shard", "1"}, false, "I/N"},
        {{"--simulate", "1-3", "--frobnicate"}, false, "unknown"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"berrywick"};
        std::string line;
        for (const std::string& w : c.words) {
            // Only the pointer is kept; the text stays in the case's own words, which outlive the
            // parse call.
            argv.push_back(w.c_str());
            line += w + " ";
        }
        // Made anew for each case, so no value parsed from one line can affect the next.
        csSimOptions o;
        std::string error;
        const bool ok = csSimulate::parse(static_cast<int>(argv.size()), argv.data(), o, error);
        EXPECT_EQ(ok, c.ok) << line << error;
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << line << ": " << error;
        }
    }
    csSimOptions o;
    std::string error;
    const char* argv[] = {"berrywick", "--simulate", "7", "--kinds", "mire,boss,0,mire", "--shard", "2/5"};
    ASSERT_TRUE(csSimulate::parse(7, argv, o, error));
    EXPECT_EQ(o.plan.first, 7);
    EXPECT_EQ(o.plan.last, 7);
    // Names and numbers may be mixed: mire is 3 and boss is 4. The order given is kept and the
    // second mire is dropped.
    EXPECT_EQ(o.plan.kinds, (std::vector<int>{3, 4, 0}));
    EXPECT_EQ(o.plan.shard, 2);
    EXPECT_EQ(o.plan.shards, 5);
}

}  // namespace

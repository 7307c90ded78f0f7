#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/base/Log.h"
#include "level/LASTEP.h"
#include "level/csGD.h"

namespace {

int at(int kind, int sub, int level) { return kind * 3200 + sub * 200 + level; }

std::vector<uint8_t> fixture(const char* name) {
    std::string text;
    EXPECT_TRUE(gametest::readFile(gametest::dataPath(name), text)) << name;
    return std::vector<uint8_t>(text.begin(), text.end());
}

class History : public ::testing::Test {
protected:
    void SetUp() override {
        LASTEP::setStore(&store_);
        previousSink_ = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& text) {
            logs_.push_back(tag + ": " + text);
        });
    }
    void TearDown() override {
        deleteTstep(shareTstep());  // ends the run: the next test starts a fresh one
        LASTEP::setStore(nullptr);
        engine::setLogSink(previousSink_);
    }

    // Ends this run (smoothing and saving as at exit) and starts the next from the same store.
    uint32_t* restart() {
        store_.runExitHooks();
        return shareTstep();
    }

    // A byte record of 40 everywhere: a value the smoothing leaves alone.
    void flatRecord() {
        uint8_t* b = LASTEP::record();
        for (int i = 0; i < LASTEP::recordSize; ++i) b[i] = 40;
    }

    csMemoryStepStore store_;
    std::vector<std::string> logs_;
    engine::LogSink previousSink_;
};

}  // namespace

TEST_F(History, FirstRunWithoutShippedFileUsesTheFormulaAndSavesIt) {
    uint32_t* t = shareTstep();
    for (int kind = 0; kind < 5; ++kind) {
        for (int sub : {0, 7, 15}) {
            EXPECT_EQ(t[at(kind, sub, 0)], 10u);
            EXPECT_EQ(t[at(kind, sub, 100)], 60u);
            EXPECT_EQ(t[at(kind, sub, 199)], 109u);
        }
    }
    EXPECT_EQ(store_.saves, 1);
    ASSERT_EQ(store_.records["lastep"].size(), 16000u);
    EXPECT_EQ(store_.records["lastep"][at(3, 2, 100)], 60);
}

TEST_F(History, FirstRunScalesTheShippedFile) {
    const std::vector<uint8_t> shipped = fixture("lastep-fixture.dat");
    ASSERT_EQ(shipped.size(), 16000u);
    store_.files["lastep.dat"] = shipped;
    uint32_t* t = shareTstep();
    EXPECT_EQ(t[at(0, 0, 0)], 250u);    // 200 x 1.7, limited
    EXPECT_EQ(t[at(0, 0, 199)], 200u);  // 200 x 1.0035
    EXPECT_EQ(t[at(2, 5, 100)], 250u);  // 255 is scaled like any value
    EXPECT_EQ(t[at(3, 1, 50)], 10u);    // raised to the minimum
    for (int l : {1, 37, 120, 198}) {
        const int i = at(4, 9, l);
        unsigned expected = static_cast<unsigned>(shipped[i] * (1.7 - 0.7 * l / 200.0));
        expected = std::min(250u, std::max(10u, expected));
        EXPECT_EQ(t[i], expected) << "level " << l;
    }
    EXPECT_EQ(store_.saves, 1);
}

TEST_F(History, ShippedFileOfAnotherSizeIsIgnored) {
    store_.files["lastep.dat"] = fixture("lastep-short.dat");
    uint32_t* t = shareTstep();
    EXPECT_EQ(t[at(1, 1, 100)], 60u);
    EXPECT_FALSE(logs_.empty());
}

TEST_F(History, StoredRecordIsTakenAsItIs) {
    store_.records["lastep"] = std::vector<uint8_t>(16000, 42);
    uint32_t* t = shareTstep();
    EXPECT_EQ(t[at(4, 15, 199)], 42u);
    EXPECT_EQ(store_.saves, 0);
}

TEST_F(History, StoredRecordOfAnotherLengthIsReplacedAndSaved) {
    store_.records["lastep"] = std::vector<uint8_t>(1000, 42);
    uint32_t* t = shareTstep();
    EXPECT_EQ(t[at(0, 0, 100)], 60u);
    EXPECT_EQ(store_.records["lastep"].size(), 16000u);
    EXPECT_EQ(store_.saves, 1);
    EXPECT_FALSE(logs_.empty());
}

TEST_F(History, RefusedSaveIsLoggedAndPlayGoesOn) {
    store_.refuseSaves = true;
    uint32_t* t = shareTstep();
    EXPECT_EQ(t[at(0, 0, 100)], 60u);
    bool logged = false;
    for (const std::string& line : logs_) logged = logged || line.find("could not be saved") != std::string::npos;
    EXPECT_TRUE(logged);
    store_.refuseSaves = false;
}

TEST_F(History, SmoothingRaisesMissingSubKindsToTheSmallestKnownValue) {
    shareTstep();
    flatRecord();
    uint8_t* b = LASTEP::record();
    b[at(1, 3, 100)] = 3;
    LASTEP::rset();
    EXPECT_EQ(b[at(1, 3, 100)], 40);
    EXPECT_EQ(b[at(1, 4, 100)], 40);
}

TEST_F(History, SmoothingCapsSubKindsAndBlendsAlongTheRowLeftToRight) {
    shareTstep();
    flatRecord();
    uint8_t* b = LASTEP::record();
    b[at(1, 2, 100)] = 150;  // capped to 2.5 x 40, then blended with its neighbours
    LASTEP::rset();
    EXPECT_EQ(b[at(1, 2, 98)], 40);
    EXPECT_EQ(b[at(1, 2, 99)], 49);   // (40 + 100) x 0.15 + 40 x 0.7
    EXPECT_EQ(b[at(1, 2, 100)], 83);  // reads the blended 49 on its left: (49 + 40) x 0.15 + 70
    EXPECT_EQ(b[at(1, 2, 101)], 46);
    EXPECT_EQ(b[at(1, 2, 102)], 41);
    EXPECT_EQ(b[at(1, 2, 103)], 40);
}

TEST_F(History, SmoothingPullsTheEndsTowardTheirNeighbours) {
    shareTstep();
    flatRecord();
    uint8_t* b = LASTEP::record();
    b[at(0, 5, 1)] = 30;    // level 0 takes level 1 below 50
    b[at(0, 5, 198)] = 60;  // level 199 takes level 198 below 200
    b[at(0, 6, 1)] = 42;    // within 2: left alone
    LASTEP::rset();
    EXPECT_EQ(b[at(0, 5, 0)], 30);
    EXPECT_EQ(b[at(0, 5, 199)], b[at(0, 5, 198)]);
    EXPECT_NE(b[at(0, 5, 199)], 40);
    EXPECT_EQ(b[at(0, 6, 0)], 40);
}

TEST_F(History, ExitWritesOverlargeValuesAsUnknownAndKeepsThem) {
    uint32_t* t = shareTstep();
    for (int sub = 0; sub < 16; ++sub) t[at(2, sub, 50)] = 300 | (1u << 13);
    t[at(2, 0, 60)] = 3 | (1u << 12);  // below the minimum
    t = restart();
    EXPECT_EQ(t[at(2, 7, 50)], 255u);
    EXPECT_EQ(t[at(2, 0, 50)], 255u);
    EXPECT_GE(t[at(2, 0, 60)], 10u);
    EXPECT_EQ(store_.records["lastep"][at(2, 3, 50)], 255);
}

TEST_F(History, ExitHookIgnoresAnyOtherTable) {
    uint32_t* t = shareTstep();
    uint32_t other[4] = {};
    deleteTstep(other);
    deleteTstep(nullptr);
    EXPECT_EQ(shareTstep(), t);
}

namespace {

struct Attempt {
    bool passed;
    unsigned movesUsed;
    unsigned movesBought;
    int assists;
    unsigned budgetAtStart;  // the budget after adaptation at this attempt's start
    unsigned entryAfter;     // the entry's move value after the attempt
    bool learnedPass;        // the entry's flag after the attempt
};

}  // namespace

TEST_F(History, BudgetAdaptsToATableOfAttemptsAndSurvivesARestart) {
    // Level 30 (0-based), clear-count, sub-kind 4: generator budget 35; history from the formula
    // (levels 29, 30, 31 hold 24, 25, 25).
    csGD gd;
    gd.level = 30;
    gd.kind = csGD::kindClear;
    gd.subKind = 4;
    gd.moves = 35;
    const _gb_type key = gd.gbKey();
    uint32_t* t = shareTstep();
    ASSERT_EQ(t[at(0, 4, 30)], 25u);

    const Attempt attempts[] = {
        // nothing learned yet: 25 x 0.7 + 35 x 0.3; the failure stores (25 + 28) / 2
        {false, 28, 0, 0, 28, 27, false},
        // a failure was learned: 27 + 3, blended with 28; the pass (22 + 3 moves) x 1.425 = 35
        // is blended with 27 and smoothed with the neighbours to 28
        {true, 22, 0, 1, 29, 28, true},
        // a pass was learned: 28 - 3 blended with 29; the pass after buying moves counts as a
        // failure of (30 x 1.425 + 26) / 2
        {true, 30, 5, 0, 26, 34, false},
        // the failure was learned: 34 + 3 blended with 26
        {false, 34, 0, 0, 34, 34, false},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(testing::Message() << "attempt with budget " << a.budgetAtStart);
        gd.reset_gd();
        const _sk_type read = gd.adapt_moves();
        EXPECT_EQ(gd.moves, a.budgetAtStart);
        gd.movesUsed = a.movesUsed;
        gd.movesBought = a.movesBought;
        gd.setSkByGb(key, gd.sk_result(a.passed, a.assists, read));
        EXPECT_EQ(t[at(0, 4, 30)] & 0xFFFu, a.entryAfter);
        EXPECT_EQ((t[at(0, 4, 30)] >> 13) & 1u, a.learnedPass ? 1u : 0u);
        EXPECT_EQ((t[at(0, 4, 30)] >> 12) & 1u, a.learnedPass ? 0u : 1u);
    }
    EXPECT_EQ(t[at(0, 4, 29)], 25u);  // neighbours blended by the pass
    EXPECT_EQ(t[at(0, 4, 31)], 26u);

    // The next run starts from the stored values: nothing learned, the value kept.
    t = restart();
    _sk_type out;
    out.passed = 7;
    EXPECT_FALSE(csGD::getSkByGb(key, out));
    EXPECT_EQ(out.passed, 7);  // left alone
    EXPECT_NEAR(out.value, 34, 3);
    EXPECT_EQ(t[at(0, 4, 30)] & ~0xFFFu, 0u);
    gd.moves = 35;
    gd.adapt_moves();
    EXPECT_GT(gd.moves, 28u);  // the harder history raises the budget over the first run's 28
}

TEST_F(History, UnknownOrZeroHistoryLeavesTheGeneratorBudget) {
    shareTstep()[at(1, 2, 10)] = 0;
    csGD gd;
    gd.level = 10;
    gd.kind = csGD::kindCollect;
    gd.subKind = 2;
    gd.moves = 25;
    gd.adapt_moves();
    EXPECT_EQ(gd.moves, 25u);
}

TEST_F(History, PassNextToLearnedNeighboursStaysNearTheirValues) {
    uint32_t* t = shareTstep();
    t[at(3, 5, 80)] = 30u | (1u << 13);
    t[at(3, 5, 82)] = 32u | (1u << 12);
    csGD gd;
    gd.level = 81;
    gd.kind = csGD::kindMire;
    gd.subKind = 5;
    gd.moves = 40;
    _sk_type pass;
    pass.passed = 1;
    pass.value = 30;
    gd.setSkByGb(gd.gbKey(), pass);
    EXPECT_LT(t[at(3, 5, 81)] & 0xFFFu, 100u);
    EXPECT_GE(t[at(3, 5, 81)] & 0xFFFu, 10u);
    EXPECT_EQ(t[at(3, 5, 80)] & ~0xFFFu, 1u << 13);  // neighbours keep their flags
    EXPECT_EQ(t[at(3, 5, 82)] & ~0xFFFu, 1u << 12);
    EXPECT_LT(t[at(3, 5, 80)] & 0xFFFu, 100u);
}

TEST_F(History, PassAtTheFirstLevelPullsItsNeighbour) {
    uint32_t* t = shareTstep();
    t[at(0, 0, 0)] = 20;
    t[at(0, 0, 1)] = 100u | (1u << 12);
    csGD gd;
    gd.level = 0;
    gd.moves = 20;
    _sk_type pass;
    pass.passed = 1;
    pass.value = 20;
    gd.setSkByGb(gd.gbKey(), pass);  // e = 20: 20 x 1.2 < 100
    EXPECT_EQ(t[at(0, 0, 0)], 99u | (1u << 13));
    EXPECT_EQ(t[at(0, 0, 1)], 98u | (1u << 12));
}

// 255 is the stored "no value" marker: no count of moves. Averaged in, it drags a pass near an
// unknown level to about a hundred moves and turns the unknown neighbour into a bogus value.
TEST_F(History, NoValueMarkersAreNeverAveragedIn) {
    uint32_t* t = shareTstep();
    csGD gd;
    gd.kind = csGD::kindFood;
    gd.subKind = 4;
    gd.moves = 30;
    _sk_type pass;
    pass.passed = 1;
    pass.value = 30;
    const struct {
        unsigned level;
        uint32_t below, self, above;  // the row before the pass
        uint32_t belowAfter, selfAfter, aboveAfter;
    } cases[] = {
        // a known entry of 30 between two markers: the pass is the blend of the two passes alone
        {50, 255, 30, 255, 255, 30, 255},
        // an unknown entry: the pass value itself, smoothed with the one known neighbour, which
        // the same weights (0.1 : 0.8) pull toward it
        {50, 40, 255, 255, 38, 31, 255},
        {50, 255, 255, 20, 255, 29, 22},
        // the row's ends compare with their one neighbour only when it has a value
        {0, 0, 30, 255, 0, 30, 255},
        {199, 255, 30, 0, 255, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ": " << c.below << " " << c.self << " " << c.above);
        gd.level = c.level;
        const int i = at(2, 4, static_cast<int>(c.level));
        if (c.level > 0) t[i - 1] = c.below;
        t[i] = c.self;
        if (c.level < 199) t[i + 1] = c.above;
        gd.setSkByGb(gd.gbKey(), pass);
        EXPECT_EQ(t[i], c.selfAfter | (1u << 13));
        if (c.level > 0) { EXPECT_EQ(t[i - 1], c.belowAfter); }
        if (c.level < 199) { EXPECT_EQ(t[i + 1], c.aboveAfter); }
    }

    // A failure on an unknown entry records the budget, not the mean of 255 and the budget.
    gd.level = 60;
    t[at(2, 4, 60)] = 255;
    gd.reset_gd();
    const _sk_type read = gd.adapt_moves();
    EXPECT_EQ(gd.moves, 30u) << "no value leaves the generator's budget";
    gd.setSkByGb(gd.gbKey(), gd.sk_result(false, 0, read));
    EXPECT_EQ(t[at(2, 4, 60)], 30u | (1u << 12));
}

TEST_F(History, ResultsCountAssistsAndBoughtMoves) {
    csGD gd;
    gd.level = 100;
    gd.kind = csGD::kindFood;
    gd.movesUsed = 20;
    _sk_type start;
    start.value = 44;
    _sk_type r = gd.sk_result(true, 2, start);  // 20 + 6, and 6 more on food-drop levels
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.value, static_cast<int>(1.25 * 32));
    gd.movesBought = 5;
    r = gd.sk_result(true, 2, start);
    EXPECT_EQ(r.passed, 0);
    EXPECT_EQ(r.value, 40);  // still the measured value
    r = gd.sk_result(false, 2, start);
    EXPECT_EQ(r.value, 44);  // a failure carries the value read at the start
    gd.kind = csGD::kindClear;
    gd.movesBought = 0;
    EXPECT_EQ(gd.sk_result(true, 2, start).value, static_cast<int>(1.25 * 26));
}

TEST_F(History, ValuesNeverSpillIntoTheFlagBits) {
    uint32_t* t = shareTstep();
    csGD gd;
    gd.level = 120;
    gd.kind = csGD::kindBoss;
    gd.subKind = 3;
    gd.moves = 100000;
    _sk_type fail;
    fail.value = 100000;
    gd.setSkByGb(gd.gbKey(), fail);
    EXPECT_EQ(t[at(4, 3, 120)], 0xFFFu | (1u << 12));
    _gb_type wild;
    wild.kind = 9;
    wild.subKind = -4;
    wild.level = 900;
    _sk_type out;
    csGD::getSkByGb(wild, out);  // clamped to kind 4, sub-kind 0, level 199
    EXPECT_EQ(out.value, static_cast<int>(t[at(4, 0, 199)] & 0xFFFu));
}

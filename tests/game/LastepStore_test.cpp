/*
 * Runs the step table behind LASTEP through csZuStepStore and a store file in a temporary folder.
 * A test chooses a resource folder, calls shareTstep() to load or build the table, then reads back
 * what was written under LASTEP::key. exitProgram() followed by launch() acts as a restart: the
 * table in memory goes, so the next shareTstep() has to start from the store. Resource folder and
 * stored text must be in place before shareTstep(), because that call picks the source.
 */
#include "player/csZuStepStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ZuData.h"
#include "ZuInit.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "level/LASTEP.h"
#include "tests/engine/io/LogCapture.h"
#include "tests/engine/io/RefusingStore.h"
#include "tests/engine/io/TempDir.h"

using engine::FileUtils;
using engine::UserDefault;
using engine::testing::LogCapture;
using engine::testing::RefusingStore;
using engine::testing::TempDir;

namespace {

const std::string kFixtures = std::string(BERRYWICK_GAME_TEST_DATA) + "/lastep/";

// Index of one table entry: 5 kinds of 16 subs of 200 levels make 16000. at(2, 4, 150) is 6400 +
// 800 + 150 = 7350; the last, at(4, 15, 199), is 15999.
int at(int kind, int sub, int level) { return kind * 3200 + sub * 200 + level; }

// The move history on the framework's store, in a store file of its own, with the resources
// in a folder the test chooses.
class LastepStoreTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(UserDefault::getInstance()->open(dir_.file("store.sqlite3")));
        useResources(empty_.path());
        csInstallStores();
    }
    void TearDown() override {
        exitProgram();
        LASTEP::setStore(nullptr);
        FileUtils::destroyInstance();
        EngineFixture::TearDown();
    }
    void useResources(const std::string& root) {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setResourceRoot(root);
    }
    // Program exit: the exit hooks run, the director goes, then the store closes.
    void exitProgram() {
        // The exit hook writes the table, so the store has to stay open until zu_shutdown() has
        // returned; closed earlier, it would miss that last save.
        director()->setRenderer(nullptr);
        zu_shutdown();
        engine::Director::destroyInstance();
        UserDefault::destroyInstance();
    }
    void launch() {
        ASSERT_TRUE(UserDefault::getInstance()->open(dir_.file("store.sqlite3")));
        director()->setRenderer(&renderer_);
    }
    std::string storedRecord() {
        return zu_base64_decode(UserDefault::getInstance()->getStringForKey(LASTEP::key));
    }

    TempDir dir_;
    TempDir empty_;  // a resource folder without "lastep.dat"
};

TEST_F(LastepStoreTest, FirstRunWithoutTheShippedFileUsesTheFormulaAndSavesAtOnce) {
    // The values below fit 10 + level / 2 in whole numbers, whatever the kind and sub: level 199
    // gives 10 + 99 = 109.
    const uint32_t* t = shareTstep();
    for (int kind = 0; kind < 5; ++kind) {
        for (int sub : {0, 7, 15}) {
            EXPECT_EQ(t[at(kind, sub, 0)], 10u);
            EXPECT_EQ(t[at(kind, sub, 100)], 60u);
            EXPECT_EQ(t[at(kind, sub, 199)], 109u);
        }
    }
    std::string saved = storedRecord();
    ASSERT_EQ(saved.size(), 16000u);
    for (int i = 0; i < 16000; ++i) ASSERT_EQ(uint8_t(saved[i]), t[i]) << i;
}

TEST_F(LastepStoreTest, FirstRunWithTheShippedFileScalesItsValues) {
    useResources(kFixtures + "shipped");
    // The factor falls by 0.0035 a level from 1.7 at level 0, and the product loses its fraction:
    // 43 x 1.6965 = 72.9 is kept as 72. Results are held between 10 and 250.
    const uint32_t* t = shareTstep();
    struct Case {
        int kind, sub, level;
        uint32_t value;
    } cases[] = {
        {0, 0, 0, 250},      // 200 x 1.7, limited to 250
        {4, 15, 199, 200},   // 200 x 1.0035
        {2, 5, 100, 135},    // 100 x 1.35
        {3, 1, 50, 10},      // 0, raised to 10
        {1, 3, 1, 72},       // 43 x 1.6965
        {0, 15, 150, 64},    // 55 x 1.175
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t[at(c.kind, c.sub, c.level)], c.value) << c.kind << "/" << c.sub << "/" << c.level;
    }
    EXPECT_EQ(uint8_t(storedRecord()[at(0, 0, 0)]), 250u);
}

TEST_F(LastepStoreTest, AShippedFileOfTheWrongSizeIsIgnoredWithALogLine) {
    useResources(kFixtures + "short");
    LogCapture log("lastep");
    const uint32_t* t = shareTstep();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(t[at(0, 0, 100)], 60u) << "the formula, not the file";
}

TEST_F(LastepStoreTest, TheHistorySurvivesARestartAndTheStoredRecordWinsOverTheShippedFile) {
    uint32_t* t = shareTstep();
    const int learned = at(2, 4, 150);
    ASSERT_EQ(t[learned], 85u);
    t[learned] = 120u | (1u << 13);  // a pass learned in this run

    exitProgram();  // the exit hook smooths and saves
    launch();
    std::string saved = storedRecord();
    ASSERT_EQ(saved.size(), 16000u);
    EXPECT_GT(uint8_t(saved[learned]), 85u) << "what was learned moved the stored value up";

    // With the shipped file now within reach too, a match with the saved bytes shows that the
    // stored record is taken first. Bit 13 set above does not fit in a stored byte, so it cannot
    // come back.
    useResources(kFixtures + "shipped");
    const uint32_t* again = shareTstep();
    for (int i = 0; i < 16000; ++i) {
        ASSERT_EQ(again[i], uint8_t(saved[i])) << "entry " << i << " as stored, flags clear";
    }
}

TEST_F(LastepStoreTest, AStoredRecordOfAnotherSizeIsMadeAfreshAndSaved) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"short", zu_base64_encode(std::string(15999, '\x30'))},
        {"long", zu_base64_encode(std::string(16001, '\x30'))},
        {"far too long", zu_base64_encode(std::string(70000, '\x30'))},
        {"not Base64", "%%% damaged %%%"},
        {"record and then garbage", zu_base64_encode(std::string(16000, '\x30')) + "~~ trailing"},
    };
    // The fill byte 0x30 is 48 and the formula gives 60 at level 100, so a record wrongly accepted
    // shows in the value. The last text holds a full 16000 bytes before its garbage, so the
    // decoded size alone would not give it away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The exit hook can write the previous case's table, so the damaged text goes in after the
        // restart and before shareTstep() reads it.
        exitProgram();
        launch();
        UserDefault::getInstance()->setStringForKey(LASTEP::key, c.text);
        LogCapture log("lastep");
        const uint32_t* t = shareTstep();
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(t[at(0, 0, 100)], 60u);
        EXPECT_EQ(storedRecord().size(), 16000u);
    }
}

TEST_F(LastepStoreTest, TheStoreReadsRecordsAndFiles) {
    csZuStepStore* s = csZuStepStore::shared();
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(s->load("nothing-here", out));
    EXPECT_TRUE(out.empty());
    const uint8_t bytes[5] = {0, 255, 7, 0, 9};
    EXPECT_TRUE(s->save("five", bytes, sizeof bytes));
    ASSERT_TRUE(s->load("five", out));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes, bytes + 5));

    EXPECT_FALSE(s->resource("lastep.dat", out));
    useResources(kFixtures + "shipped");
    ASSERT_TRUE(s->resource("lastep.dat", out));
    EXPECT_EQ(out.size(), 16000u);
}

// A save the store does not take is asked again, and reported as failed when it never goes in.
TEST_F(LastepStoreTest, ASaveTheStoreRefusesIsRetriedAndReportedAsFailed) {
    auto owned = std::make_unique<RefusingStore>();
    // setStore() takes ownership; this plain pointer only steers the store and is good while
    // UserDefault holds it.
    RefusingStore* store = owned.get();
    UserDefault::getInstance()->setStore(std::move(owned));
    csZuStepStore* s = csZuStepStore::shared();
    const uint8_t bytes[3] = {10, 20, 30};
    std::vector<uint8_t> out;

    store->refusals = csZuStepStore::saveAttempts - 1;
    EXPECT_TRUE(s->save("three", bytes, sizeof bytes)) << "taken at the last attempt";
    ASSERT_TRUE(s->load("three", out));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes, bytes + 3));

    // More refusals than attempts, so none can succeed; asked is cleared to count this save alone.
    // One error line is expected for the whole save, not one per attempt.
    store->refusals = 1000;
    store->asked = 0;
    LogCapture log("lastep", engine::LogLevel::Error);
    EXPECT_FALSE(s->save("refused", bytes, sizeof bytes));
    EXPECT_EQ(store->asked, csZuStepStore::saveAttempts);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(s->load("refused", out));
}

}  // namespace

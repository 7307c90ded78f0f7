// The shipped move history: the committed assets/lastep.dat keeps the record's layout and range,
// and a first run with the game's own resources starts from it instead of the formula.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ZuInit.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "level/LASTEP.h"
#include "level/csGD.h"
#include "player/csZuStepStore.h"
#include "tests/engine/io/TempDir.h"

namespace {

// Checks the committed move-history file first as raw bytes and then through the game's own
// loading. The first test reads the bytes as a table by kind, sub-kind and level and holds each
// entry against csGD::canGenerate. The second uses a fixture that opens a store in a temporary
// folder and sets the resource root to this assets folder, then compares the table from
// shareTstep() with the same bytes, index for index.
const std::string kAssets = std::string(BERRYWICK_SOURCE_DIR) + "/assets";

std::vector<uint8_t> shipped() {
    std::ifstream f(kAssets + "/" + LASTEP::shippedFile, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(ShippedLastep, OneValueOrNoneForEveryKindSubKindAndLevel) {
    const std::vector<uint8_t> b = shipped();
    ASSERT_EQ(b.size(), static_cast<size_t>(LASTEP::recordSize));
    int known = 0, makeable = 0;
    for (unsigned kind = 0; kind < 5; ++kind) {
        for (unsigned sub = 0; sub < 16; ++sub) {
            for (unsigned level = 0; level < 200; ++level) {
                // A kind takes 16 * 200 = 3200 bytes, so kind 3, sub-kind 8, level 150 is at 9600
                // + 1600 + 150 = 11350. The size assertion must come first, or a short file would
                // be read past its end.
                const uint8_t v = b[kind * 3200 + sub * 200 + level];
                EXPECT_TRUE((v >= 10 && v <= 250) || v == 255) << kind << "/" << sub << "/" << level << ": " << int(v);
                if (!csGD::canGenerate(kind, sub, level)) {
                    EXPECT_EQ(v, 255) << "never made, yet a value: " << kind << "/" << sub << "/" << level;
                    continue;
                }
                ++makeable;
                known += v != 255;
            }
        }
    }
    EXPECT_NE(b[0], 255) << "the first level (clear-count, sub-kind 0) was won";
    EXPECT_GT(known, makeable / 2) << known << " of " << makeable;
}

class ShippedLastepRun : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::UserDefault::getInstance()->open(dir_.file("store.sqlite3")));
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(kAssets);
        // Runs last, so the database is open and the resource root set by the time the stores are
        // installed.
        csInstallStores();
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        zu_shutdown();
        engine::Director::destroyInstance();
        engine::UserDefault::destroyInstance();
        LASTEP::setStore(nullptr);
        engine::FileUtils::destroyInstance();
        EngineFixture::TearDown();
    }
    engine::testing::TempDir dir_;
};

TEST_F(ShippedLastepRun, AFirstRunStartsFromTheShippedFile) {
    const std::vector<uint8_t> b = shipped();
    ASSERT_EQ(b.size(), static_cast<size_t>(LASTEP::recordSize));
    const uint32_t* t = shareTstep();
    int fromFile = 0;
    for (int i = 0; i < LASTEP::recordSize; ++i) {
        const int level = i % 200;
        const uint32_t formula = static_cast<uint32_t>(0.5 * level + 10);
        // Entries of 255 are skipped, and a loaded value that happens to equal the formula is not
        // counted, so the check below is a threshold and not an exact count.
        if (b[i] != 255 && t[i] != formula) ++fromFile;
    }
    EXPECT_GT(fromFile, 1000);
    // The first level's shipped value, scaled up as early levels are.
    EXPECT_NEAR(static_cast<double>(t[0]), std::min(250.0, b[0] * 1.7), 1.0);
}

}  // namespace

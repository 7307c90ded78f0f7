/*
 * Checks how the 40 boss levels are placed under 200 fixed seeds, then the per-level lookup built
 * from that placement, and last that a default table marks no level.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/zu_rand.h"
#include "level/csBossTable.h"

TEST(CsBossTable, FreshPlacementKeepsEachBossInItsWindow) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        zu_srand(zu_fixed_seed(seed, 0));
        uint8_t levels[csBossTable::slotCount], pictures[csBossTable::slotCount];
        csBossTable::makeSlots(levels, pictures);
        EXPECT_EQ(levels[0], 5);
        EXPECT_EQ(levels[39], 199);
        // Neighbouring windows overlap by two levels: boss 1 may land on 6 to 12 and boss 2 on 11
        // to 17. The window checks alone would let both land on 11, hence the separate check for
        // distinct levels.
        for (int k = 1; k <= 38; ++k) {
            EXPECT_GE(levels[k], 6 + 5 * (k - 1)) << "seed " << seed << " boss " << k;
            EXPECT_LE(levels[k], 12 + 5 * (k - 1)) << "seed " << seed << " boss " << k;
            EXPECT_NE(levels[k], levels[k - 1]) << "seed " << seed << " boss " << k;
        }
        std::set<int> distinctLevels(levels, levels + csBossTable::slotCount);
        EXPECT_EQ(distinctLevels.size(), 40u);
        std::set<int> pics(pictures, pictures + csBossTable::slotCount);
        EXPECT_EQ(pics.size(), 40u);
        // Forty distinct unsigned values with a maximum of 39 can only be 0 to 39, each used once.
        EXPECT_EQ(*pics.rbegin(), 39);

        csBossTable table(levels);
        int marked = 0;
        for (unsigned l = 0; l < 200; ++l) marked += table.isBossLevel(l);
        EXPECT_EQ(marked, 40);
        EXPECT_TRUE(table.isBossLevel(5));
        EXPECT_TRUE(table.isBossLevel(199));
        EXPECT_FALSE(table.isBossLevel(0));
    }
}

TEST(CsBossTable, AnEmptyTableMarksNothing) {
    csBossTable none;
    for (unsigned l = 0; l < 300; ++l) EXPECT_FALSE(none.isBossLevel(l));
}

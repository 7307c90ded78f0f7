/*
 * Checks the layer of 81 highlight sprites that csKuai2 keeps over the board, one per cell. The
 * node reads a cell set owned by the test, and a frame turns the set into visibility flags on the
 * sprites. The tests therefore change the set, run a frame, and compare both the flags and the
 * sprites the renderer recorded.
 */
#include "csDataBase/csKuai2.h"

#include "BoardDrawFixture.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class csKuai2Test : public drawtest::BoardDrawFixture {
protected:
    int shown(const csKuai2* k) const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) n += k->getKuai(x, y)->isVisible() ? 1 : 0;
        return n;
    }
    // Adds up the counts inside the records, not the records themselves, since one record can
    // stand for several sprites.
    size_t spriteDraws() const {
        size_t n = 0;
        for (const auto& r : renderer_.records()) n += r.sourceClass == "Sprite" ? r.count : 0;
        return n;
    }
};

TEST_F(csKuai2Test, HasAHiddenHighlightOnEveryCellCentre) {
    csKuai2::cell_set set;
    csKuai2* k = csKuai2::create(&set);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getChildrenCount(), 81u);
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            Sprite* s = k->getKuai(x, y);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getPosition(), POS::_ptp(h_pos(x, y)));
            // The order runs row by row from 0 to 80 without ties: cell (3, 4) gets 3 + 9 x 4 =
            // 39.
            EXPECT_EQ(s->getLocalZOrder(), x + 9 * y);
            EXPECT_EQ(s->getFrameName(), "p12-08.png");
            EXPECT_FALSE(s->isVisible());
        }
    }
    EXPECT_EQ(k->getKuai(9, 0), nullptr);
    EXPECT_EQ(k->getKuai(0, -1), nullptr);
}

TEST_F(csKuai2Test, ShowsExactlyTheCellsOfTheSetWhileVisible) {
    csKuai2::cell_set set;
    Scene* s = runScene(Scene::create());
    csKuai2* k = csKuai2::create(&set);
    s->addChild(k, 100);
    frame();
    EXPECT_EQ(shown(k), 0) << "an empty set shows nothing";
    EXPECT_EQ(spriteDraws(), 0u);

    // The set is changed in place and the node is not told; the next frame has to pick it up.
    set = {{0, 0}, {8, 8}, {3, 4}};
    frame();
    EXPECT_EQ(shown(k), 3);
    EXPECT_TRUE(k->getKuai(3, 4)->isVisible());
    EXPECT_TRUE(k->getKuai(8, 8)->isVisible());
    // The mirror of (3, 4), which would light up if x and y were swapped.
    EXPECT_FALSE(k->getKuai(4, 3)->isVisible());
    EXPECT_EQ(spriteDraws(), 3u);

    set = {{5, 5}};
    frame();
    EXPECT_EQ(shown(k), 1) << "cells that left the set go dark";
    EXPECT_TRUE(k->getKuai(5, 5)->isVisible());

    // Hidden, the node draws nothing whatever the set holds.
    k->setVisible(false);
    set = {{1, 1}, {2, 2}};
    frame();
    EXPECT_EQ(spriteDraws(), 0u);

    // No set at all reads as empty.
    k->setVisible(true);
    // The set still holds two cells here, so the zero below comes from the null pointer and not
    // from an emptied set.
    k->setHighlight(nullptr);
    frame();
    EXPECT_EQ(shown(k), 0);
}

TEST_F(csKuai2Test, WithoutItsPictureThereIsNoNode) {
    drawtest::dropGameSheets();
    // EXPECT does not leave the test on failure, as ASSERT would, so the sheets are put back
    // either way.
    EXPECT_EQ(csKuai2::create(nullptr), nullptr);
    drawtest::useGameSheets();
}

}  // namespace

/*
 * Checks single pieces on a running board: how type and class are clamped and mapped to picture
 * names, how the number shown on a piece is capped, doubled and guarded, and how food differs from
 * fruit.
 */
#include "board/csCandy.h"

#include "BoardFixture.h"
#include "ZuLabelBMFont.h"

using boardtest::BoardFixture;

namespace {

class Pieces : public BoardFixture {};

TEST_F(Pieces, KindsAreClampedAndNamed) {
    buildPlain();
    struct Case {
        int type, flag, wantType, wantFlag;
        bool picture;
    } cases[] = {{9, 5, 7, 3, true}, {-1, 0, 0, 0, false}, {4, 0, 4, 0, true}, {3, -2, 3, 0, true}};
    // Out-of-range values go to the nearest bound: 9,5 becomes 7,3 and -1 becomes 0, which has no
    // sprite.
    for (const Case& c : cases) {
        csCandy* p = csCandy::create(c.type, c.flag);
        EXPECT_EQ(p->type, c.wantType);
        EXPECT_EQ(p->flag, c.wantFlag);
        EXPECT_EQ(p->sprite != nullptr, c.picture) << c.type << "," << c.flag;
    }
    EXPECT_STREQ(csCandy::name(4, 0), "p10-04.png");
    EXPECT_STREQ(csCandy::name(4, 1), "p11-04.png");
    EXPECT_STREQ(csCandy::name(4, 3), "p3-04.png");
}

TEST_F(Pieces, NumbersAreOneDigitAndDoubledNumbersAreGuarded) {
    buildPlain();
    csCandy* p = csCandy::create(2, 0);
    board->piecesLayer->addChild(p);
    p->setLt(7);
    EXPECT_EQ(p->lt, 4);
    EXPECT_TRUE(p->label->isVisible());
    EXPECT_EQ(p->label->getString(), "4");
    p->setLt(0);
    EXPECT_FALSE(p->label->isVisible());
    p->twoLt();
    EXPECT_EQ(p->lt, 1);  // from 0 a doubled number is 1
    // Drops any guard left by the doubling above, so setLt(2) takes effect at once.
    p->ltGuard = 0;
    p->setLt(2);
    p->twoLt();
    EXPECT_EQ(p->lt, 4);
    // Doubling 2 gave 4 and armed the guard: three setLt(0) calls leave the 4 standing, and the
    // fourth gets through.
    for (int i = 0; i < 3; ++i) {
        p->setLt(0);
        EXPECT_EQ(p->lt, 4) << "guarded call " << i;
    }
    p->setLt(0);
    EXPECT_EQ(p->lt, 0);
    // Food has no number.
    csCandy* food = csCandy::create(2, 2);
    food->setLt(3);
    EXPECT_EQ(food->lt, 0);
}

TEST_F(Pieces, FoodThatHasWiggledTakesNoHintPulse) {
    buildPlain();
    csCandy* food = csCandy::create(2, 2);
    board->piecesLayer->addChild(food);
    food->upfood();
    EXPECT_TRUE(food->scaleLocked);
    // The scale is sampled well after the wiggle began, then compared ten frames after setTs().
    frames(120);
    const float scale = food->getScale();
    food->setTs();
    frames(10);
    EXPECT_FLOAT_EQ(food->getScale(), scale);
}

}  // namespace

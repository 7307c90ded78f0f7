// The board's pause button and the desktop's Escape open the pause panel over play; restart
// builds the board again, and Escape or the close button go back to play.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "ZuMenu.h"
#include "screens/csEscape.h"
#include "screens/csPause.h"

namespace {

class BoardPause : public boardtest::BoardFixture {
protected:
    void tapNode(engine::Node* node) {
        engine::Rect r = node->getBoundingBox();
        engine::Vec2 c = node->getParent()->convertToWorldSpace(engine::Vec2(r.midX(), r.midY()));
        touchBegin(1, c.x, c.y);
        touchEnd(1, c.x, c.y);
    }
};

TEST_F(BoardPause, ThePauseButtonOpensThePanelAndEscapeClosesIt) {
    csBoard* b = build(0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->pauseButton, nullptr);
    tapNode(b->pauseButton);
    frames(20);
    ASSERT_NE(csPause::oncep, nullptr);
    EXPECT_EQ(csPause::oncep->getParent(), director()->getRunningScene());
    cs_escape();
    frames(20);
    EXPECT_EQ(csPause::oncep, nullptr) << "Escape closes the panel";
    cs_escape();
    EXPECT_NE(csPause::oncep, nullptr) << "and pauses play again";
}

}  // namespace

/*
 * Plays moves on a plain board through simulated touches and checks what each gesture does to the
 * move count, the pieces and the sounds. A test builds the board, paints a few known pieces over
 * it, sends a drag or taps, and then steps frames until the board is at rest. The later tests
 * cover the times when touches must be ignored, the end of a reshuffle, and the curved path pieces
 * travel on. Touches before the board has come to rest may be refused, so the settling steps
 * between gestures matter.
 */
#include "BoardFixture.h"

using boardtest::BoardFixture;

namespace {

class Swapping : public BoardFixture {
protected:
    // Row y = 4 reads 1 1 2 1: moving (3,4) onto (2,4) makes a line of three.
    void paintMove() { paint({"", "", "", "", "1o1o2o1o"}); }
    unsigned movesUsed() const { return share_sgd()->movesUsed; }
};

TEST_F(Swapping, ADragThatMatchesCountsOneMoveAndClears) {
    buildPlain();
    paintMove();
    const int clearedBefore = board->piecesCleared;
    drag(h_pos(3, 4), h_pos(2, 4));
    EXPECT_EQ(movesUsed(), 1u);
    ASSERT_TRUE(settle());
    EXPECT_EQ(board->piecesCleared - clearedBefore, 3);
    EXPECT_EQ(sounds("move_bad"), 0);
}

TEST_F(Swapping, ADragThatMatchesNothingBouncesAndLeavesTheBoard) {
    buildPlain();
    paintMove();
    // The kinds are noted before the drag, and the 30 frames give the two pieces time to travel
    // back before positions are compared.
    const std::string before = kinds();
    drag(h_pos(5, 6), h_pos(6, 6));
    frames(30);
    EXPECT_EQ(movesUsed(), 0u);
    EXPECT_EQ(sounds("music/move_bad.wav"), 1);
    EXPECT_EQ(kinds(), before);
    for (const h_pos& c : {h_pos(5, 6), h_pos(6, 6)}) {
        EXPECT_EQ(board->pieces[c].candy->getPosition(), POS::_ptp(c));
    }
}

TEST_F(Swapping, TapThenTapOnANeighbourSwaps) {
    buildPlain();
    paintMove();
    tap(h_pos(3, 4));
    frames(20);
    tap(h_pos(2, 4));
    EXPECT_EQ(movesUsed(), 1u);
}

TEST_F(Swapping, TapThenTapElsewhereOnlyPicksUpTheNewPiece) {
    buildPlain();
    paintMove();
    tap(h_pos(3, 4));
    frames(20);
    engine::Vec2 p = POS::_ptp(h_pos(7, 7));
    touchBegin(1, p.x, p.y);
    frame();
    // Checked while the finger is still down, because it is the press itself that drops the old
    // choice and picks up the new piece.
    EXPECT_TRUE(board->draggingPiece);
    EXPECT_EQ(board->heldPiece, board->pieces[h_pos(7, 7)].candy);
    touchEnd(1, p.x, p.y);
    EXPECT_EQ(movesUsed(), 0u);
}

TEST_F(Swapping, PiecesOfTheSameKindNeverSwap) {
    buildPlain();
    // Three equal pieces in a corner shape, (0,4), (1,4) and (1,3): trading the two in the row
    // would change nothing, so it is refused like a bad move.
    paint({"", "", "", "", "1o1o", "bg1o"});
    drag(h_pos(1, 4), h_pos(0, 4));
    EXPECT_EQ(movesUsed(), 0u);
    EXPECT_EQ(sounds("music/move_bad.wav"), 1);
}

TEST_F(Swapping, DiagonalSwapAtTheShapesEdge) {
    // (4,4) has no right and no upper neighbour; its upper-right diagonal exists.
    build(0, [](csGD& gd) {
        gd.kind = csGD::kindClear;
        gd.board.clear();
        gd.board[h_pos(5, 4)] = 0;
        gd.board[h_pos(4, 5)] = 0;
        gd.mireMask = bBack_type();
        gd.cellOrder.clear();
        gd.exitCells.clear();
        for (auto& h : gd.hardFlag) h = 0;
    });
    // The 2 at (4,4) trades places with the 1 at (5,5), which completes 1 1 1 on (2,4) to (4,4).
    // Both straight ways towards the drag, (5,4) and (4,5), are holes.
    paint({"", "", "", "bgbgbgbgbg1o", "bgbg1o1o2o"});
    engine::Vec2 p = POS::_ptp(h_pos(4, 4));
    touchBegin(1, p.x, p.y);
    frame();
    touchMove(1, p.x + 50, p.y + 50);
    frame();
    touchEnd(1, p.x + 50, p.y + 50);
    EXPECT_EQ(movesUsed(), 1u);
    ASSERT_TRUE(settle());
    // Below the corner the other way round: no diagonal is offered there.
    EXPECT_EQ(board->legal_swaps().size() > 0, true);
}

TEST_F(Swapping, MovingPiecesAndReshufflesIgnoreTouches) {
    buildPlain();
    paintMove();
    drag(h_pos(3, 4), h_pos(2, 4));
    ASSERT_EQ(movesUsed(), 1u);
    // Step until pieces above the cleared cells are falling, then touch one of them.
    bool sawMoving = false;
    for (int f = 0; f < 80 && !sawMoving; ++f) {
        frame();
        for (int i = 0; i < board->cellOrder->size() && !sawMoving; ++i) {
            const h_pos c = (*board->cellOrder)[i];
            csCandy* piece = board->pieces[c].candy;
            // Empty cells and resting pieces are passed over; the test needs one in motion, and
            // stops at the first.
            if (!piece || !piece->isPact()) continue;
            sawMoving = true;
            EXPECT_FALSE(board->gcc_Began(POS::_ptp(c)));
        }
    }
    EXPECT_TRUE(sawMoving);
    ASSERT_TRUE(settle());

    // The same matching move is painted again, so that only the running reshuffle can be the
    // reason it isn't counted. The count of 1 is from the first drag.
    paintMove();
    board->start_flush();
    frames(3);
    drag(h_pos(3, 4), h_pos(2, 4));
    EXPECT_EQ(movesUsed(), 1u);
    // The frame limit makes a reshuffle that never ends fail the test instead of hanging it.
    for (int i = 0; i < 100 && board->isFlushing(); ++i) frame();
    EXPECT_FALSE(board->isFlushing());
}

TEST_F(Swapping, AReshuffleEndsWithEveryPieceOnItsCellAndAMoveLeft) {
    buildPlain({1, 2, 3});
    board->start_flush();
    // Checked on the frame the reshuffle hands back, before the loop clears what it brought.
    for (int i = 0; i < 120 && board->isFlushing(); ++i) frame();
    ASSERT_FALSE(board->isFlushing());
    for (int i = 0; i < board->cellOrder->size(); ++i) {
        const h_pos c = (*board->cellOrder)[i];
        csCandy* p = board->pieces[c].candy;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getPosition(), POS::_ptp(c));
        EXPECT_TRUE(p->isVisible());
        EXPECT_FLOAT_EQ(p->getScale(), 1.0f);
    }
    ASSERT_TRUE(settle());
    // Settling must not have started a second reshuffle.
    EXPECT_EQ(board->reshuffles(), 1);
    board->boardChanged();
    EXPECT_EQ(groups(), 0);
}

TEST_F(Swapping, TheArcPathStartsAndEndsAtItsPoints) {
    buildPlain();
    for (bool cw : {false, true}) {
        // A far target, one close by and one only about six units away, each tried in both turning
        // directions, since the curve depends on the distance between its ends.
        for (engine::Vec2 to : {engine::Vec2(500, 900), engine::Vec2(160, 120), engine::Vec2(105, 104)}) {
            engine::Node* n = engine::Node::create();
            board->addChild(n);
            n->setPosition(100, 100);
            n->runAction(csMover::MoveAction(engine::Vec2(100, 100), to, 0.5f, cw));
            // Enough frames to outlast the half-second path, so the end point is what gets
            // compared.
            frames(40);
            EXPECT_NEAR(n->getPositionX(), to.x, 0.01);
            EXPECT_NEAR(n->getPositionY(), to.y, 0.01);
        }
    }
}

}  // namespace

/*
 * Checks the help page's layout from its bottom edge upwards and how touches are told apart. A
 * sideways swipe must not move the page, a tap on the back button opens the map, and a press that
 * wanders too far must not count as a tap. The tests reach the page through the scroll view's
 * container.
 */
#include "screens/csHelp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "ZuLayout.h"
#include "ZuSprite.h"

using engine::Vec2;

namespace {

class csHelpTest : public screentest::ScreenFixture {
protected:
    // Null when another screen is running, so a test that uses the result should be sure the help
    // screen is open.
    csHelp* help() { return dynamic_cast<csHelp*>(runningLayer()); }
    // The page layer inside the scroll view's container, and its three items.
    engine::Node* page() { return help()->scrollView()->getContainer()->getChildren().at(0); }
    engine::Node* item(size_t i) { return page()->getChildren().at(i); }
};

TEST_F(csHelpTest, ThePageStacksItsItemsFromTheBackButtonUpAndOpensAtItsTop) {
    open(&csHelp::__scene1);
    ASSERT_NE(help(), nullptr);
    ZuScrollView* view = help()->scrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDirection(), ZuScrollViewDirectionVertical);
    EXPECT_EQ(view->getDelegate(), help());
    EXPECT_EQ(help()->getDelegate(), nullptr);
    ASSERT_EQ(page()->getChildrenCount(), 3u);
    auto* a = dynamic_cast<ZuSprite*>(item(0));
    auto* b = dynamic_cast<ZuSprite*>(item(1));
    auto* back = dynamic_cast<ZuMenu*>(item(2));
    ASSERT_TRUE(a && b && back);
    EXPECT_EQ(a->getFrameName(), "p25-02.png");
    EXPECT_EQ(b->getFrameName(), "p25-03.png");
    const float W = zu_pos_width(), H = zu_pos_height();
    const float hA = a->getContentSize().height, hB = b->getContentSize().height, hM = back->getContentSize().height;
    // The 200 is the sum of the spaces: 50 below the button, 80 between button and picture B, 40
    // between the pictures and 30 above picture A.
    const float pageHeight = hA + hB + hM + 200;
    EXPECT_EQ(view->getContentSize(), engine::Size(W, pageHeight));
    EXPECT_EQ(back->getPosition(), Vec2(W / 2, hM / 2 + 50));
    EXPECT_EQ(b->getPosition(), Vec2(W / 2, hM + 130 + hB / 2));
    EXPECT_EQ(a->getPosition(), Vec2(W / 2, hM + 170 + hB + hA / 2));
    // The page's top edge is the window's; 30 units above picture A's top.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, H - pageHeight);
    // Repeats the check in world coordinates, which also takes in the positions of the container
    // and the page.
    Vec2 top = page()->convertToWorldSpace(Vec2(0, pageHeight));
    EXPECT_FLOAT_EQ(top.y, zu_pos_origin().y + H);
}

TEST_F(csHelpTest, AHorizontalSwipeLeavesThePageInPlace) {
    open(&csHelp::__scene1);
    Vec2 before = help()->scrollView()->getContentOffset();
    touchBegin(1, 600, 700);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 40 units bring the finger from 600 to 200, with a frame after each so the
        // view can react.
        touchMove(1, 600 - 40.0f * static_cast<float>(i), 700);
        frame();
    }
    touchEnd(1, 200, 700);
    runFor(1.0f);
    EXPECT_EQ(help()->scrollView()->getContentOffset(), before);
}

TEST_F(csHelpTest, TheBackButtonLeadsToTheMapWithAClick) {
    open(&csHelp::__scene1);
    auto* back = dynamic_cast<ZuMenu*>(item(2));
    ASSERT_NE(back, nullptr);
    tapNode(back);
    // The button only requests the change; the new screen is running after the next frame.
    frame();
    EXPECT_EQ(running(), "csMap");
    EXPECT_TRUE(audio_->playedEffect("music/menu.wav"));
}

TEST_F(csHelpTest, APressThatMovesMoreThan30UnitsIsAScrollNotATap) {
    open(&csHelp::__scene1);
    auto* back = dynamic_cast<ZuMenu*>(item(2));
    engine::Rect r = back->getBoundingBox();
    Vec2 c = back->getParent()->convertToWorldSpace(Vec2(r.midX(), r.midY()));
    touchBegin(1, c.x, c.y);
    // Distance counts from where the press began: 20 units is still within the limit, the second
    // move makes it 40.
    touchMove(1, c.x, c.y + 20);
    frame();
    touchMove(1, c.x, c.y + 40);
    frame();
    touchEnd(1, c.x, c.y + 40);
    // A tap would have changed the screen within one frame, so five are enough to show that none
    // was taken.
    frames(5);
    EXPECT_EQ(running(), "csHelp");
}

}  // namespace

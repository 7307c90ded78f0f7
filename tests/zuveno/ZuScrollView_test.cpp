/*
 * Drives a vertical scroll view with simulated fingers and frames and checks where its content
 * ends up. The content is 3000 units tall in a window of 1000, so offsets at rest run from -2000,
 * with the top showing, to 0, with the bottom showing. A touch move shifts the offset at once,
 * while the glide and the spring back after release need frames to run.
 */
#include <gtest/gtest.h>

#include "ZuFixture.h"
#include "ZuScrollView.h"

using namespace zutest;
using engine::Size;
using engine::Vec2;

namespace {

// A vertical page 3000 units tall in a 768 x 1000 window at the bottom-left of the screen.
class ZuScrollViewTest : public ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        scene = engine::Scene::create();
        view = ZuScrollView::create(Size(768, 1000));
        view->setDirection(ZuScrollViewDirectionVertical);
        view->setContentSize(Size(768, 3000));
        // The lowest offset depends on the window and the content size, so the size has to be set
        // first: 1000 - 3000 = -2000.
        view->setContentOffset(view->minContainerOffset());  // the top of the page shows
        scene->addChild(view);
        runScene(scene);
    }
    // Moves one finger in equal steps with a frame after each, then lifts it at the end point, so
    // the number of steps sets the speed of the flick.
    void drag(float x, float y0, float y1, int steps, float dx = 0) {
        touchBegin(1, x, y0);
        for (int i = 1; i <= steps; ++i) {
            touchMove(1, x + dx * static_cast<float>(i) / static_cast<float>(steps),
                      y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(steps));
            frame();
        }
        touchEnd(1, x + dx, y1);
    }
    engine::Scene* scene = nullptr;
    ZuScrollView* view = nullptr;
};

}  // namespace

TEST_F(ZuScrollViewTest, AVerticalDragMovesOnlyYAndStopsAtTheElasticMargin) {
    float top = view->getContentOffset().y;  // -2000: the page's top edge is at the window's top
    touchBegin(1, 300, 950);
    // The finger goes 100 sideways and 200 down. Only the vertical part counts, taking the offset
    // from -2000 to -2200.
    touchMove(1, 400, 750);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top - 200);
    // The last move is at y = 50, a pull of 900 units in total, but the offset stops at -2500.
    for (float y = 700; y >= 10; y -= 50) touchMove(1, 400, y);  // pull the top down, far
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top - 500) << "at most half the window past the edge";
    touchEnd(1, 400, 10);
    frames(60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << "springs back after release";
}

TEST_F(ZuScrollViewTest, AFlickGlidesOnAndComesToRestInRange) {
    float start = view->getContentOffset().y;
    // 600 units in six steps is 100 units per frame, which leaves enough speed at release for a
    // glide.
    drag(300, 200, 800, 6);  // fast upward flick: content moves up (towards offset 0)
    float released = view->getContentOffset().y;
    frames(5);
    EXPECT_GT(view->getContentOffset().y, released) << "momentum carries the content on";
    frames(200);
    float rest = view->getContentOffset().y;
    EXPECT_GT(rest, start);
    EXPECT_LE(rest, 0);
    EXPECT_GE(rest, view->minContainerOffset().y);
}

TEST_F(ZuScrollViewTest, ASlowReleaseDoesNotGlide) {
    float start = view->getContentOffset().y;
    touchBegin(1, 300, 500);
    touchMove(1, 300, 550);
    // This half-unit step leaves too little speed for a glide, although the step before it was 50
    // units long.
    touchMove(1, 300, 550.5f);  // last step under one unit
    touchEnd(1, 300, 550.5f);
    frames(30);
    // The one momentum step that ends the glide adds less than a unit.
    EXPECT_NEAR(view->getContentOffset().y, start + 50.5f, 1.0f);
}

TEST_F(ZuScrollViewTest, InsetRatiosAndZoomRangesAreNormalised) {
    // Zero and negative values are both raised to the small positive minimum of 0.0001.
    view->setInsetRadio(0);
    EXPECT_FLOAT_EQ(view->getInsetRadio(), 0.0001f);
    view->setInsetRadio(-3);
    EXPECT_FLOAT_EQ(view->getInsetRadio(), 0.0001f);
    // The limits are given in the wrong order and come back sorted.
    view->setZoomRange(2, 0.5f);
    EXPECT_FLOAT_EQ(view->getZoomRangeMin(), 0.5f);
    EXPECT_FLOAT_EQ(view->getZoomRangeMax(), 2.0f);
    // Scaling may overshoot the range by a factor of 1.4 at both ends, here to about 0.357 and
    // 2.8. A range of 1 to 1 gets no such margin.
    EXPECT_FLOAT_EQ(view->getMinScale(), 0.5f / 1.4f);
    EXPECT_FLOAT_EQ(view->getMaxScale(), 2.0f * 1.4f);
    view->setZoomRange(1, 1);
    EXPECT_FLOAT_EQ(view->getMaxScale(), 1.0f);
}

TEST_F(ZuScrollViewTest, TouchesOutsideTheWindowAThirdFingerOrAHiddenViewAreRefused) {
    touchBegin(1, 300, 1100);  // above the 1000-unit window
    // The finger is now inside the window, but a touch that began outside stays ignored.
    touchMove(1, 300, 500);
    touchEnd(1, 300, 500);
    EXPECT_FALSE(view->isDragging());
    touchBegin(2, 100, 100);
    touchBegin(3, 200, 200);
    touchBegin(4, 300, 300);
    EXPECT_EQ(view->trackedTouchCount(), 2u);
    EXPECT_TRUE(view->isPinching());
    // Finger 4 was refused and does not move up when finger 3 lifts, so one tracked finger is left
    // and the pinch turns back into a drag.
    touchEnd(3, 200, 200);
    EXPECT_FALSE(view->isPinching());
    EXPECT_TRUE(view->isDragging()) << "the remaining finger goes on scrolling";
    touchEnd(2, 100, 100);
    touchEnd(4, 300, 300);
    view->setVisible(false);
    touchBegin(5, 100, 100);
    EXPECT_EQ(view->trackedTouchCount(), 0u);
}

TEST_F(ZuScrollViewTest, SwitchingTouchOffForgetsTheFingers) {
    touchBegin(1, 300, 500);
    EXPECT_TRUE(view->isDragging());
    // No touchEnd is sent for finger 1, so the view itself has to drop it or it would go on
    // dragging.
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->trackedTouchCount(), 0u);
}

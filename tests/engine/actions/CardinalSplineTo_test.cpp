#include <cmath>

#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

class PathTest : public ActionTest {};

PointArray* arc(Vec2 centre, float radius, int n) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = 3.14159265f * i / (n - 1);
        p.push_back(centre + Vec2(radius * std::cos(a), radius * std::sin(a)));
    }
    return PointArray::create(p);
}

TEST_F(PathTest, ACatmullRomPathPassesThroughEveryPointAtEqualTimeSlices) {
    PointArray* pts = arc({100, 100}, 50, 7);
    CatmullRomTo* path = CatmullRomTo::create(1.2f, pts);
    for (size_t i = 0; i < pts->count(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(pts->count() - 1);
        EXPECT_TRUE(path->pointAt(t).fuzzyEquals(pts->points()[i], 1e-3f)) << "point " << i;
    }
    // Between points it stays near the circle it samples.
    for (int k = 0; k <= 60; ++k) {
        float d = path->pointAt(k / 60.0f).distance({100, 100});
        EXPECT_NEAR(d, 50, 2.0f) << k;
    }
}

TEST_F(PathTest, TheEndSegmentsMoveAtTheSpeedOfTheirNeighbours) {
    // Evenly spaced points on a line with tension 0 give an even walk, first and last segment included.
    CardinalSplineTo* path = CardinalSplineTo::create(1, PointArray::create({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), 0);
    for (int k = 0; k <= 30; ++k) {
        float t = k / 30.0f;
        EXPECT_NEAR(path->pointAt(t).x, 30 * t, 1e-3f) << t;
    }
    EXPECT_EQ(path->pointAt(1), Vec2(30, 0));
    EXPECT_EQ(path->pointAt(1.5f), Vec2(30, 0));
    EXPECT_EQ(path->pointAt(-0.5f), Vec2(0, 0));
}

TEST_F(PathTest, TwoPointsMakeAStraightMove) {
    Node* n = addNode();
    n->runAction(CatmullRomTo::create(0.5f, PointArray::create({{10, 20}, {110, 20}})));
    frames(15);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-4f);
    EXPECT_NEAR(n->getPositionX(), 60, 0.1f);
    frames(20);
    EXPECT_EQ(n->getPosition(), Vec2(110, 20));
}

TEST_F(PathTest, AByPathIsRelativeAndItsReverseComesBack) {
    Node* n = addNode();
    PointArray* offsets = PointArray::create({{0, 0}, {40, 30}, {80, 0}, {120, 30}});
    CatmullRomBy* path = CatmullRomBy::create(0.5f, offsets);
    CatmullRomBy* back = path->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPoints()->points().front(), Vec2(0, 0));
    n->runAction(path);
    frames(31);
    EXPECT_EQ(n->getPosition(), Vec2(130, 50));
    n->runAction(back);
    frames(31);
    EXPECT_TRUE(n->getPosition().fuzzyEquals({10, 20}, 1e-4f));
    // The path shares the array it was given (and retains it).
    EXPECT_EQ(path->getPoints(), offsets);
    EXPECT_EQ(CatmullRomTo::create(1, offsets)->reverse()->getPoints()->points().back(), Vec2(0, 0));
}

TEST_F(PathTest, ASpiralFlightEndsOnItsTargetWhileRotating) {
    // Control points spiralling out from a centre while the orbit centre drifts to a target,
    // with a rotation sequence beside: the node ends on the last point at the last angle.
    Node* n = addNode();
    const Vec2 centre(384, 440), target(900, -200);
    const int steps = 16;
    const float duration = 1.35f, stepTime = duration / steps;
    std::vector<Vec2> pts;
    std::vector<FiniteTimeAction*> turns{RotateTo::create(0, 0)};
    float r = 60, theta = 0.5f, rho = 0;
    for (int i = 0; i <= steps; ++i) {
        Vec2 orbit = centre + (target - centre) * (static_cast<float>(i) / steps);
        pts.push_back(orbit + Vec2(r * std::cos(theta), r * std::sin(theta)));
        theta += 0.6f;
        r *= 1.1f;
        if (i > 0) {
            rho += 80;
            turns.push_back(RotateTo::create(stepTime, rho));
        }
    }
    n->setPosition(pts.front());
    n->runAction(Sequence::create(turns));
    n->runAction(CatmullRomTo::create(duration, PointArray::create(pts)));
    frames(90);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), pts.back());
    EXPECT_NEAR(n->getRotation(), 80.0f * steps, 1e-2f);
}

}  // namespace
}  // namespace actiontest

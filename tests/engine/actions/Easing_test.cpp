/*
 * Checks the easing functions as plain maths first, then the actions that apply them to an inner
 * action. curves() feeds the end-point and continuity tests, while a second table pairs each
 * easing action with the function it must follow. The action tests step a node frame by frame and
 * compare its position with the curve. The last ones drive containers with progress that leaves
 * the range 0 to 1 or runs backwards, which plain time never does.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

struct Curve {
    const char* name;
    std::function<float(float)> f;
};

// Curves that take a parameter are wrapped in lambdas that fix it, so the tests can call each row
// with t alone. A new easing function added here gets the end-point and continuity checks.
std::vector<Curve> curves() {
    using namespace easing;
    return {
        {"linear", linear},
        {"in 2", [](float t) { return in(t, 2); }},
        {"in 0.5", [](float t) { return in(t, 0.5f); }},
        {"out 3", [](float t) { return out(t, 3); }},
        {"inOut 2", [](float t) { return inOut(t, 2); }},
        {"sineIn", sineIn},
        {"sineOut", sineOut},
        {"sineInOut", sineInOut},
        {"exponentialIn", exponentialIn},
        {"exponentialOut", exponentialOut},
        {"exponentialInOut", exponentialInOut},
        {"backIn", backIn},
        {"backOut", backOut},
        {"backInOut", backInOut},
        {"elasticIn", [](float t) { return elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return elasticOut(t, 0.3f); }},
        {"elasticInOut", [](float t) { return elasticInOut(t, 0.45f); }},
        {"bounceIn", bounceIn},
        {"bounceOut", bounceOut},
        {"bounceInOut", bounceInOut},
    };
}

TEST(Easing, EveryCurveMapsZeroToZeroAndOneToOneExactly) {
    for (const Curve& c : curves()) {
        // Compared exactly, not within a tolerance: an eased action can land on its precise end
        // point only if the curve gives exactly 1 there.
        EXPECT_EQ(c.f(0), 0.0f) << c.name;
        EXPECT_EQ(c.f(1), 1.0f) << c.name;
    }
}

TEST(Easing, CurvesAreContinuousNearTheirEnds) {
    // A jump at either end shows as a visible pop on the first or last frame.
    for (const Curve& c : curves()) {
        // The "in 0.5" row sits right at this bound. The function raises t to the given power, and
        // the square root of 0.0001 is 0.01, so a steeper start would fail.
        EXPECT_NEAR(c.f(1e-4f), 0.0f, 0.01f) << c.name;
        EXPECT_NEAR(c.f(1 - 1e-4f), 1.0f, 0.01f) << c.name;
    }
}

TEST(Easing, InOutCurvesPassTheMiddleAtOneHalf) {
    using namespace easing;
    // The in-out curves are built from two halves that meet at 0.5, so a wrong scale or offset in
    // either half shows up here.
    const std::pair<const char*, float> mids[] = {
        {"inOut", inOut(0.5f, 3)},         {"sineInOut", sineInOut(0.5f)},     {"exponentialInOut", exponentialInOut(0.5f)},
        {"backInOut", backInOut(0.5f)},    {"bounceInOut", bounceInOut(0.5f)}, {"elasticInOut", elasticInOut(0.5f, 0.45f)},
    };
    for (auto [name, v] : mids) EXPECT_NEAR(v, 0.5f, 1e-5f) << name;
}

TEST(Easing, OutCurvesMirrorTheirInCurves) {
    using namespace easing;
    // Each out curve is its in curve turned by half a turn. At t = 0.3, for example, out(0.3) must
    // equal 1 - in(0.7).
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
        EXPECT_NEAR(out(t, 2.5f), 1 - in(1 - t, 2.5f), 1e-5f) << t;
        EXPECT_NEAR(sineOut(t), 1 - sineIn(1 - t), 1e-5f) << t;
        EXPECT_NEAR(exponentialOut(t), 1 - exponentialIn(1 - t), 1e-5f) << t;
        EXPECT_NEAR(backOut(t), 1 - backIn(1 - t), 1e-5f) << t;
        EXPECT_NEAR(elasticOut(t, 0.3f), 1 - elasticIn(1 - t, 0.3f), 1e-5f) << t;
        EXPECT_NEAR(bounceOut(t), 1 - bounceIn(1 - t), 1e-5f) << t;
    }
}

TEST(Easing, BackAndElasticLeaveTheUnitRangeBounceDoesNot) {
    using namespace easing;
    EXPECT_LT(backIn(0.3f), 0);
    EXPECT_GT(backOut(0.7f), 1);
    float highest = 0;
    // The peak lies at no round value of t, so the curve is sampled at 101 points and the highest
    // value is kept.
    for (int i = 0; i <= 100; ++i) highest = std::max(highest, elasticOut(i / 100.0f, 0.3f));
    EXPECT_GT(highest, 1.05f);
    for (int i = 0; i <= 100; ++i) {
        float v = bounceOut(i / 100.0f);
        EXPECT_GE(v, 0);
        // The small margin allows for float rounding near the top of a bounce.
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
    // A quarter cosine wave: 1 - cos(45 degrees) is about 0.2929.
    EXPECT_NEAR(sineIn(0.5f), 1 - std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(in(0.5f, 3), 0.125f, 1e-6f);
}

class EaseActionTest : public ActionTest {};

// Each easing action, on a 1 s move of 100: the end point is exact and the middle follows its curve.
TEST_F(EaseActionTest, EasedMovesFollowTheirCurveAndEndExactly) {
    using Factory = std::function<ActionEase*(ActionInterval*)>;
    // Each row holds a name, a factory for the action and the curve it should follow, with
    // matching parameters. EaseElasticIn is created without a period and compared with 0.3, which
    // pins that default.
    const std::vector<std::tuple<const char*, Factory, std::function<float(float)>>> table = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, [](float t) { return easing::in(t, 2); }},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }, [](float t) { return easing::out(t, 2); }},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, [](float t) { return easing::inOut(t, 3); }},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, easing::sineIn},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, easing::sineOut},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, easing::sineInOut},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, easing::exponentialIn},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, easing::exponentialOut},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, easing::exponentialInOut},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, easing::backIn},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, easing::backOut},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, easing::backInOut},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, [](float t) { return easing::elasticIn(t, 0.3f); }},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); }, [](float t) { return easing::elasticOut(t, 0.4f); }},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); }, [](float t) { return easing::elasticInOut(t, 0.45f); }},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, easing::bounceIn},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, easing::bounceOut},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, easing::bounceInOut},
    };
    for (const auto& [name, make, curve] : table) {
        SCOPED_TRACE(name);
        Node* n = addNode();
        n->setPosition(0, 0);
        ActionEase* e = make(MoveBy::create(1, {100, 0}));
        ASSERT_NE(e, nullptr);
        // The clone runs and the original stays unstarted for the reverse below, so this also
        // checks that clone() carries the inner move and the easing parameter.
        n->runAction(e->clone());
        frames(18);  // 0.3 s
        EXPECT_NEAR(n->getPositionX(), 100 * curve(0.3f), 0.05f);
        // With the 18 frames before, this makes 78, well past the 60 that the 1 s move needs.
        frames(60);
        EXPECT_EQ(n->getPositionX(), 100);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

        // The reverse retraces the motion: its position at t is the forward position at 1 - t.
        ActionEase* r = e->reverse();
        ASSERT_NE(r, nullptr);
        // Driven by hand, so update() receives progress directly and no frame timing enters. The
        // node stands at x = 100 here, which is where the reversed move has to begin.
        r->startWithTarget(n);
        r->update(0.3f);
        // With EaseIn at rate 2, for example, this expects 100 * 0.7 * 0.7 = 49.
        EXPECT_NEAR(n->getPositionX(), 100 * curve(0.7f), 1e-3f);
        r->update(1);
        EXPECT_NEAR(n->getPositionX(), 0, 1e-4f);
    }
}

// A move along one axis only, built on MoveBy the way a game helper would be.
template <bool AlongX>
class AxisMove : public MoveBy {
public:
    static AxisMove* create(float duration, float delta) {
        auto* a = new AxisMove();
        // The delta goes into both components, so update() and clone() can read it whichever axis
        // is chosen.
        a->initWithDuration(duration, Vec2(delta, delta));
        a->autorelease();
        return a;
    }
    // Writes a single coordinate, so an X move and a Y move can run on one node together. MoveBy's
    // own update sets the whole position, and two of them with different easings would disturb
    // each other's axis.
    void update(float t) override {
        if (AlongX) {
            target_->setPositionX(getStartPosition().x + getDelta().x * t);
        } else {
            target_->setPositionY(getStartPosition().y + getDelta().y * t);
        }
    }
    // Reading x is right for the Y variant too, because create() stores the same delta in both
    // components.
    AxisMove* clone() const override { return create(duration_, positionDelta_.x); }
};

TEST_F(EaseActionTest, SingleAxisMovesAndASpinRunTogetherEachEasedItsOwnWay) {
    Node* n = addNode();
    n->setPosition(100, 300);
    n->runAction(EaseSineOut::create(AxisMove<true>::create(0.3f, 80)));
    n->runAction(EaseSineIn::create(AxisMove<false>::create(0.3f, -600)));
    n->runAction(EaseSineIn::create(RotateBy::create(0.3f, -3600)));
    // Half of the 0.3 s duration, so each curve is evaluated at 0.5.
    frames(9);  // 0.15 s
    EXPECT_NEAR(n->getPositionX(), 100 + 80 * easing::sineOut(0.5f), 0.01f);
    EXPECT_NEAR(n->getPositionY(), 300 - 600 * easing::sineIn(0.5f), 0.01f);
    // 19 frames in total, one more than the 18 that 0.3 s takes, so that rounding in the summed
    // time cannot leave the actions unfinished.
    frames(10);
    EXPECT_EQ(n->getPosition(), Vec2(180, -300));
    EXPECT_EQ(n->getRotation(), -3600);
}

TEST_F(EaseActionTest, OvershootingEasingsCarryContainersPastTheirEndAndBack) {
    struct Row {
        const char* name;
        // A factory rather than a ready action, because each row is used twice and each easing
        // needs a container of its own.
        std::function<ActionInterval*()> make;  // each moves x from 10 to 110 over 1 s
    };
    const std::vector<Row> rows = {
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.5f, {50, 0}), MoveBy::create(0.5f, {50, 0})); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.2f, 10)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, {25, 0}), 4); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Node* n = addNode();
        // Progress above 1 has to be handed on to the last child. At 1.1 the sequence's second
        // move would be at 1.2 of its own length: 10 + 50 + 60 = 120. A container that clamped
        // progress would stop at 110.
        n->runAction(EaseElasticOut::create(r.make()));
        float highest = 0;
        for (int f = 0; f < 70; ++f) {
            frames(1);
            highest = std::max(highest, n->getPositionX());
        }
        EXPECT_GT(highest, 115) << "the overshoot reaches the node";
        EXPECT_EQ(n->getPositionX(), 110);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

        Node* m = addNode();
        // The opposite case: progress starts below 0, so the first child must be driven backwards
        // from its start at x = 10.
        m->runAction(EaseBackIn::create(r.make()));
        float lowest = 100;
        for (int f = 0; f < 70; ++f) {
            frames(1);
            lowest = std::min(lowest, m->getPositionX());
        }
        EXPECT_LT(lowest, 5) << "backing up before the start reaches the node";
        EXPECT_EQ(m->getPositionX(), 110);
    }
}

TEST_F(EaseActionTest, ABouncingSequenceRunsItsCallsOnceAndEndsExactly) {
    Node* n = addNode();
    int calls = 0;
    // Bounce progress climbs close to 1 and falls back several times before it settles, so the
    // second move is driven backwards and forwards again. The calls must not fire again on the
    // way, hence 2 in total.
    n->runAction(EaseBounceOut::create(Sequence::create(MoveBy::create(0.5f, {50, 0}), CallFunc::create([&] { ++calls; }),
                                                        MoveBy::create(0.5f, {50, 0}), CallFunc::create([&] { ++calls; }))));
    frames(70);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(n->getPositionX(), 110);
}

}  // namespace
}  // namespace actiontest

// How long running actions still need: what a clock that lets every running action end at its
// next step advances by.
#include <cmath>

#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

class TimeLeft : public ActionTest {};

TEST_F(TimeLeft, EachKindOfActionAfterAQuarterSecond) {
    struct Case {
        const char* what;
        Action* action;
        float left;  // after 0.25 s; infinity for one that never ends
    } cases[] = {
        {"move", MoveBy::create(1, {10, 0}), 0.75f},
        {"sequence", Sequence::create(DelayTime::create(0.5f), ScaleTo::create(1, 2)), 1.25f},
        {"repeat", Repeat::create(RotateBy::create(0.2f, 10), 3), 0.35f},
        {"spawn", Spawn::create(MoveBy::create(0.5f, {1, 1}), FadeTo::create(2, 10)), 1.75f},
        {"speed", Speed::create(DelayTime::create(2), 2), 0.75f},
        {"forever", RepeatForever::create(RotateBy::create(1, 90)), INFINITY},
    };
    std::vector<Action*> running;
    for (const Case& c : cases) {
        Node* n = addNode();
        n->runAction(c.action);
        running.push_back(c.action);
    }
    frames(15);  // 0.25 s
    for (size_t i = 0; i < running.size(); ++i) {
        const Case& c = cases[i];
        if (std::isinf(c.left)) {
            EXPECT_TRUE(std::isinf(c.action->timeLeft())) << c.what;
        } else {
            EXPECT_NEAR(c.action->timeLeft(), c.left, 1e-3f) << c.what;
        }
    }
    // The longest finite one is the spawn's 2 s fade; the endless rotation does not count.
    EXPECT_NEAR(manager()->longestTimeLeft(), 1.75f, 1e-3f);
}

TEST_F(TimeLeft, StepsOfTheLongestTimeLeftEndEveryActionAtTheNextStep) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(MoveTo::create(0.12f, {100, 0}));
    b->runAction(Sequence::create(DelayTime::create(1.8f), MoveTo::create(0.3f, {0, 50})));
    b->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    const float step = manager()->longestTimeLeft();
    EXPECT_NEAR(step, 2.1f, 1e-3f);
    frames(1, step);
    EXPECT_EQ(a->getPosition(), Vec2(100, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 50));
    EXPECT_EQ(manager()->longestTimeLeft(), 0.0f);  // only the endless rotation is left
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(b), 1u);
}

TEST_F(TimeLeft, ALongWaitDoesNotSetAStepBelowItsLimitUntilItIsNearItsEnd) {
    Node* a = addNode();
    a->runAction(DelayTime::create(5));  // an idle wait
    Node* b = addNode();
    b->runAction(MoveBy::create(0.5f, {1, 0}));
    EXPECT_NEAR(manager()->longestTimeLeft(2), 0.5f, 1e-5f);
    frames(1, 0.5f);
    EXPECT_EQ(manager()->longestTimeLeft(2), 0.0f);  // only the wait, 4.5 s from its end
    frames(151);                                      // 2.52 s at 1/60
    EXPECT_NEAR(manager()->longestTimeLeft(2), 2.0f - kFrame, 1e-3f);
}

TEST_F(TimeLeft, APausedTargetDoesNotHoldTheClock) {
    Node* a = addNode();
    a->runAction(DelayTime::create(5));
    Node* b = addNode();
    b->runAction(DelayTime::create(0.5f));
    manager()->pauseTarget(a);
    EXPECT_NEAR(manager()->longestTimeLeft(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace actiontest

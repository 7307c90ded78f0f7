/*
 * Checks actions that repeat, run forever, change speed or run side by side. Most tests give the
 * node one long frame or a known number of short ones, then compare a log of probe events, a call
 * counter or the node's position. The recurring rule is that time left over when a pass or child
 * ends is carried on, not dropped, and that boundaries falling inside a frame are still honoured.
 * Nodes from addNode() start at (10, 20), which the expected positions include.
 */
#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

using Log = std::vector<std::string>;

class RepeatTest : public ActionTest {};

TEST_F(RepeatTest, AnInstantRepeatedThreeTimesRunsExactlyThreeTimes) {
    Node* n = addNode();
    int calls = 0;
    // The call has no duration, so the three runs fit into the first frame.
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    frames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // Further frames would expose a fourth run.
    frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(RepeatTest, InsideASequenceTheInstantRepeatRunsThreeTimesPerPass) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), Repeat::create(CallFunc::create([&] { ++calls; }), 3)), 2));
    // One pass lasts 0.1 s, so this frame completes the first pass and goes 0.05 s into the
    // second. The next one reaches 0.25 s, past the end at 0.2 s.
    frames(1, 0.15f);
    EXPECT_EQ(calls, 3);
    frames(1, 0.1f);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, EachRepetitionIsRestartedAtItsExactBoundary) {
    Node* n = addNode();
    n->runAction(Repeat::create(Probe::create(&log, "P", 0.1f), 3));
    // 0.25 s holds two passes of 0.1 s and half of a third, so the probe is restarted twice within
    // one frame.
    frames(1, 0.25f);
    EXPECT_EQ(log, (Log{"start P", "P 1", "stop P", "start P", "P 1", "stop P", "start P", "P 0.5"}));
    log.clear();
    // Far more time than is left: the last pass ends once, and the surplus must not start a
    // fourth.
    frames(1, 1.0f);
    EXPECT_EQ(log, (Log{"P 1", "stop P"}));
}

TEST_F(RepeatTest, ARelativeMoveAddsUpOverTheRepetitions) {
    Node* n = addNode();
    n->runAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 3));
    frames(1, 0.25f);
    // Start 10, two full moves of 10 and half of another: 10 + 20 + 5 = 35.
    EXPECT_NEAR(n->getPositionX(), 35, 1e-4f);
    frames(1, 0.05f);
    EXPECT_EQ(n->getPositionX(), 40);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatTest, ReverseRepeatsTheReversedActionAndZeroTimesIsRefused) {
    Node* n = addNode();
    Repeat* r = Repeat::create(MoveBy::create(0.1f, {10, 5}), 4);
    n->runAction(Sequence::create(r, r->reverse()));
    // Four passes out and four back take 0.8 s, or 48 frames, which leaves 12 spare.
    frames(60);
    EXPECT_TRUE(n->getPosition().fuzzyEquals({10, 20}, 1e-4f));
    EXPECT_EQ(Repeat::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    // An endless action has no end at which a next pass could begin.
    EXPECT_EQ(Repeat::create(RepeatForever::create(DelayTime::create(1)), 2), nullptr);
}

class RepeatForeverTest : public ActionTest {};

TEST_F(RepeatForeverTest, LeftOverTimeFlowsIntoTheNextPass) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(Sequence::create(Probe::create(&log, "A", 0.1f), Probe::create(&log, "B", 0.1f))));
    // A pass takes 0.2 s, so two end at 0.4 s and the remaining 0.05 s is half of A.
    frames(1, 0.45f);
    EXPECT_EQ(log, (Log{"start A", "A 1", "stop A", "start B", "B 1", "stop B",    // pass 1
                        "start A", "A 1", "stop A", "start B", "B 1", "stop B",    // pass 2
                        "start A", "A 0.5"}))
        << ::testing::PrintToString(log);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatForeverTest, ARotationKeepsTurningWithoutDrift) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    frames(600);  // 10 s: 20 passes
    // One frame turns the node by 3 degrees, so losing even a single frame at the pass boundaries
    // would exceed the tolerance.
    EXPECT_NEAR(n->getRotation(), 1800, 0.5f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatForeverTest, AZeroLengthActionRunsOncePerFrame) {
    Node* n = addNode();
    int calls = 0;
    // A zero-length pass uses up no time, so carrying leftover time on would loop without end; one
    // pass per frame is the rule.
    n->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    frames(5);
    EXPECT_EQ(calls, 5);
    n->stopAllActions();
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatForeverTest, ABreathingScaleCycleReturnsToTheStartScale) {
    // Four scale steps of 0.75 s, repeated: after whole cycles the node is back where it was.
    Node* n = addNode();
    // The steps are absolute, so y starts at 1 but stands at 1.05, the last step's value, after
    // each cycle.
    n->setScale(2, 1);
    n->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.75f, 2.05f, 1.025f), ScaleTo::create(0.75f, 2.1f, 1),
                                                        ScaleTo::create(0.75f, 2.05f, 1.025f), ScaleTo::create(0.75f, 2, 1.05f))));
    frames(45);
    EXPECT_NEAR(n->getScaleX(), 2.05f, 1e-3f);
    EXPECT_NEAR(n->getScaleY(), 1.025f, 1e-3f);
    frames(135);  // 3 s: one whole cycle
    EXPECT_NEAR(n->getScaleX(), 2, 1e-3f);
    EXPECT_NEAR(n->getScaleY(), 1.05f, 1e-3f);
}

TEST_F(RepeatForeverTest, SpeedScalesTheTimeOfTheInnerAction) {
    Node* n = addNode();
    Speed* s = Speed::create(RepeatForever::create(MoveBy::create(1, {60, 0})), 2);
    n->runAction(s);
    frames(30);
    // 30 frames are 0.5 s, doubled to 1 s for the move: 10 + 60 = 70.
    EXPECT_NEAR(n->getPositionX(), 70, 1e-3f);
    s->setSpeed(0);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 70, 1e-3f);
    s->setSpeed(-1);  // refused: the speed stays 0
    EXPECT_EQ(s->getSpeed(), 0);

    Node* m = addNode();
    m->runAction(Speed::create(MoveBy::create(1, {10, 0}), 4));
    // At speed 4 the 1 s move takes 0.25 s, or 15 frames, plus one spare.
    frames(16);
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(m->getPositionX(), 20);
}

class SpawnTest : public ActionTest {};

TEST_F(SpawnTest, LastsAsLongAsItsLongestChildAndEndsEachChildOnTime) {
    Node* n = addNode();
    int calls = 0;
    Spawn* s = Spawn::create(Probe::create(&log, "short", 0.1f), Probe::create(&log, "long", 0.4f),
                             CallFunc::create([&] { ++calls; }));
    EXPECT_FLOAT_EQ(s->getDuration(), 0.4f);
    n->runAction(s);
    frames(1, 0.2f);
    EXPECT_EQ(calls, 1);
    // Both probes start before either is updated, and the short one is stopped at its own end, not
    // at the end of the spawn.
    EXPECT_EQ(log, (Log{"start short", "start long", "short 1", "stop short", "long 0.5"}));
    log.clear();
    frames(1, 0.3f);
    EXPECT_EQ(log, (Log{"long 1", "stop long"}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(SpawnTest, ReverseEndsAllChildrenTogether) {
    Node* n = addNode();
    Spawn* s = Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90));
    Spawn* r = s->reverse();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->getDuration(), 1);
    // Puts the node where the forward spawn would have left it, so the reverse should end at (10,
    // 20) without rotation.
    n->setPosition(110, 20);
    n->setRotation(90);
    n->runAction(r);
    frames(15);  // the reversed rotation waits for the last half second
    EXPECT_NEAR(n->getRotation(), 90, 1e-4f);
    // A quarter of the way back: 110 - 25 = 85.
    EXPECT_NEAR(n->getPositionX(), 85, 1e-3f);
    frames(50);
    EXPECT_TRUE(n->getPosition().fuzzyEquals({10, 20}, 1e-4f));
    EXPECT_NEAR(n->getRotation(), 0, 1e-4f);
}

TEST_F(SpawnTest, AScrollMoveThenCallRunsBesideAScale) {
    // Animated scrolling: move then report, while a scale runs beside.
    Node* container = addNode();
    int stopped = 0;
    container->runAction(Spawn::create(Sequence::create(MoveTo::create(0.3f, {-200, 0}), CallFunc::create([&] { ++stopped; })),
                                       ScaleTo::create(0.3f, 0.5f)));
    // 0.15 s is half of the move, so the call behind it must not have run yet.
    frames(9);
    EXPECT_EQ(stopped, 0);
    frames(10);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(container->getPosition(), Vec2(-200, 0));
    EXPECT_EQ(container->getScale(), 0.5f);
}

}  // namespace
}  // namespace actiontest

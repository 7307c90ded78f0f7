// Targets that go away while their actions run, and actions removed or added mid-step.
#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

// These tests take Ref::liveCount() before creating anything and expect the same number at the
// end, so a leaked node or action shows as a difference.
class ActionLifetime : public ActionTest {};

// The 100 frames after the removal cover about 1.67 s, longer than the 1 s move, so a sequence
// that was still running would reach the failing callback.
TEST_F(ActionLifetime, ATargetRemovedWithCleanupWhileMovingStopsAndIsFreed) {
    int64_t live = Ref::liveCount();
    Node* n = addNode();
    n->runAction(Sequence::create(MoveBy::create(1, {100, 0}), CallFunc::create([] { FAIL() << "ran after removal"; })));
    n->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    frames(10);
    n->removeFromParent();  // with cleanup: its actions stop
    EXPECT_EQ(manager()->targetCount(), 0u);
    frames(100);
    director_->mainLoop(kFrame);
    EXPECT_EQ(Ref::liveCount(), live);
}

// After 15 frames, 0.25 s of the 0.5 s move, the node is at 15 of 30. The action ends at about
// frame 30, and the manager's reference goes with it, so n must not be used after the second batch
// of frames.
TEST_F(ActionLifetime, AReleasedTargetLivesUntilItsActionEnds) {
    int64_t live = Ref::liveCount();
    Node* n = new Node();  // not on stage and owned by nobody else
    n->setPosition(0, 0);
    manager()->addAction(MoveBy::create(0.5f, {30, 0}), n, false);
    n->release();  // the manager keeps it
    EXPECT_EQ(Ref::liveCount(), live + 2);  // the node and the action
    frames(15);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3f);  // still alive and moving
    frames(20);
    EXPECT_EQ(manager()->targetCount(), 0u);
    director_->mainLoop(kFrame);
    EXPECT_EQ(Ref::liveCount(), live);
}

// The runner's sequence holds the only lasting reference to the other node once the test has
// released it. Five frames (0.083 s) are still inside the 0.1 s delay; nine frames (0.15 s) are
// halfway through the move.
TEST_F(ActionLifetime, AnotherNodeMovedByATargetedActionIsKeptUntilTheActionEnds) {
    int64_t live = Ref::liveCount();
    Node* runner = addNode();
    Node* other = new Node();
    other->setPosition(0, 0);
    runner->runAction(Sequence::create(DelayTime::create(0.1f), TargetedAction::create(other, MoveTo::create(0.1f, {50, 50}))));
    other->release();
    frames(5);
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    frames(4);  // 0.15 s: halfway
    EXPECT_TRUE(other->getPosition().fuzzyEquals({25, 25}, 1.0f));
    frames(10);
    EXPECT_EQ(other->getPosition(), Vec2(50, 50));
    runner->removeFromParent();
    director_->mainLoop(kFrame);
    EXPECT_EQ(Ref::liveCount(), live);
}

// Two blinks in 1 s make a cycle of 0.5 s whose first half is hidden, so 0.1 s is a moment when
// stopping has to restore visibility. In the second part the untagged move must survive the stop
// by tag.
TEST_F(ActionLifetime, RemovingARunningActionStopsIt) {
    Node* n = addNode();
    Action* blink = n->runAction(Blink::create(1, 2));
    frames(6);  // 0.1 s: hidden
    EXPECT_FALSE(n->isVisible());
    n->stopAction(blink);
    EXPECT_TRUE(n->isVisible()) << "a stopped blink shows the node again";

    Action* tagged = Blink::create(1, 2);
    tagged->setTag(7);
    n->runAction(tagged);
    n->runAction(MoveBy::create(1, {10, 0}));
    frames(6);
    n->stopActionByTag(7);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionLifetime, StoppingByListedTagsStopsEachTagAndNothingElse) {
    Node* n = addNode();
    auto tagged = [](Action* a, int tag) {
        a->setTag(tag);
        return a;
    };
    n->runAction(tagged(Blink::create(1, 2), 1));
    n->runAction(tagged(MoveBy::create(1, {10, 0}), 2));
    n->runAction(tagged(MoveBy::create(1, {0, 10}), 2));
    n->runAction(tagged(RotateBy::create(1, 90), 3));
    n->runAction(ScaleTo::create(1, 2));
    frames(6);  // the blink has hidden the node
    n->stopAllActionsByTags({2, 9, 1});
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u) << "the rotation and the untagged scale run on";
    EXPECT_TRUE(n->isVisible()) << "the stopped blink was stopped, not dropped";
    // The last actions going with the first tag listed leave nothing for the later ones.
    n->stopAllActionsByTags({3, 0});
    n->stopAllActionsByTags({42});
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    n->stopAllActionsByTags({1, 2, 3});
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager()->targetCount(), 0u);
}

TEST_F(ActionLifetime, ActionsRunFromInsideAStepStartOnTheNextFrame) {
    Node* n = addNode();
    n->setPosition(0, 0);
    n->runAction(CallFuncN::create([](Node* self) { self->runAction(MoveBy::create(0.5f, {30, 0})); }));
    frames(1);
    EXPECT_EQ(n->getPositionX(), 0) << "the new move has not stepped yet";
    frames(1);
    EXPECT_NEAR(n->getPositionX(), 1, 1e-4f);
}

// The repeating actions never end by themselves, so only the scene's departure can release them
// and their 20 nodes.
TEST_F(ActionLifetime, AScreenWithRunningActionsIsFreedWhenReplaced) {
    int64_t live = Ref::liveCount();
    {
        // The inner pool drops the creation references at the end of the block, leaving the
        // director as the owner of the new scene.
        AutoreleasePool::Scope pool;
        Scene* next = Scene::create();
        for (int i = 0; i < 20; ++i) {
            Node* n = Node::create();
            next->addChild(n);
            n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.2f, {5, 0}), ScaleTo::create(0.2f, 2),
                                                                CallFuncN::create([](Node*) {}))));
        }
        director_->replaceScene(next);
    }
    director_->mainLoop(kFrame);
    director_->mainLoop(kFrame);
    Scene* empty = Scene::create();
    director_->replaceScene(empty);
    director_->mainLoop(kFrame);
    director_->mainLoop(kFrame);
    EXPECT_EQ(manager()->targetCount(), 0u);
    // The fixture's scene went with the first replace; the empty scene takes its place.
    EXPECT_EQ(Ref::liveCount(), live);
}

// Targets leave the table one by one and in bulk, inside and outside the step loop; the ones
// that stay keep stepping in the order their first action arrived, and a target that comes
// back goes to the end.
TEST_F(ActionLifetime, TargetsRemovedInAnyPatternLeaveTheRestSteppingInArrivalOrder) {
    int64_t live = Ref::liveCount();
    constexpr int kTargets = 200;  // enough for freed places to be swept more than once
    std::vector<Node*> nodes;
    for (int i = 0; i < kTargets; ++i) {
        Node* n = addNode();
        n->runAction(Probe::create(&log, std::to_string(i), 10));
        nodes.push_back(n);
    }
    frames(1);
    // Outside a step: every third target stops; its node is released at once.
    for (int i = 0; i < kTargets; i += 3) {
        Node* n = nodes[static_cast<size_t>(i)];
        n->retain();
        int before = n->referenceCount();
        n->stopAllActions();
        EXPECT_EQ(n->referenceCount(), before - 1) << "target " << i << " is still held";
        n->release();
    }
    // Inside a step: the action of target 1 stops every other even target.
    nodes[1]->runAction(CallFunc::create([&] {
        for (int i = 2; i < kTargets; i += 6) nodes[static_cast<size_t>(i)]->stopAllActions();
    }));
    frames(1);
    // Target 0 comes back, after everybody else.
    log.clear();
    nodes[0]->runAction(Probe::create(&log, "0 again", 10));
    frames(1);
    std::vector<std::string> expected{"start 0 again"};
    for (int i = 0; i < kTargets; ++i) {
        if (i % 3 != 0 && i % 6 != 2) expected.push_back(std::to_string(i) + " 0.005");
    }
    expected.push_back("0 again 0.00167");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(manager()->targetCount(), expected.size() - 1);
    manager()->removeAllActions();
    EXPECT_EQ(manager()->targetCount(), 0u);
    for (Node* n : nodes) n->removeFromParent();
    director_->mainLoop(kFrame);
    EXPECT_EQ(Ref::liveCount(), live);
}

// A node may be driven by its own manager and by another at once (the manager keeps its
// record on the node only for one of them); each sees only its own actions, and a target that
// comes back after its actions ended starts afresh.
TEST_F(ActionLifetime, TwoManagersDriveOneNodeApartAndTargetsComeBack) {
    int64_t live = Ref::liveCount();
    {
        RefPtr<ActionManager> second(new ActionManager());
        second->release();
        Node* n = addNode();
        n->runAction(Probe::create(&log, "own", 1));
        second->addAction(Probe::create(&log, "other", 1), n, false);
        EXPECT_EQ(manager()->numberOfRunningActionsInTarget(n), 1u);
        EXPECT_EQ(second->numberOfRunningActionsInTarget(n), 1u);
        second->update(0.5f);
        EXPECT_EQ(log.back(), "other 0.5");
        manager()->removeAllActionsFromTarget(n);
        EXPECT_EQ(manager()->targetCount(), 0u);
        EXPECT_EQ(second->numberOfRunningActionsInTarget(n), 1u) << "the other manager's action stays";
        second->update(0.5f);
        EXPECT_EQ(log.back(), "stop other");
        EXPECT_EQ(second->targetCount(), 0u);

        // Back on its own manager after everything ended: only the new action runs.
        log.clear();
        n->runAction(Probe::create(&log, "again", 1));
        EXPECT_EQ(manager()->numberOfRunningActionsInTarget(n), 1u);
        frames(1, 0.25f);
        EXPECT_EQ(log, (std::vector<std::string>{"start again", "again 0.25"}));
        n->stopAllActions();
        n->removeFromParent();
    }
    director_->mainLoop(kFrame);
    EXPECT_EQ(Ref::liveCount(), live);
}

}  // namespace
}  // namespace actiontest

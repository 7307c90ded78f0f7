/*
 * Checks that a sequence runs its children one after another, with exact boundaries however long a
 * frame is. Probes write start, progress and stop entries to a shared log, which the tests compare
 * with the expected order; others look at the node's state or at the count of live objects. Lists
 * that cannot form a sequence must give null. The last test builds random sequences and replays
 * the log against the list they were made from.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

using Log = std::vector<std::string>;

class SequenceTest : public ActionTest {};

TEST_F(SequenceTest, AFrameSpanningChildrenEndsEachBeforeTheNextStarts) {
    Node* n = addNode();
    n->runAction(Sequence::create(Probe::create(&log, "A", 0.1f), Probe::create(&log, "B", 0.1f),
                                  Probe::create(&log, "C", 0.1f)));
    // 0.1 s each for A and B, and the remaining 0.05 s is half of C.
    frames(1, 0.25f);
    EXPECT_EQ(log, (Log{"start A", "A 1", "stop A", "start B", "B 1", "stop B", "start C", "C 0.5"}));
    log.clear();
    frames(1, 0.1f);
    EXPECT_EQ(log, (Log{"C 1", "stop C"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, TheNextChildStartsFromWhereThePreviousLeftTheNode) {
    Node* n = addNode();
    // The closing nullptr is accepted as an end marker and adds no child.
    n->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10}), nullptr));
    frames(1, 0.15f);
    // From (10, 20), the first move is complete and the second is half done: x = 10 + 10, y = 20 +
    // 5. The second move must take its start position when it begins, not when the sequence is
    // built.
    EXPECT_TRUE(n->getPosition().fuzzyEquals({20, 25}, 1e-4f));
    frames(1, 0.05f);
    EXPECT_EQ(n->getPosition(), Vec2(20, 30));
}

TEST_F(SequenceTest, ZeroDurationChildrenRunOnceEachInOrder) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Sequence::create(CallFunc::create([&] { log.push_back("call 1"); ++calls; }),
                                  Probe::create(&log, "Z", 0), Show::create(),
                                  CallFunc::create([&] { log.push_back("call 2"); ++calls; })));
    EXPECT_TRUE(log.empty()) << "nothing runs before the first frame";
    frames(1);
    // A probe of zero length still gets its one update, with progress 1. Show writes no entry, so
    // the log passes straight on to "call 2".
    EXPECT_EQ(log, (Log{"call 1", "start Z", "Z 1", "stop Z", "call 2"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    frames(5);
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, AnInstantBetweenDelaysRunsOnceAtItsTime) {
    Node* n = addNode();
    int calls = 0, frameOfCall = -1;
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), DelayTime::create(0.5f)));
    for (int f = 1; f <= 70; ++f) {
        frames(1);
        if (calls == 1 && frameOfCall < 0) frameOfCall = f;
    }
    EXPECT_EQ(calls, 1);
    // 0.5 s is 30 frames, but the summed float frame times may fall just short of it, so frame 31
    // is accepted too.
    EXPECT_GE(frameOfCall, 30);
    EXPECT_LE(frameOfCall, 31);
}

TEST_F(SequenceTest, NestedContainersKeepExactBoundariesInOneLongFrame) {
    Node* n = addNode();
    n->runAction(Sequence::create(Spawn::create(Probe::create(&log, "S1", 0.1f), Probe::create(&log, "S2", 0.2f)),
                                  Repeat::create(Sequence::create(Probe::create(&log, "R", 0.1f)), 2),
                                  Probe::create(&log, "E", 0.1f)));
    // The spawn takes 0.2 s and the two repeats 0.2 s, which leaves 0.05 s, half of E.
    frames(1, 0.45f);
    // The spawn starts both children; the frame passes its end, so each gets its last update.
    EXPECT_EQ(log, (Log{"start S1", "start S2", "S1 1", "stop S1", "S2 1", "stop S2", "start R", "R 1", "stop R", "start R", "R 1", "stop R", "start E", "E 0.5"}))
        << ::testing::PrintToString(log);
}

TEST_F(SequenceTest, ReverseRunsTheReversedChildrenBackwards) {
    Node* n = addNode();
    Sequence* s = Sequence::create(MoveBy::create(0.2f, {30, 0}), RotateBy::create(0.2f, 45), ScaleBy::create(0.2f, 2));
    n->runAction(Sequence::create(s, s->reverse()));
    frames(45);  // 0.15 s into the reverse: the scale comes back first
    // The forward part lasts 0.6 s, and 45 frames are 0.75 s. The scale on its way from 2 back to
    // 1 is therefore three quarters done: 2 - 0.75 = 1.25, while rotation and position are still
    // at their forward ends.
    EXPECT_NEAR(n->getScale(), 1.25f, 1e-3f);
    EXPECT_NEAR(n->getRotation(), 45, 1e-4f);
    EXPECT_NEAR(n->getPositionX(), 40, 1e-4f);
    frames(100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(n->getPosition().fuzzyEquals({10, 20}, 1e-4f));
    EXPECT_NEAR(n->getRotation(), 0, 1e-4f);
    EXPECT_NEAR(n->getScale(), 1, 1e-5f);
}

TEST_F(SequenceTest, ChildrenWithoutReverseMakeTheReverseNull) {
    // MoveTo knows only its destination, so it cannot be reversed, and one such child is enough to
    // make the whole reverse null.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse(), nullptr);
}

TEST_F(SequenceTest, BadListsAreRefused) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    FiniteTimeAction* failed = MoveBy::create(-1, {1, 1});  // null
    // A null action pointer in last place is refused, whereas the literal nullptr further down is
    // accepted there. The two differ in type, so a child that failed to be created is not mistaken
    // for the end marker.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), failed), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1), nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1), RepeatForever::create(DelayTime::create(1))), nullptr);
    Sequence* ok = Sequence::create(DelayTime::create(1), DelayTime::create(2), nullptr);
    ASSERT_NE(ok, nullptr);
    // Two children, not three: the end marker is not counted.
    EXPECT_EQ(ok->size(), 2u);
    EXPECT_FLOAT_EQ(ok->getDuration(), 3);
}

TEST_F(SequenceTest, ACallThatRemovesItsOwnNodeEndsTheSequenceAndFreesEverything) {
    // Taken before anything is created, so that equality at the end means the node, the sequence
    // and its children are gone.
    int64_t live = Ref::liveCount();
    int after = 0;
    {
        // Drops the creation references at the end of the block. After that the scene and the
        // running action keep the objects alive, and a leak would show in the count.
        AutoreleasePool::Scope pool;
        Node* n = addNode();
        // The callback removes the node whose action is being stepped at that moment, so the
        // sequence has to survive its own removal until the step returns.
        n->runAction(Sequence::create(FadeOut::create(0.1f), CallFuncN::create([](Node* self) { self->removeFromParent(); }),
                                      CallFunc::create([&] { ++after; }), MoveBy::create(1, {100, 0})));
    }
    frames(10);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0) << "the removal stopped the sequence: nothing after it runs";
    // The manager must also forget the node, or its entry would keep counting as a target.
    EXPECT_EQ(manager()->targetCount(), 0u);
    frames(1);
    EXPECT_EQ(Ref::liveCount(), live);
}

TEST_F(SequenceTest, RemoveSelfAtTheEndOfASequenceFreesTheNode) {
    int64_t live = Ref::liveCount();
    {
        AutoreleasePool::Scope pool;
        // The node is held by the scene alone once the pool closes, so removing it must free it
        // together with its actions.
        addNode()->runAction(Sequence::create(MoveBy::create(0.05f, {5, 0}), RemoveSelf::create()));
    }
    frames(5);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(Ref::liveCount(), live);
}

// Random flat sequences of probes and instant calls (zero durations included), repeated 1 to
// 3 times and stepped with random frame times: every pass must run every child once, in
// order, each probe from its start through non-decreasing progress to update(1) and stop.
TEST_F(SequenceTest, RandomSequencesRunEveryChildOncePerPassInOrder) {
    // BERRYWICK_TEST_SEED replays a printed seed.
    const char* fixed = std::getenv("BERRYWICK_TEST_SEED");
    // Without the variable the clock supplies a new seed on each run; the printout below makes a
    // failing run repeatable.
    const unsigned seed = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10))
                                : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    printf("RandomSequencesRunEveryChildOncePerPassInOrder seed %u\n", seed);
    std::mt19937 rng(seed);
    // Zero is listed twice, so a third of the probes on average have no length, the case where
    // boundaries coincide.
    const float durations[] = {0, 0, 0.01f, 0.05f, 0.1f, 0.37f};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        log.clear();
        Node* n = addNode();
        int children = 1 + static_cast<int>(rng() % 8);
        unsigned times = 1 + rng() % 3;
        std::vector<std::string> names;
        std::vector<FiniteTimeAction*> list;
        for (int c = 0; c < children; ++c) {
            std::string name = std::string(1, static_cast<char>('a' + c));
            names.push_back(name);
            if (rng() % 3 == 0) {
                // The name is captured by value because the loop variable is gone by the time the
                // call runs.
                list.push_back(CallFunc::create([this, name] { log.push_back("call " + name); }));
            } else {
                list.push_back(Probe::create(&log, name, durations[rng() % 6]));
            }
        }
        n->runAction(Repeat::create(Sequence::create(list), times));
        // The frame limit keeps a sequence that never finishes from hanging the test; the
        // assertion below then reports it. The longest possible run is 8 * 0.37 * 3 = 8.88 s,
        // while frames average about 0.25 s.
        for (int f = 0; f < 1000 && n->getNumberOfRunningActions() > 0; ++f) {
            // Frame times run from 0.001 s to 0.5 s, so some frames stay within one child and
            // others span several.
            frames(1, 0.001f + static_cast<float>(rng() % 500) / 1000.0f);
        }
        ASSERT_EQ(n->getNumberOfRunningActions(), 0u);

        // Replay the log against the expected order.
        size_t at = 0;
        // Returns a marker once the log is used up, so a missing entry fails a comparison instead
        // of reading past the end.
        auto next = [&]() -> std::string { return at < log.size() ? log[at++] : std::string("<end>"); };
        for (unsigned pass = 0; pass < times; ++pass) {
            for (int c = 0; c < children; ++c) {
                const std::string& name = names[static_cast<size_t>(c)];
                if (dynamic_cast<CallFunc*>(list[static_cast<size_t>(c)])) {
                    ASSERT_EQ(next(), "call " + name);
                    continue;
                }
                ASSERT_EQ(next(), "start " + name);
                // Below any valid progress, so a first update of 0 is accepted.
                float last = -1;
                for (;;) {
                    std::string e = next();
                    // The entry must begin with the probe's name and a space. An early stop,
                    // another child's entry or the end marker fails here, which also keeps the
                    // loop from running on.
                    ASSERT_EQ(e.compare(0, name.size() + 1, name + " "), 0) << e;
                    float t = std::stof(e.substr(name.size() + 1));
                    ASSERT_GE(t, last) << e;
                    last = t;
                    // Compared exactly, because a probe must finish on progress 1 and not merely
                    // near it; its stop entry has to follow directly.
                    if (t == 1.0f) break;
                }
                ASSERT_EQ(next(), "stop " + name);
            }
        }
        ASSERT_EQ(at, log.size()) << "nothing after the last pass";
        // Leaves the scene without this round's node before the next round adds its own.
        n->removeFromParent();
    }
}

}  // namespace
}  // namespace actiontest

/*
 * Drives a scheduler by hand and checks which callbacks ran, in what order and how often. The
 * fixture gives each test a new scheduler and three empty targets, and tick stands in for the
 * frame loop, so no real time has to pass. Callbacks count into locals of the test body, and the
 * tests compare those counts after a chosen number of ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Only the address of an Owner matters, as the target under which work is filed. Even empty
// objects have a size in C++, so a, b and c are distinct targets.
struct Owner {};

class SchedulerTest : public ::testing::Test {
protected:
    RefPtr<Scheduler> scheduler{(new Scheduler())};
    void SetUp() override { scheduler->release(); }  // RefPtr holds the only reference
    void tick(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) scheduler->update(dt);
    }
    Owner a, b, c;
};

}  // namespace

struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    int expectedCalls;
};

TEST_F(SchedulerTest, TimersHonourIntervalRepeatAndDelay) {
    // The last row, traced: the 0.5 s delay is up at frame 30 and 0.25 s is 15 frames, so calls
    // fall on frames 30, 45 and 60. Repeat counts the runs after the first, hence 3 calls for
    // repeat 2.
    const TimerCase cases[] = {
        {"every frame", 0, Scheduler::kRepeatForever, 0, 10, 10},
        {"0.1 s at 60 fps fires every 6 frames", 0.1f, Scheduler::kRepeatForever, 0, 60, 10},
        {"repeat 2 runs three times", 0, 2, 0, 10, 3},
        {"once after a delay of 0.5 s", 0, 0, 0.5f, 29, 0},
        {"once after a delay of 0.5 s, reached", 0, 0, 0.5f, 30, 1},
        {"delay then interval", 0.25f, Scheduler::kRepeatForever, 0.5f, 60, 3},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        RefPtr<Scheduler> s(new Scheduler());
        s->release();
        int calls = 0;
        s->schedule([&](float) { ++calls; }, &a, tc.interval, tc.repeat, tc.delay, false, "t");
        for (int i = 0; i < tc.frames; ++i) s->update(kFrame);
        EXPECT_EQ(calls, tc.expectedCalls);
    }
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersInFirstScheduledOrder) {
    std::vector<std::string> order;
    scheduler->schedule([&](float) { order.push_back("timer b"); }, &b, 0, false, "t");
    scheduler->schedule([&](float) { order.push_back("timer a"); }, &a, 0, false, "t");
    scheduler->scheduleUpdate(&a, 5, false, [&](float) { order.push_back("update a 5"); });
    scheduler->scheduleUpdate(&b, -5, false, [&](float) { order.push_back("update b -5"); });
    scheduler->scheduleUpdate(&c, Scheduler::kPrioritySystem, false, [&](float) { order.push_back("system"); });
    tick(1);
    // The updates were registered after the timers yet run before them; b's timer precedes a's
    // because b was scheduled first.
    EXPECT_EQ(order, (std::vector<std::string>{"system", "update b -5", "update a 5", "timer b", "timer a"}));
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallbackIsSafe) {
    int selfCalls = 0, otherCalls = 0;
    scheduler->schedule(
        [&](float) {
            ++selfCalls;
            // The callback removes itself while it is running, and removes b's timer before its
            // turn in the same frame. Five ticks would expose a timer that survived either
            // removal.
            scheduler->unschedule("self", &a);
            scheduler->unscheduleAllForTarget(&b);
        },
        &a, 0, false, "self");
    scheduler->schedule([&](float) { ++otherCalls; }, &b, 0, false, "other");
    tick(5);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0) << "work removed earlier in the frame never runs";
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

TEST_F(SchedulerTest, WorkScheduledDuringATickStartsNextFrame) {
    int late = 0;
    scheduler->schedule(
        [&](float) { scheduler->schedule([&](float) { ++late; }, &b, 0, false, "late"); }, &a, 0, 0, 0, false,
        "spawner");
    tick(1);
    EXPECT_EQ(late, 0);
    tick(1);
    EXPECT_EQ(late, 1);
}

TEST_F(SchedulerTest, ReschedulingAKeyUpdatesItsIntervalInsteadOfAddingOne) {
    int calls = 0;
    scheduler->schedule([&](float) { ++calls; }, &a, 1.0f, false, "t");
    scheduler->schedule([&](float) { calls += 100; }, &a, 0.0f, false, "t");
    tick(3);
    // Three calls in three frames show that the interval of 0 took hold, as 1.0 s has not passed.
    // A total of 300 would mean the second callback had replaced the first.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(scheduler->timerCount(), 1u);
}

TEST_F(SchedulerTest, PausedTargetsWaitAndResume) {
    int calls = 0, updates = 0;
    scheduler->schedule([&](float) { ++calls; }, &a, 0, false, "t");
    scheduler->scheduleUpdate(&a, 0, false, [&](float) { ++updates; });
    scheduler->pauseTarget(&a);
    tick(3);
    EXPECT_EQ(calls + updates, 0);
    scheduler->resumeTarget(&a);
    tick(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(updates, 2);
}

TEST_F(SchedulerTest, LongFramesFireATimerAtMostOncePerFrame) {
    int calls = 0;
    scheduler->schedule([&](float) { ++calls; }, &a, 0.1f, false, "t");
    // Worked through: 1.0 s against 0.1 s fires once and keeps one interval, 0.1 s. The next frame
    // makes about 0.117 s, fires and leaves 0.017 s; the third reaches only 0.033 s.
    tick(1, 1.0f);
    EXPECT_EQ(calls, 1);
    tick(1, kFrame);
    EXPECT_EQ(calls, 2) << "the surplus of the long frame carries one interval";
    tick(1, kFrame);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunOnTheNextTick) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the web build has one thread";
#endif
    int ran = 0;
    std::thread t([&] { scheduler->performFunctionInMainThread([&] { ++ran; }); });
    t.join();
    // The join has returned, so the function is already queued; queuing alone must not run it.
    EXPECT_EQ(ran, 0);
    tick(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(SchedulerTest, UnscheduleAllKeepsSystemUpdates) {
    int system = 0, user = 0;
    scheduler->scheduleUpdate(&a, Scheduler::kPrioritySystem, false, [&](float) { ++system; });
    scheduler->scheduleUpdate(&b, 0, false, [&](float) { ++user; });
    scheduler->unscheduleAll();
    tick(1);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(user, 0);
}

TEST_F(SchedulerTest, TimeScaleStretchesFrameTime) {
    float seen = 0;
    scheduler->scheduleUpdate(&a, 0, false, [&](float dt) { seen = dt; });
    scheduler->setTimeScale(0.5f);
    tick(1, 0.2f);
    EXPECT_FLOAT_EQ(seen, 0.1f);
}

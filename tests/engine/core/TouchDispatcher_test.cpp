/*
 * Checks how touches are routed to handlers by priority and how a claim made at the start decides
 * who hears the rest. A handler that accepts a touch in its began callback receives the later
 * moved, ended or cancelled events for it, and a swallowing handler also hides it from those
 * behind. Recorders write to one shared log, so its order is the delivery order across handlers.
 * Several tests change the handler list from inside a callback to pin down when such changes take
 * effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"

using namespace engine;

namespace {

// A handler that logs what it receives and claims touches per a rule.
class Recorder : public TouchDelegate {
public:
    // Holds the log by reference, so the vector must outlive the recorder; sharing one vector is
    // what makes the order between recorders visible.
    Recorder(std::string name, std::vector<std::string>& log, bool claim = true)
        : name_(std::move(name)), log_(log), claim_(claim) {}
    bool onTouchBegan(Touch* t) override {
        log_.push_back(name_ + " began " + std::to_string(t->getId()));
        // The hook runs after logging and before the claim is returned, so a test can alter the
        // dispatcher in the middle of a dispatch.
        if (onBegan) onBegan(t);
        return claim_;
    }
    void onTouchMoved(Touch* t) override { log_.push_back(name_ + " moved " + std::to_string(t->getId())); }
    void onTouchEnded(Touch* t) override {
        log_.push_back(name_ + " ended " + std::to_string(t->getId()));
        if (onEnded) onEnded(t);
    }
    void onTouchCancelled(Touch* t) override { log_.push_back(name_ + " cancelled " + std::to_string(t->getId())); }
    std::function<void(Touch*)> onBegan, onEnded;

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool claim_;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    RefPtr<TouchDispatcher> d{new TouchDispatcher()};
    std::vector<std::string> log;
    // Gives up the creation reference, leaving the RefPtr as the owner.
    void SetUp() override { d->release(); }
    // The caller must keep the returned pointer for the whole gesture, since the tests pass bare
    // pointers to the dispatcher and compare claims by touch.
    RefPtr<Touch> touch(int id) {
        RefPtr<Touch> t(new Touch(id, Vec2(1, 1)));
        t->release();
        return t;
    }
};

}  // namespace

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndNewestFirstAmongEquals) {
    Recorder a("a", log, false), b("b", log, false), c("c", log, false), e("e", log, false);
    d->addTargetedDelegate(&a, 0, false);
    d->addTargetedDelegate(&b, -10, false);
    d->addTargetedDelegate(&c, 0, false);
    d->addTargetedDelegate(&e, 5, false);
    auto t = touch(1);
    d->touchesBegan({t.get()});
    // Negative priority goes first. Of the two handlers at 0, c was added later and so comes
    // before a. None of them claims, so the touch reaches all four.
    EXPECT_EQ(log, (std::vector<std::string>{"b began 1", "c began 1", "a began 1", "e began 1"}));
}

TEST_F(TouchDispatcherTest, SwallowingStopsATouchAtTheHandlerThatClaimsIt) {
    Recorder top("top", log, true), below("below", log, true);
    d->addTargetedDelegate(&top, -1, true);
    d->addTargetedDelegate(&below, 0, true);
    auto t = touch(1);
    d->touchesBegan({t.get()});
    d->touchesMoved({t.get()});
    d->touchesEnded({t.get()});
    // The second handler would claim too, but it is not offered the touch, so it has no claim and
    // hears no move or end either.
    EXPECT_EQ(log, (std::vector<std::string>{"top began 1", "top moved 1", "top ended 1"}));
}

TEST_F(TouchDispatcherTest, NonSwallowingHandlersShareATouchButOnlyClaimersFollowIt) {
    Recorder watcher("watcher", log, true), refuser("refuser", log, false), button("button", log, true);
    d->addTargetedDelegate(&watcher, -130, false);
    d->addTargetedDelegate(&refuser, -129, false);
    d->addTargetedDelegate(&button, -128, true);
    auto t = touch(1);
    d->touchesBegan({t.get()});
    // The began lines include the refuser, which is offered the touch like the others; clearing
    // them leaves just what follows from the claims.
    log.clear();
    d->touchesMoved({t.get()});
    // The watcher claims without swallowing, so the touch goes on to the button, and both follow
    // it. Refusing in began cuts a handler off from the moves.
    EXPECT_EQ(log, (std::vector<std::string>{"watcher moved 1", "button moved 1"}));
    EXPECT_TRUE(d->findHandler(&button)->hasClaimed(t.get()));
    EXPECT_FALSE(d->findHandler(&refuser)->hasClaimed(t.get()));
}

TEST_F(TouchDispatcherTest, CancellingASetReachesEveryClaimerAndReleasesTheClaims) {
    Recorder scroll("scroll", log, true), button("button", log, true);
    d->addTargetedDelegate(&scroll, -130, false);
    d->addTargetedDelegate(&button, -128, true);
    auto t1 = touch(1), t2 = touch(2);
    d->touchesBegan({t1.get(), t2.get()});
    log.clear();
    // Cancels one finger of two, so claims must be tracked per touch: the button loses the first
    // and keeps the second.
    d->touchesCancelled({t1.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"scroll cancelled 1", "button cancelled 1"}));
    EXPECT_FALSE(d->findHandler(&button)->hasClaimed(t1.get()));
    EXPECT_TRUE(d->findHandler(&button)->hasClaimed(t2.get()));
    // Taking the touch over: the scroll view claims it again and alone follows it.
    d->findHandler(&scroll)->claim(t1.get());
    log.clear();
    d->touchesEnded({t1.get()});
    // The button's claim went with the cancel, so it stays silent when the finger lifts.
    EXPECT_EQ(log, (std::vector<std::string>{"scroll ended 1"}));
}

TEST_F(TouchDispatcherTest, AHandlerRemovedInItsOwnCallbackGetsNothingMore) {
    Recorder first("first", log, true), second("second", log, true);
    d->addTargetedDelegate(&first, 0, false);
    d->addTargetedDelegate(&second, 1, false);
    // The removal happens while the first of two touches is being delivered, so the dispatcher
    // must skip this handler for the second touch of the same call.
    first.onBegan = [&](Touch*) { d->removeDelegate(&first); };
    auto t1 = touch(1), t2 = touch(2);
    d->touchesBegan({t1.get(), t2.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"first began 1", "second began 1", "second began 2"}));
    EXPECT_EQ(d->handlerCount(), 1u);
}

TEST_F(TouchDispatcherTest, HandlersAddedDuringADispatchWaitForTheNextTouch) {
    Recorder first("first", log, false), late("late", log, false);
    // At priority -100 the new handler would sort ahead of the one running now, which is why the
    // test can tell a delayed insertion from an immediate one.
    first.onBegan = [&](Touch*) { d->addTargetedDelegate(&late, -100, false); };
    d->addTargetedDelegate(&first, 0, false);
    auto t1 = touch(1);
    d->touchesBegan({t1.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"first began 1"}));
    // Without this, the second touch would add the same delegate again.
    first.onBegan = nullptr;
    log.clear();
    auto t2 = touch(2);
    d->touchesBegan({t2.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"late began 2", "first began 2"}));
}

TEST_F(TouchDispatcherTest, TwoFingersAreFollowedIndependently) {
    Recorder left("left", log, true);
    d->addTargetedDelegate(&left, 0, true);
    auto t1 = touch(1), t2 = touch(2);
    d->touchesBegan({t1.get()});
    d->touchesBegan({t2.get()});
    d->touchesEnded({t1.get()});
    log.clear();
    // Passes both fingers although the first has ended; its claim is gone, so just the second one
    // is delivered.
    d->touchesMoved({t1.get(), t2.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"left moved 2"}));
}

TEST_F(TouchDispatcherTest, ChangingPriorityReordersForTheNextTouch) {
    Recorder a("a", log, false), b("b", log, false);
    d->addTargetedDelegate(&a, 0, false);
    d->addTargetedDelegate(&b, 1, false);
    // Moves a from 0 to 2, behind b at 1, which reverses the order in which they were added.
    d->setPriority(2, &a);
    auto t = touch(1);
    d->touchesBegan({t.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"b began 1", "a began 1"}));
}

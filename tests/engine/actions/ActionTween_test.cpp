/*
 * Checks actions that hand a number to their target through an interface instead of setting a node
 * property themselves. Two small nodes implement these interfaces and record what they receive,
 * while plain nodes show what happens when the interface is absent. Some tests run actions by
 * frames through the manager; others call startWithTarget and update directly to look at exact
 * progress values.
 */
#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

// A view that zooms through a tween, as a scroll view does.
class ZoomView : public Node, public ActionTweenDelegate {
public:
    static ZoomView* create() {
        auto* v = new ZoomView();
        v->init();
        v->autorelease();
        return v;
    }
    // Records the key before testing it, so a wrong key would still show up in keys even though
    // the scale stays put.
    void updateTweenAction(float value, const std::string& key) override {
        keys.push_back(key);
        if (key == "zoomScale") setScale(value);
    }
    std::vector<std::string> keys;
};

class TweenTest : public ActionTest {};

// After 4 of 9 frames the value is 1 + 1.5 * 0.444, about 1.667. In all 14 frames run, but only 9
// calls are expected, so the target is no longer called once the tween has ended.
TEST_F(TweenTest, EachStepCallsTheTargetWithTheKeyAndTheValue) {
    ZoomView* v = ZoomView::create();
    scene_->addChild(v);
    v->runAction(ActionTween::create(0.15f, "zoomScale", 1, 2.5f));
    frames(4);  // 1/15 s of 0.15 s
    EXPECT_NEAR(v->getScale(), 1 + 1.5f * (4 / 60.0f) / 0.15f, 1e-3f);
    frames(10);
    EXPECT_EQ(v->getScale(), 2.5f);
    EXPECT_EQ(v->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(v->keys.size(), 9u);  // one call per frame until the end
    for (const auto& k : v->keys) EXPECT_EQ(k, "zoomScale");
}

// Driven by hand: the 0.5 to 2 tween reversed must give exactly 2 at progress 0 and 0.5 at
// progress 1, under the same key.
TEST_F(TweenTest, ReverseRunsTheValueBack) {
    ZoomView* v = ZoomView::create();
    ActionTween* t = ActionTween::create(1, "zoomScale", 0.5f, 2);
    ActionTween* r = t->reverse();
    r->startWithTarget(v);
    r->update(0);
    EXPECT_EQ(v->getScale(), 2);
    r->update(1);
    EXPECT_EQ(v->getScale(), 0.5f);
    EXPECT_EQ(r->getKey(), "zoomScale");
}

// The 0.1 s action takes about six steps, yet one warning is expected, so it must not be repeated
// per frame.
TEST_F(TweenTest, ATargetWithoutTheDelegateIsLoggedAndLeftAlone) {
    int warnings = 0;
    LogSink old = setLogSink([&](LogLevel level, const std::string& tag, const std::string&) {
        if (tag == "action" && level == LogLevel::Warn) ++warnings;
    });
    Node* n = addNode();
    n->runAction(ActionTween::create(0.1f, "zoomScale", 1, 3));
    frames(10);
    // The sink captures a local by reference, so the old one goes back before the test returns.
    setLogSink(old);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(n->getScale(), 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// A progress bar as the actions see it.
class Bar : public Node, public PercentageTarget {
public:
    static Bar* create() {
        auto* b = new Bar();
        b->init();
        b->autorelease();
        return b;
    }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    // ProgressTo starts from this value: halfway from 20 to 70 is the 45 expected below.
    float percent = 20;
};

// The second action jumps to its own start of 100 whatever the first one left. Reversed, 10 to 90
// becomes 90 to 10, which is 70 at a quarter.
TEST_F(TweenTest, ProgressActionsDriveAPercentage) {
    Bar* b = Bar::create();
    scene_->addChild(b);
    b->runAction(Sequence::create(ProgressTo::create(0.5f, 70), ProgressFromTo::create(0.5f, 100, 0)));
    frames(15);
    EXPECT_NEAR(b->percent, 45, 0.01f);
    frames(16);  // 1/60 s into the second one, which starts at 100
    EXPECT_NEAR(b->percent, 100 - 100 * (1 / 60.0f) / 0.5f, 0.1f);
    frames(30);
    EXPECT_EQ(b->percent, 0);
    ProgressFromTo* back = ProgressFromTo::create(1, 10, 90)->reverse();
    back->startWithTarget(b);
    back->update(0.25f);
    EXPECT_FLOAT_EQ(b->percent, 70);
    EXPECT_EQ(ProgressTo::create(1, 50)->reverse(), nullptr);
}

// The action still takes its normal time and finishes, so a sequence containing it would not hang.
TEST_F(TweenTest, ProgressOnANodeWithoutAPercentageDoesNothing) {
    Node* n = addNode();
    n->runAction(ProgressTo::create(0.1f, 100));
    frames(10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace actiontest

// Every interval action as a table: the node's state at t = 0, a quarter of the way, the end,
// and after the end, reached by update(t) directly and by 1/60 s frames through the manager
// (the latter runs a clone, which checks clone() too).
#include <functional>

#include "tests/engine/actions/ActionTestSupport.h"

namespace actiontest {
namespace {

// The node properties the tables compare. The defaults equal what addNode() produces, so a row
// names only what differs, and the modifiers return changed copies that can be chained, as in
// S.at(110, 20).rotation(90).
struct State {
    Vec2 pos{10, 20};
    float sx = 1, sy = 1, rot = 0;
    int opacity = 255;
    Color3B color = Color3B::white();
    bool visible = true;

    State at(float x, float y) const { State s = *this; s.pos = Vec2(x, y); return s; }
    State scale(float x, float y) const { State s = *this; s.sx = x; s.sy = y; return s; }
    State rotation(float r) const { State s = *this; s.rot = r; return s; }
    State alpha(int o) const { State s = *this; s.opacity = o; return s; }
    State tint(uint8_t r, uint8_t g, uint8_t b) const { State s = *this; s.color = Color3B(r, g, b); return s; }
    State shown(bool v) const { State s = *this; s.visible = v; return s; }
};

// Together with apply(), this has to cover every field of State: a field missing here would be
// compared at its default and hide a wrong value.
State snap(const Node* n) {
    State s;
    s.pos = n->getPosition();
    s.sx = n->getScaleX();
    s.sy = n->getScaleY();
    s.rot = n->getRotation();
    s.opacity = n->getOpacity();
    s.color = n->getColor();
    s.visible = n->isVisible();
    return s;
}

// Sets every field, so a row's start state doesn't depend on what addNode() chose.
void apply(Node* n, const State& s) {
    n->setPosition(s.pos);
    n->setScale(s.sx, s.sy);
    n->setRotation(s.rot);
    n->setOpacity(static_cast<uint8_t>(s.opacity));
    n->setColor(s.color);
    n->setVisible(s.visible);
}

// Tolerances: frames through the manager land within float error of the quarter mark.
void expectState(const State& want, const State& got, float posTol, int byteTol, const std::string& where) {
    // Names the moment being checked in failure messages. posTol also covers scale and rotation,
    // byteTol covers opacity and colour; a tolerance of 0 demands exact equality, and visibility
    // is compared exactly in any case.
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.pos.x, want.pos.x, posTol);
    EXPECT_NEAR(got.pos.y, want.pos.y, posTol);
    EXPECT_NEAR(got.sx, want.sx, posTol);
    EXPECT_NEAR(got.sy, want.sy, posTol);
    EXPECT_NEAR(got.rot, want.rot, posTol);
    EXPECT_NEAR(got.opacity, want.opacity, byteTol);
    EXPECT_NEAR(got.color.r, want.color.r, byteTol);
    EXPECT_NEAR(got.color.g, want.color.g, byteTol);
    EXPECT_NEAR(got.color.b, want.color.b, byteTol);
    EXPECT_EQ(got.visible, want.visible);
}

PointArray* points(std::vector<Vec2> p) { return PointArray::create(std::move(p)); }

// One row of the table. The action is built by a function because each test needs a fresh one for
// its own node, and quarter is the state at progress 0.25. A row that doesn't last 1 s would fail
// the duration check and shift the frame counts.
struct Case {
    const char* name;
    std::function<ActionInterval*()> make;  // all last 1 s
    State start, quarter, end;
};

const State S;  // (10, 20), scale 1, rotation 0, opaque, white, visible

// Quarter values are worked out by hand. MoveBy (100, -40) from (10, 20) gives (35, 10). Bytes are
// rounded: FadeIn gives 63.75, so 64, and FadeOut 191.25, so 191. TintByClamps ends with blue at
// 200 - 255, held at 0. Rotation takes the shorter way and is not wrapped: from 350 to 10 it ends
// at 370, and from 0 to 270 it ends at -90.
std::vector<Case> cases() {
    // Two control points and the end, as offsets from the start. At a quarter, x is 3 * 0.75 *
    // 0.0625 * 100 + 0.015625 * 100 = 15.625, which from a start of 10 gives 25.625.
    const BezierConfig rel{{0, 100}, {100, 100}, {100, 0}};
    // The same curve shifted by the start (10, 20), so BezierTo and BezierBy expect identical
    // states.
    const BezierConfig abs{{10, 120}, {110, 120}, {110, 20}};
    // JumpBy is a parabola: 4 * 50 * 0.25 * 0.75 = 37.5 above the line. JumpTo with two jumps is
    // at the top of its first one, 30 above y = 15. With rate 2, EaseIn covers 0.25 squared of
    // 160, which is 10, and EaseOut covers 1 - 0.75 squared, which is 70. On the three-point
    // splines a quarter is the middle of the first segment. The shorter rotation in the Spawn is
    // already half done, at 45 degrees.
    return {
        {"MoveBy", [] { return MoveBy::create(1, {100, -40}); }, S, S.at(35, 10), S.at(110, -20)},
        {"MoveTo", [] { return MoveTo::create(1, {0, 0}); }, S, S.at(7.5f, 15), S.at(0, 0)},
        {"ScaleTo", [] { return ScaleTo::create(1, 3, 5); }, S, S.scale(1.5f, 2), S.scale(3, 5)},
        {"ScaleBy", [] { return ScaleBy::create(1, 3); }, S.scale(2, 2), S.scale(3, 3), S.scale(6, 6)},
        {"RotateTo", [] { return RotateTo::create(1, 90); }, S, S.rotation(22.5f), S.rotation(90)},
        {"RotateToShortWayUp", [] { return RotateTo::create(1, 10); }, S.rotation(350), S.rotation(355),
         S.rotation(370)},
        {"RotateToShortWayDown", [] { return RotateTo::create(1, 270); }, S, S.rotation(-22.5f), S.rotation(-90)},
        {"RotateBy", [] { return RotateBy::create(1, 720); }, S, S.rotation(180), S.rotation(720)},
        {"FadeOut", [] { return FadeOut::create(1); }, S, S.alpha(191), S.alpha(0)},
        {"FadeIn", [] { return FadeIn::create(1); }, S.alpha(0), S.alpha(64), S.alpha(255)},
        {"FadeTo", [] { return FadeTo::create(1, 196); }, S.alpha(0), S.alpha(49), S.alpha(196)},
        {"TintTo", [] { return TintTo::create(1, 0, 128, 255); }, S, S.tint(191, 223, 255), S.tint(0, 128, 255)},
        {"TintByClamps", [] { return TintBy::create(1, -100, 50, -255); }, S.tint(200, 200, 200),
         S.tint(175, 213, 136), S.tint(100, 250, 0)},
        {"DelayTime", [] { return DelayTime::create(1); }, S, S, S},
        {"Blink", [] { return Blink::create(1, 3); }, S, S, S},
        {"JumpBy", [] { return JumpBy::create(1, {100, 0}, 50, 1); }, S, S.at(35, 57.5f), S.at(110, 20)},
        {"JumpTo", [] { return JumpTo::create(1, {0, 0}, 30, 2); }, S, S.at(7.5f, 45), S.at(0, 0)},
        {"BezierBy", [rel] { return BezierBy::create(1, rel); }, S, S.at(25.625f, 76.25f), S.at(110, 20)},
        {"BezierTo", [abs] { return BezierTo::create(1, abs); }, S, S.at(25.625f, 76.25f), S.at(110, 20)},
        {"CatmullRomTo", [] { return CatmullRomTo::create(1, points({{10, 20}, {110, 20}, {110, 120}})); }, S,
         S.at(63.125f, 16.875f), S.at(110, 120)},
        {"CatmullRomBy", [] { return CatmullRomBy::create(1, points({{0, 0}, {100, 0}, {100, 100}})); }, S,
         S.at(63.125f, 16.875f), S.at(110, 120)},
        // Tension 1: zero tangents, so halfway along a segment is its midpoint.
        {"CardinalSplineTo", [] { return CardinalSplineTo::create(1, points({{10, 20}, {110, 20}, {110, 120}}), 1); },
         S, S.at(60, 20), S.at(110, 120)},
        {"EaseInMoveBy", [] { return EaseIn::create(MoveBy::create(1, {160, 0}), 2); }, S, S.at(20, 20),
         S.at(170, 20)},
        {"EaseOutMoveBy", [] { return EaseOut::create(MoveBy::create(1, {160, 0}), 2); }, S, S.at(80, 20),
         S.at(170, 20)},
        {"SpawnOfMoveAndShorterRotate", [] { return Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90)); },
         S, S.at(35, 20).rotation(45), S.at(110, 20).rotation(90)},
    };
}

class IntervalTable : public ActionTest {};

// Steps the action by hand, without the manager, so progress is exactly 0, 0.25 and 1 and the
// tolerances can be tight. The end must match with no tolerance at all, and stop() must not
// disturb it.
TEST_F(IntervalTable, UpdateGivesTheStateAtStartQuarterAndEnd) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        apply(n, c.start);
        ActionInterval* a = c.make();
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->getDuration(), 1.0f);
        a->startWithTarget(n);
        a->update(0);
        expectState(c.start, snap(n), 1e-4f, 0, "t = 0");
        a->update(0.25f);
        expectState(c.quarter, snap(n), 1e-3f, 0, "t = 0.25");
        a->update(1);
        expectState(c.end, snap(n), 0, 0, "t = 1");  // exact
        a->stop();
        expectState(c.end, snap(n), 0, 0, "after stop");
    }
}

// Fifteen frames of 1/60 s are a quarter of the action. Summed frame times carry rounding error,
// so the test avoids frame 60 itself: the action must still run after 59 frames and be gone after
// 61.
TEST_F(IntervalTable, FramesThroughTheManagerReachTheSameStatesAndStopAfterTheEnd) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        apply(n, c.start);
        // Adding the action must not touch the node; the start state is checked before the first
        // frame.
        n->runAction(c.make()->clone());
        expectState(c.start, snap(n), 0, 0, "before the first frame");
        frames(15);
        expectState(c.quarter, snap(n), 0.05f, 1, "after 15 frames");
        frames(44);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "still running at 59 frames";
        frames(2);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "done after 61 frames";
        expectState(c.end, snap(n), 0, 0, "at the end");
        frames(30);
        expectState(c.end, snap(n), 0, 0, "past the end");
    }
}

// One 5 s frame on a 1 s action: progress has to stop at 1 instead of overshooting to 5, and the
// action has to be dropped in that same frame.
TEST_F(IntervalTable, AFrameLongerThanTheActionLandsExactlyOnTheEnd) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        apply(n, c.start);
        n->runAction(c.make());
        frames(1, 5.0f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        expectState(c.end, snap(n), 0, 0, "after one long frame");
    }
}

// Even without a duration, actions wait for the next frame, hence three still running before it.
// The sequence has to get through both of its zero-length parts in that single frame.
TEST_F(IntervalTable, ZeroDurationActionsCompleteInTheirFirstStep) {
    Node* n = addNode();
    n->runAction(MoveBy::create(0, {5, 5}));
    n->runAction(FadeTo::create(0, 10));
    n->runAction(Sequence::create(DelayTime::create(0), RotateTo::create(0, 30)));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    frames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), Vec2(15, 25));
    EXPECT_EQ(n->getOpacity(), 10);
    EXPECT_EQ(n->getRotation(), 30);
}

TEST_F(IntervalTable, BlinkHidesInTheFirstHalfOfEachCycleAndRestoresVisibility) {
    Node* n = addNode();
    Blink* b = Blink::create(1, 2);
    b->startWithTarget(n);
    const std::pair<float, bool> table[] = {{0.1f, false}, {0.4f, true}, {0.6f, false}, {0.9f, true}, {0.55f, false}};
    for (auto [t, visible] : table) {
        b->update(t);
        EXPECT_EQ(n->isVisible(), visible) << "t = " << t;
    }
    b->stop();  // stopped while hidden: the node shows again
    EXPECT_TRUE(n->isVisible());

    // What comes back is the visibility at the start, not plain "visible". The 40 frames outlast
    // the 0.5 s blink.
    n->setVisible(false);
    n->runAction(Blink::create(0.5f, 5));
    frames(40);
    EXPECT_FALSE(n->isVisible()) << "a hidden node stays hidden after blinking";
}

// Negative, NaN or infinite durations, missing inner actions, empty callbacks and too few spline
// points must all be refused at creation. The inner actions are valid wherever they are given, so
// each of the 18 calls logs exactly one line; adding a call here means raising that count.
TEST_F(IntervalTable, BadArgumentsAreRefusedWithNull) {
    std::vector<std::string> lines;
    LogSink old = setLogSink([&](LogLevel, const std::string& tag, const std::string& text) {
        if (tag == "action") lines.push_back(text);
    });
    const float nan = std::nanf("");
    EXPECT_EQ(MoveBy::create(-1, {1, 1}), nullptr);
    EXPECT_EQ(MoveTo::create(nan, {1, 1}), nullptr);
    EXPECT_EQ(ScaleTo::create(INFINITY, 2), nullptr);
    EXPECT_EQ(DelayTime::create(-0.5f), nullptr);
    EXPECT_EQ(Blink::create(1, 0), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1, nullptr), nullptr);
    EXPECT_EQ(CatmullRomTo::create(1, points({{1, 1}})), nullptr);
    EXPECT_EQ(CardinalSplineBy::create(1, points({{1, 1}, {2, 2}}), nan), nullptr);
    EXPECT_EQ(EaseIn::create(MoveBy::create(1, {}), 0), nullptr);
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1, {}), -1), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(RepeatForever::create(DelayTime::create(1))), nullptr);
    EXPECT_EQ(Speed::create(DelayTime::create(1), -2), nullptr);
    EXPECT_EQ(ActionTween::create(1, "k", nan, 1), nullptr);
    EXPECT_EQ(ProgressTo::create(1, nan), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr, [] {}), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, DelayTime::create(1)), nullptr);
    // The sink writes to a local vector, so the old one is restored before that vector goes away.
    setLogSink(old);
    EXPECT_EQ(lines.size(), 18u) << "each refusal says why";
}

// Runs each action and then its reverse on the same node. Forward and back take 0.6 s, which is 36
// frames, so 40 are enough for both to finish. The small position tolerance allows for rounding
// over the two trips.
TEST_F(IntervalTable, ReversesBringTheNodeBackToWhereItStarted) {
    const BezierConfig curve{{0, 100}, {100, 100}, {100, 0}};
    const std::vector<std::pair<const char*, std::function<ActionInterval*()>>> table = {
        {"MoveBy", [] { return MoveBy::create(0.3f, {40, -25}); }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 2, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(0.3f, -270); }},
        {"TintBy", [] { return TintBy::create(0.3f, -50, -100, -150); }},
        {"JumpBy", [] { return JumpBy::create(0.3f, {60, 10}, 40, 3); }},
        {"BezierBy", [curve] { return BezierBy::create(0.3f, curve); }},
        {"CardinalSplineBy", [] { return CardinalSplineBy::create(0.3f, points({{0, 0}, {30, 40}, {70, 10}}), 0.2f); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, {5, 5}), 3); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(0.3f, {9, 9}), RotateBy::create(0.1f, 30)); }},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveBy::create(0.3f, {50, 0})); }},
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.1f, {1, 2}), DelayTime::create(0.2f)); }},
    };
    for (const auto& [name, make] : table) {
        SCOPED_TRACE(name);
        Node* n = addNode();
        // The strongest tint takes 150 off a channel, leaving 50. No channel reaches 0, where
        // clamping would lose the amount the reverse has to add back.
        n->setColor(Color3B(200, 200, 200));
        const State before = snap(n);
        ActionInterval* forward = make();
        // The reverse is made before the forward action has run, so it can't depend on a start
        // state recorded while running.
        ActionInterval* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
        n->runAction(Sequence::create(forward, back));
        frames(40);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        expectState(before, snap(n), 1e-3f, 0, "after forward and back");
    }
}

// Actions that go to a fixed goal learn their start only when they run, so there is nothing to go
// back to at this point. ScaleBy with factor 0 is refused too, as its inverse would be a division
// by zero. The fades and Show/Hide reverse into each other's class, which the casts check.
TEST_F(IntervalTable, ActionsWithoutAReverseSayNull) {
    const BezierConfig curve{{0, 100}, {100, 100}, {100, 0}};
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, 1, 2, 3)->reverse(), nullptr);
    EXPECT_EQ(JumpTo::create(1, {}, 1, 1)->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(1, curve)->reverse(), nullptr);
    EXPECT_EQ(Place::create({})->reverse(), nullptr);
    EXPECT_EQ(RemoveSelf::create()->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
}

TEST_F(IntervalTable, InstantActionsActOnTheirFirstStepAndFinish) {
    // Like Case but without a quarter state, because an instant action has nothing between start
    // and end.
    struct Instant {
        const char* name;
        std::function<ActionInstant*()> make;
        State start, end;
    };
    const std::vector<Instant> table = {
        {"Show", [] { return Show::create(); }, S.shown(false), S},
        {"Hide", [] { return Hide::create(); }, S, S.shown(false)},
        {"ToggleShown", [] { return ToggleVisibility::create(); }, S, S.shown(false)},
        {"ToggleHidden", [] { return ToggleVisibility::create(); }, S.shown(false), S},
        {"Place", [] { return Place::create({-5, 7}); }, S, S.at(-5, 7)},
    };
    for (const Instant& c : table) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        apply(n, c.start);
        // Runs a clone, so a clone() that lost the position given to Place would fail here.
        n->runAction(c.make()->clone());
        expectState(c.start, snap(n), 0, 0, "before the frame");
        frames(1);
        expectState(c.end, snap(n), 0, 0, "after one frame");
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
    // The removal follows a 0.1 s delay, about 6 frames: after 3 the node still has its parent,
    // after 8 it has none. The node is taken off the scene by an action running on that same node.
    Node* n = addNode();
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(false)));
    frames(3);
    EXPECT_EQ(n->getParent(), scene_);
    frames(5);
    EXPECT_EQ(n->getParent(), nullptr);
}

}  // namespace
}  // namespace actiontest

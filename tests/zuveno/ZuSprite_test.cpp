/*
 * Tests sprites that show sheet frames, either as a still picture or as named states of timed
 * frames, and sprites that show a text label. The sheet "t.plist" is registered by the base
 * fixture before each test, and frame names refer to it. __addState takes the delay of one frame,
 * but the stored time is the moment that frame ends, counted from the start of its state. Frames
 * of one state have to be added in one run, without another state in between.
 */
#include <gtest/gtest.h>

#include "ZuLayout.h"
#include "ZuSheetTest.h"
#include "ZuSprite.h"

using namespace zutest;

namespace {
class ZuSpriteTest : public ZuSheetTest {
protected:
    engine::Scene* scene_ = nullptr;
};
}  // namespace

TEST_F(ZuSpriteTest, PositionedNamesStandWhereDrawnOthersAtTheDesignCentre) {
    // The sheet holds this frame as "t1-06.png"; the extra "1" at the end asks for the place it
    // was drawn at. Its stored offset (-184, -340) from the canvas centre (384, 640) gives (200,
    // 300).
    ZuSprite* placed = ZuSprite::zucreate(nullptr, 0, nullptr, "t1-06.png1");
    EXPECT_EQ(placed->getPosition(), zu_pos(200, 300));
    EXPECT_EQ(placed->getFrameName(), "t1-06.png1");
    ZuSprite* centred = ZuSprite::zucreate(nullptr, 0, nullptr, "t1-02.png");
    EXPECT_EQ(centred->getPosition(), zu_design_mm());
    ZuSprite* moved = ZuSprite::create();
    moved->setPosition(engine::Vec2(5, 6));
    moved->__addState(nullptr, 0, nullptr, "a", "t1-06.png1", 0.5);
    EXPECT_EQ(moved->getPosition(), engine::Vec2(5, 6)) << "a sprite placed before its first frame keeps its place";
}

TEST_F(ZuSpriteTest, FramesAdvanceWhenElapsedPassesTheirEndAndWrapWithTheLoopCallback) {
    ZuSprite* s = ZuSprite::create();
    s->__addState(nullptr, 0, nullptr, "walk", "t1-02.png", 0.25);
    s->__addState(nullptr, 0, nullptr, "walk", "t1-03.png", 0.25);
    s->__addState(nullptr, 0, nullptr, "walk", "t1-04.png", 0.5);
    int loops = 0;
    s->setStateCallBack("walk", nullptr, [&](ZuSprite*) { ++loops; });
    EXPECT_EQ(s->getFrameCount("walk"), 3);
    // The frames end at 0.25, 0.5 and 1.0. A frame gives way only once the elapsed time is past
    // its end, so 0.25 still shows index 0, 0.5 shows 1, 0.75 and 1.0 show 2, and 1.25 wraps to 0
    // and calls back once. Quarter seconds are exact in binary, so rounding cannot shift these
    // equal cases.
    const int expectedIndex[] = {0, 1, 2, 2, 0};
    for (int step = 0; step < 5; ++step) {
        s->update(0.25f);
        EXPECT_EQ(s->getFrameIndex(), expectedIndex[step]) << "after update " << step + 1;
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(s->getFrameName(), "t1-02.png");
}

TEST_F(ZuSpriteTest, ADelayOfZeroBecomesAQuarterSecond) {
    ZuSprite* s = ZuSprite::create();
    s->__addState(nullptr, 0, nullptr, "a", "t1-02.png", 0);
    // For the first frame of a state the end time equals its delay, so the replaced delay can be
    // read here directly.
    EXPECT_FLOAT_EQ(s->getStateInfo()->time, 0.25f);
}

TEST_F(ZuSpriteTest, AnimationStartsWithTheSecondFrameAndSwitchingStatesRestarts) {
    ZuSprite* s = ZuSprite::create();
    scene_ = engine::Scene::create();
    scene_->addChild(s);
    runScene(scene_);
    s->__addState(nullptr, 0, nullptr, "a", "t1-02.png", 0.1);
    s->__addState(nullptr, 0, nullptr, "a", "t1-03.png", 0.1);
    s->__addState(nullptr, 0, nullptr, "b", "t1-04.png", 0.1);
    s->__addState(nullptr, 0, nullptr, "b", "t1-05.png", 0.1);
    // State "a" is the one playing because it was added first. Its second frame shows from 0.1 s
    // to 0.2 s, and the check falls between the two.
    frames(8);  // 0.13 s: the second frame of "a" shows
    EXPECT_EQ(s->getFrameName(), "t1-03.png");
    s->setStateName("b");
    EXPECT_EQ(s->getStateName(), "b");
    // Switching starts the new state from its first frame, whatever time had passed in the old
    // one.
    EXPECT_EQ(s->getFrameIndex(), 0);
    EXPECT_EQ(s->getFrameName(), "t1-04.png");
    // An unknown name is ignored: the sprite stays in state "b", and the frame count of such a
    // name is 0.
    s->setStateName("nope");
    EXPECT_EQ(s->getStateName(), "b");
    EXPECT_EQ(s->getFrameCount("nope"), 0);
}

TEST_F(ZuSpriteTest, InterleavedStatesAndLongNamesEndTheProgramAfterAMessage) {
    const struct {
        const char* what;
        std::vector<const char*> states;
        bool ends;
    } cases[] = {
        {"walk, jump, walk", {"walk", "jump", "walk"}, true},
        {"31 characters", {"abcdefghijklmnopqrstuvwxyz01234"}, false},
        {"32 characters", {"abcdefghijklmnopqrstuvwxyz012345"}, true},
    };
    // A state name may have up to 31 characters; one more ends the program, as does returning to
    // "walk" after "jump" has begun.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt for each row, because an ended director and its message box would
        // otherwise carry over into the next one.
        TearDown();
        SetUp();
        ZuSprite* s = ZuSprite::create();
        for (const char* st : c.states) s->__addState(nullptr, 0, nullptr, st, "t1-02.png", 0.1);
        frame();
        EXPECT_EQ(director()->isEnded(), c.ends);
        EXPECT_EQ(boxes().empty(), !c.ends);
    }
}

TEST_F(ZuSpriteTest, ACloneRebuildsEveryStateWithTheSameTimes) {
    ZuSprite* s = ZuSprite::create();
    // State "b" is added before "a", so the clone has to cope with states that are not in
    // alphabetical order.
    s->__addState(nullptr, 0, nullptr, "b", "t1-02.png", 0.2);
    s->__addState(nullptr, 0, nullptr, "b", "t1-03.png", 0.3);
    s->__addState(nullptr, 0, nullptr, "a", "t1-04.png", 0.4);
    s->setPosition(engine::Vec2(11, 12));
    ZuSprite* c = s->clone();
    EXPECT_EQ(c->getPosition(), engine::Vec2(11, 12));
    EXPECT_EQ(c->getFrameCount("b"), 2);
    EXPECT_EQ(c->getFrameCount("a"), 1);
    c->setStateName("b");
    // The second frame ends at 0.2 + 0.3 = 0.5. A clone that copied these end times as delays
    // would give 0.2 + 0.5 = 0.7.
    EXPECT_NEAR(c->getStateFrame(1)->time, 0.5f, 1e-6);
    EXPECT_EQ(c->getStateName(), "b");
}

TEST_F(ZuSpriteTest, ATextSpriteShowsItsLabelTintedAndFollowsNewText) {
    // A text together with an empty frame name makes a text sprite.
    ZuSprite* s = ZuSprite::zucreate(nullptr, 0, "Thank you.", "", 24, engine::Color3B(255, 200, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isTextSprite());
    EXPECT_EQ(s->getColor(), engine::Color3B(255, 200, 0));
    float narrow = s->getContentSize().width;
    EXPECT_GT(narrow, 0);
    s->setString("Thank you very much.");
    // The sprite's size follows its label, so the longer text has to make it wider.
    EXPECT_GT(s->getContentSize().width, narrow);
    ZuSprite* copy = s->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isTextSprite());
    EXPECT_EQ(copy->getContentSize(), s->getContentSize());
}

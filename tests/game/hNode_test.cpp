/*
 * Covers the helper node shared by the screens (sound, tap guard, flights, breathing, removal) and
 * the small actions, colour tables and anchor setters beside it. The fixture installs a recording
 * audio backend and a clock read from nowMicros_, so sounds are checked as recorded calls. Two
 * times run separately: the tap guard's timestamps follow nowMicros_, while actions, including the
 * one that clears the lock, advance with the frames. A test moves one or both to choose which part
 * of the guard it exercises.
 */
#include "helpers/hNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "base/zu_rand.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/DelayTime.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/RecordingAudioBackend.h"
#include "engine/scene/Scene.h"
#include "helpers/good_ccc3.h"
#include "helpers/hCallFunc.h"
#include "helpers/hMoveByOne.h"

using namespace engine;

namespace {

// The audio engine owns the backend and audio_ only borrows it, so the pointer is good until
// TearDown() ends the engine.
class hNodeTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto rec = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, which leaves rec empty.
        audio_ = rec.get();
        AudioEngine::getInstance()->setBackend(std::move(rec));
        // The closure reads a member through this, so it must be withdrawn before the fixture is
        // destroyed.
        __zu_set_now_source([this] { return nowMicros_; });
    }
    void TearDown() override {
        __zu_set_now_source(nullptr);
        // The helper node outlives a single screen, so it is taken off its parent here rather than
        // left for the next test.
        hNode::remove_node(hNode::only);
        AudioEngine::end();
        EngineFixture::TearDown();
    }
    // A running scene with the helper node on it, as every screen sets it up.
    Scene* screenWithHelper(bool sound) {
        Scene* s = runScene(Scene::create());
        s->addChild(hNode::create(sound));
        return s;
    }
    // Counts frames of 1/60 s. It moves the actions on but leaves nowMicros_ where it was.
    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) frame();
    }

    RecordingAudioBackend* audio_ = nullptr;
    int64_t nowMicros_ = 1700000000LL * 1000000;
};

TEST_F(hNodeTest, EffectsComeFromTheMusicFolderAndANameWithoutExtensionGetsWav) {
    struct Case {
        const char* name;
        const char* played;
    } cases[] = {{"d1.mp3", "music/d1.mp3"}, {"move_bad", "music/move_bad.wav"}, {"x.ogg", "music/x.ogg"}};
    hNode::create(true);
    for (const Case& c : cases) {
        // Cleared before each call, so the count and the path belong to that call alone.
        audio_->clearCalls();
        hNode::_playmusic(c.name);
        EXPECT_EQ(audio_->count("playEffect"), 1) << c.name;
        EXPECT_TRUE(audio_->playedEffect(c.played)) << c.name;
        audio_->clearCalls();
        hNode::s_playmusic(c.name);
        EXPECT_TRUE(audio_->playedEffect(c.played)) << c.name;
    }
    audio_->clearCalls();
    hNode::playSound();
    EXPECT_TRUE(audio_->playedEffect("music/menu.wav"));
    audio_->clearCalls();
    hNode::_playmusic(nullptr);
    EXPECT_EQ(audio_->count("playEffect"), 0);
}

TEST_F(hNodeTest, NothingPlaysWithSoundOff) {
    hNode::create(false);
    hNode::_playmusic("d1.mp3");
    hNode::s_playmusic("move_bad");
    hNode::playSound();
    hNode::PlayBack("music/beijing.mp3");
    EXPECT_EQ(audio_->count("playEffect"), 0);
    EXPECT_EQ(audio_->count("playMusic"), 0);
    EXPECT_EQ(audio_->currentMusic(), "");

    // Switching the sound on works on the existing node; no new one has to be created.
    hNode::setSound(true);
    hNode::_playmusic("move_bad");
    EXPECT_TRUE(audio_->playedEffect("music/move_bad.wav"));
}

TEST_F(hNodeTest, PlayBackStartsLoopingThenResumesAPausedTrackInsteadOfRestarting) {
    hNode::create(true);
    hNode::PlayBack("music/beijing.mp3");
    ASSERT_EQ(audio_->count("playMusic", "music/beijing.mp3"), 1);
    EXPECT_TRUE(audio_->calls().back().loop);

    AudioEngine::getInstance()->pauseBackgroundMusic();
    hNode::PlayBack("music/beijing.mp3");
    EXPECT_EQ(audio_->count("playMusic"), 1) << "a paused track is resumed, not started again";
    EXPECT_EQ(audio_->count("resumeMusic"), 1);
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // While a track is playing, the requested name is ignored. Changing the music needs StopBack()
    // first.
    hNode::PlayBack("music/other.mp3");
    EXPECT_EQ(audio_->count("playMusic"), 1) << "music already playing goes on";
    EXPECT_EQ(audio_->currentMusic(), "music/beijing.mp3");

    AudioEngine::getInstance()->pauseBackgroundMusic();
    hNode::StopBack();
    EXPECT_EQ(audio_->currentMusic(), "") << "a paused track is stopped too";
    // After a stop there is nothing left to resume, so the track is started afresh and the count
    // rises to 2.
    hNode::PlayBack("music/beijing.mp3");
    EXPECT_EQ(audio_->count("playMusic"), 2);
}

TEST_F(hNodeTest, TapGuardIgnoresASecondTapWithinHalfASecondWhileTheLockIsHeld) {
    // No frames run: the clearing action never gets to run, as when the node is off stage.
    hNode::create(true);
    EXPECT_TRUE(hNode::lock_tap());
    nowMicros_ += 300000;
    EXPECT_FALSE(hNode::lock_tap()) << "0.3 s later, lock still set";
    nowMicros_ += 200000;
    EXPECT_FALSE(hNode::lock_tap()) << "exactly 0.5 s after the guarded tap";
    // Refused taps do not renew the timestamp: had the one at 0.5 s done so, this tap would come
    // only 0.1 s after it and be refused too.
    nowMicros_ += 100000;
    EXPECT_TRUE(hNode::lock_tap()) << "0.6 s after it: handled though the lock was never cleared";
    // The tap that got through has taken the lock again.
    EXPECT_TRUE(hNode::is_locked());
}

TEST_F(hNodeTest, TapGuardClearsItselfAfterTheLockDelayWhileTheScreenRuns) {
    screenWithHelper(true);
    EXPECT_TRUE(hNode::lock_tap());
    EXPECT_TRUE(hNode::is_locked());
    runFor(0.1f);
    EXPECT_FALSE(hNode::is_locked());
    // Still inside the half second, so only the cleared lock can let this tap through.
    nowMicros_ += 300000;
    EXPECT_TRUE(hNode::lock_tap()) << "the lock cleared after 0.05 s, so a tap 0.3 s later counts";
}

TEST_F(hNodeTest, TapGuardDoesNotHoldWhenTheClockWentBack) {
    hNode::create(true);
    EXPECT_TRUE(hNode::lock_tap());
    // An hour back makes the elapsed time negative. Counting that as a quick second tap would
    // block input until the clock caught up.
    nowMicros_ -= 3600LL * 1000000;
    EXPECT_TRUE(hNode::lock_tap());
}

TEST_F(hNodeTest, CreateMovesTheNodeToTheNewScreenAndClearsTheLock) {
    // Running the second scene drops the director's hold on this one, yet its child count is read
    // afterwards.
    engine::RefPtr<Scene> first(screenWithHelper(true));  // kept past its replacement
    hNode::lock_tap();
    Scene* second = runScene(Scene::create());
    hNode* n = hNode::create(false);
    EXPECT_EQ(n, static_cast<hNode*>(hNode::only));
    // create() takes the node off the old screen but does not attach it; the caller adds it to the
    // new one.
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_FALSE(hNode::is_locked());
    EXPECT_FALSE(hNode::getSound());
    second->addChild(n);
    // The lock is cleared by an action, which advances only under the manager that the director
    // steps.
    EXPECT_EQ(n->getActionManager(), director()->getActionManager());
}

TEST_F(hNodeTest, ColourTables) {
    // Numbers outside 1 to 7 fall back to white.
    EXPECT_EQ(ccc3_type_tmp::getcc3By(0), Color3B(255, 255, 255));
    EXPECT_EQ(ccc3_type_tmp::getcc3By(8), Color3B(255, 255, 255));
    EXPECT_EQ(ccc3_type_tmp::getcc3By(-3), Color3B(255, 255, 255));
    EXPECT_EQ(ccc3_type_tmp::getcc3By(1), Color3B(238, 59, 44));
    EXPECT_EQ(ccc3_type_tmp::getcc3By(7), Color3B(255, 220, 0));
    EXPECT_EQ(good_ccc3::gcByNum(13), Color3B(100, 255, 0));
    EXPECT_EQ(good_ccc3::gcByNum(0), Color3B(255, 0, 0));
    EXPECT_EQ(good_ccc3::gcByNum(9), Color3B(255, 0, 100));
    // One below the first entry gives the same colour as 9.
    EXPECT_EQ(good_ccc3::gcByNum(-1), Color3B(255, 0, 100));
}

TEST_F(hNodeTest, RotateActionShorterThanATenthPlacesTheNodeAtOnce) {
    Scene* s = screenWithHelper(true);
    Node* piece = Node::create();
    s->addChild(piece);
    piece->setPosition(100, 100);
    // At 12 steps a second, 0.05 s holds no whole step, so there is no path to fly and the end
    // position is set directly.
    hNode::rotate_action(piece, Vec2(384, 440), Vec2(-500, 900), 200, 50, 0.05f, 3);
    EXPECT_EQ(piece->getPosition(), Vec2(-500, 900));
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
}

TEST_F(hNodeTest, RotateActionSpiralsInAndEndsOnItsLastOrbitAroundTheTarget) {
    Scene* s = screenWithHelper(true);
    Node* piece = Node::create();
    s->addChild(piece);
    const Vec2 centre(384, 440), target(-400, 1500);
    // 300 from the centre is already above the maximum radius of 200, so the spiral shrinks from
    // its first step.
    piece->setPosition(centre + Vec2(300, 0));
    hNode::rotate_action(piece, centre, target, 200, 50, 1.35f, 3);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 2u) << "a rotation sequence and a path";

    // 12 steps a second: 16 steps; 14 spiral steps shrinking by 0.9 from 300 (above the maximum
    // radius), one more shrink after them, so the last point lies 300 * 0.9^15 from the target.
    hNode::rotate_plan plan = hNode::plan_rotate(centre + Vec2(300, 0), centre, target, 200, 50, 1.35f, 3);
    // The start point plus one for each of the 16 steps. The plan takes the same arguments as the
    // action above, so its last point can be compared with where the piece lands.
    ASSERT_EQ(plan.points.size(), 17u);
    EXPECT_EQ(plan.points.front(), centre + Vec2(300, 0));
    EXPECT_NEAR(plan.stepTime, 1.35f / 16, 1e-6);
    // Each step turns 3 x 30 / 1.35, about 66.7 degrees, which makes about 1066.7 after 16 steps.
    EXPECT_NEAR(plan.rotations.back(), 16 * (3 * 30 / 1.35f), 1e-2);

    runFor(1.5f);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
    const Vec2 end = piece->getPosition();
    EXPECT_NEAR(end.x, plan.points.back().x, 1e-2);
    EXPECT_NEAR(end.y, plan.points.back().y, 1e-2);
    // 300 x 0.9^15 is about 61.8, so the piece stops on a small orbit and not on the target
    // itself.
    EXPECT_NEAR(end.distance(target), 300 * std::pow(0.9, 15), 0.05);
    // Compared modulo 360, so whole turns make no difference.
    EXPECT_NEAR(std::fmod(piece->getRotation(), 360.0f), std::fmod(plan.rotations.back(), 360.0f), 0.05);
}

TEST_F(hNodeTest, RotateActionFromTheCentreGrowsToTheMaximumRadiusFirst) {
    // r = 0 is below the minimum: the flight starts at 0.8 x minimum at angle 0, grows by 1.1
    // per step until it passes the maximum, then shrinks.
    hNode::rotate_plan plan = hNode::plan_rotate(Vec2(0, 0), Vec2(0, 0), Vec2(0, 0), 60, 50, 2.0f, 3);
    ASSERT_EQ(plan.points.size(), 25u);
    EXPECT_NEAR(plan.points[0].x, 40, 1e-4);
    EXPECT_NEAR(plan.points[0].y, 0, 1e-4);
    std::vector<float> radii;
    // Centre and target are both the origin, so a point's length is its orbit radius.
    for (const Vec2& p : plan.points) radii.push_back(p.length());
    // The second point keeps the starting radius of 0.8 x 50 = 40; growth shows from the third, 40
    // x 1.1 = 44.
    EXPECT_NEAR(radii[1], 40, 1e-3);
    EXPECT_NEAR(radii[2], 44, 1e-3);
    EXPECT_NEAR(radii[3], 48.4f, 1e-3);
    EXPECT_NEAR(radii[4], 53.24f, 1e-3);
    EXPECT_NEAR(radii[5], 58.564f, 1e-3);
    EXPECT_NEAR(radii[6], 64.4204f, 1e-3) << "passes the maximum of 60: shrinking from here";
    // The first shrink after passing the maximum: 64.4204 x 0.9.
    EXPECT_NEAR(radii[7], 57.97836f, 1e-3);
}

TEST_F(hNodeTest, RemoveNodeIgnoresNullAndOrphansAndMakeRfunRemovesAtTheEndOfASequence) {
    Scene* s = screenWithHelper(true);
    hNode::remove_node(nullptr);
    Node* orphan = Node::create();
    // The extra reference keeps the orphan alive, so its count can show that remove_node()
    // released nothing.
    orphan->retain();
    hNode::remove_node(orphan);
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(orphan->referenceCount(), 2u) << "its own reference and the autorelease pool's";
    orphan->release();

    Node* child = Node::create();
    s->addChild(child);
    hNode::remove_node(child);
    EXPECT_EQ(child->getParent(), nullptr);

    Node* flying = Node::create();
    s->addChild(flying);
    flying->runAction(Sequence::create(DelayTime::create(0.2f), hNode::make_rfun(flying)));
    runFor(0.1f);
    EXPECT_EQ(flying->getParent(), s);
    runFor(0.2f);
    // The scene held the node, which may be destroyed once removed, so the check counts the
    // scene's children and does not touch flying.
    EXPECT_EQ(s->getChildrenCount(), 1u) << "only the helper node is left";
}

TEST_F(hNodeTest, ScaleNodeBreathesAroundTheScaleItHad) {
    Scene* s = screenWithHelper(true);
    Node* button = Node::create();
    s->addChild(button);
    // Unequal scales show that each axis breathes around its own value and not around 1.
    button->setScale(2.0f, 1.0f);
    button->runAction(hNode::make_scale(button));
    // The axes work against each other: x peaks at 2.0 x 1.05 = 2.1 after 1.5 s, when y is at its
    // base of 1.0, and at 3.0 s the roles are swapped. Halfway between, both stand at half of the
    // 5 percent rise.
    struct Step {
        float at;
        float sx, sy;
    } steps[] = {{0.75f, 2.05f, 1.025f}, {1.5f, 2.1f, 1.0f}, {2.25f, 2.05f, 1.025f}, {3.0f, 2.0f, 1.05f}};
    float t = 0;
    for (const Step& st : steps) {
        // t carries over between rows, so the times count from the start. The half frame of slack
        // absorbs rounding in the sum, and a frame too many shifts x by only about 0.001, well
        // within the tolerance.
        while (t < st.at + 1.0f / 120) {
            frame();
            t += 1.0f / 60;
        }
        EXPECT_NEAR(button->getScaleX(), st.sx, 0.01f) << st.at;
        EXPECT_NEAR(button->getScaleY(), st.sy, 0.01f) << st.at;
    }
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u) << "the breathing goes on for ever";
    hNode::scale_node(nullptr);
}

class Counter : public Ref {
public:
    virtual void add(int n) { total += n; }
    int total = 0;
};
// Doubles the argument so that the total tells which version ran: 10 for the override, 5 for the
// base.
class DoubleCounter : public Counter {
public:
    void add(int n) override { total += 2 * n; }
};

TEST_F(hNodeTest, CallFuncCallsAVirtualMemberWithItsArgumentAndCopiesIt) {
    DoubleCounter* c = new DoubleCounter();
    Counter* base = c;
    // Both the pointer and the method are named through the base class, so the override is reached
    // only by virtual dispatch.
    auto* call = hCallFunc<int>::create(base, &Counter::add, 5);
    ASSERT_NE(call, nullptr);
    call->execute();
    EXPECT_EQ(c->total, 10) << "the override runs";
    // The copy carries the target, the method and the argument, so running it adds another 2 x 5.
    hCallFunc<int>* copy = call->copyWithZone();
    copy->execute();
    EXPECT_EQ(c->total, 20);
    EXPECT_EQ(copy->getArgument(), 5);
    EXPECT_EQ(hCallFunc<int>::create(static_cast<Counter*>(nullptr), &Counter::add, 1), nullptr);
    // Gives up the reference that came with new.
    c->release();
}

TEST_F(hNodeTest, MoveByOneMovesOneAxisAndLeavesTheOtherToAnotherAction) {
    Scene* s = screenWithHelper(true);
    Node* n = Node::create();
    s->addChild(n);
    n->setPosition(10, 20);
    // Both actions run at the same time on one node. If either wrote the whole position, it would
    // undo the other's axis.
    n->runAction(hMoveByOne<true>::create(0.5f, 50));
    n->runAction(hMoveByOne<false>::create(0.5f, -20));
    // Longer than the 0.5 s moves, so both have ended exactly at 10 + 50 = 60 and 20 - 20 = 0.
    runFor(0.6f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    EXPECT_FLOAT_EQ(n->getPositionY(), 0);
}

TEST_F(hNodeTest, AnchorSettersTurnOffIgnoreAnchorAndSetTheAnchor) {
    // In the setters' suffixes the first letter picks the x of the anchor and the second the y.
    struct Case {
        void (*set)(Node*);
        Vec2 anchor;
    } cases[] = {{setAp_lb, {0, 0}},   {setAp_mb, {0.5f, 0}}, {setAp_rb, {1, 0}}, {setAp_lm, {0, 0.5f}},
                 {setAp_mm, {0.5f, 0.5f}}, {setAp_rm, {1, 0.5f}}, {setAp_lt, {0, 1}}, {setAp_rt, {1, 1}}};
    for (const Case& c : cases) {
        Node* n = Node::create();
        // Switched on first, so that the check below proves the setter turned it off.
        n->ignoreAnchorPointForPosition(true);
        c.set(n);
        EXPECT_FALSE(n->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(n->getAnchorPoint(), c.anchor);
        // A null node is accepted and ignored.
        c.set(nullptr);
    }
    Node* n = Node::create();
    setAp_at(n, 0.25f, 0.75f);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.25f, 0.75f));
}

}  // namespace

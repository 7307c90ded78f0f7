/*
 * Exercises the named scene stack: pushing, replacing, popping and jumping to a screen by name,
 * with the result read from the running scene, the stack's names and the message boxes. A
 * requested change takes effect at the next frame, so a test runs frame() before looking, or
 * settle() when a slide has to finish first. Refusals show up as a message box and an unchanged
 * stack. The stack is shared state that outlives a test, so the fixture resets it on both sides.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "ZuFixture.h"
#include "ZuScene.h"
#include "ZuText.h"

using namespace zutest;

namespace {

// Screens for the stack: each name has a creator built by the common recipe.
template <int N>
struct Screen : public engine::Layer {
    static const char* name();
    // Hands its own address to zu_build_scene along with the name, so the scene comes with the
    // function that can build it again; numbered() passes nullptr there instead.
    static ZuScene* __scene1() { return zu_build_scene<Screen<N>>(name(), &Screen<N>::__scene1); }
};
template <> const char* Screen<0>::name() { return "csMain"; }
template <> const char* Screen<1>::name() { return "csMap"; }
template <> const char* Screen<2>::name() { return "csHelp"; }
template <> const char* Screen<3>::name() { return "csGame"; }

// Screens "s0", "s1", ...; the scene keeps a pointer to its name, so names never move.
ZuScene* numbered(int i) {
    // push_back on a deque leaves existing elements in place, while a growing vector would move
    // the strings and leave earlier c_str() pointers dangling. Being static, the names also
    // outlive the scenes. A first call with 12 fills in "s0" to "s12".
    static std::deque<std::string> names;
    while (static_cast<int>(names.size()) <= i) names.push_back("s" + std::to_string(names.size()));
    return zu_build_scene<engine::Layer>(names[static_cast<size_t>(i)].c_str(), nullptr);
}

class ZuSceneTest : public ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        // Must come before runWithScene, so that "csMain" becomes the root of an empty stack and
        // not an entry above leftovers from another test.
        __zu_scene_stack_reset();
        director()->runWithScene(Screen<0>::__scene1());
        frame();
    }
    void TearDown() override {
        __zu_scene_stack_reset();
        ZuFixture::TearDown();
    }
    std::string running() {
        // While a slide runs, the running scene is a transition and not a ZuScene, so the cast
        // gives null and the class name is returned instead of a screen name.
        auto* s = dynamic_cast<ZuScene*>(director()->getRunningScene());
        return s ? s->getSceneName() : std::string(director()->getRunningScene()->className());
    }
    // Without a box this is an empty string, so a search for some text in it fails as it should.
    std::string lastText() { return boxes().empty() ? std::string() : boxes().back().text; }
    // Frames until no transition runs.
    void settle() {
        frame();  // a change asked for takes effect at the next frame
        // The limit of 120 frames, about two seconds, is well above the longest slide used here
        // (0.5 s). A transition that never ends then shows up as a failed check and not as a hang.
        for (int i = 0; i < 120 && !dynamic_cast<ZuScene*>(director()->getRunningScene()); ++i) frame();
        frame();
    }
};

}  // namespace

TEST_F(ZuSceneTest, TheLaunchScreenIsTheRootAndTheStackTextListsNames) {
    EXPECT_EQ(running(), "csMain");
    EXPECT_EQ(zu_get_scene_stack_name_array(), std::vector<std::string>{"csMain"});
    zu_push_scene_from_normal(Screen<1>::__scene1());
    frame();
    // The stack text is GBK and is converted before comparing. The literal is split before
    // "csMain" because its "c" would otherwise be read as one more digit of the hex escape.
    EXPECT_EQ(zu_gbk_to_utf8(zu_get_scene_stack_string()), "\xe2\x97\x8f\xe2\x97\x8f \xe7\x8e\xb0\xe6\x9c\x89\xe5\x9c\xba\xe6\x99\xaf\xe6\xa0\x88\xef\xbc\x9a" "csMain > csMap \xe2\x97\x8f\xe2\x97\x8f");
}

TEST_F(ZuSceneTest, TwelveEntriesAreReachableAndAThirteenthPushIsRefused) {
    // The root plus "s1" to "s11" makes twelve entries. The names all differ, so the rule on
    // repeated names cannot be what refuses the thirteenth.
    for (int i = 1; i < 12; ++i) {
        zu_push_scene_from_normal(numbered(i));
        frame();
    }
    EXPECT_EQ(__zu_scene_stack().size(), 12u);
    EXPECT_TRUE(boxes().empty());
    zu_push_scene_from_normal(numbered(12));
    frame();
    EXPECT_EQ(__zu_scene_stack().size(), 12u);
    EXPECT_EQ(running(), "s11");
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(lastText().find("12"), std::string::npos);
}

TEST_F(ZuSceneTest, AScreenOfTheRunningNameMayBePushedButNotOneFurtherDown) {
    zu_push_scene_from_normal(Screen<1>::__scene1());
    frame();
    // The same name as the running screen is accepted, giving csMain, csMap, csMap. "csMain" is
    // then refused because it lies further down, and the count stays at 3.
    zu_push_scene_from_normal(Screen<1>::__scene1());
    frame();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(__zu_scene_stack().size(), 3u);
    zu_push_scene_from_normal(Screen<0>::__scene1());
    frame();
    EXPECT_EQ(__zu_scene_stack().size(), 3u);
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(lastText().find("csMain"), std::string::npos);
}

TEST_F(ZuSceneTest, APushFromTheLeftIsUndoneByASlideFromTheRightWithTheSameTiming) {
    zu_push_scene_from_left(Screen<1>::__scene1(), 0.3f, 10);
    frame();
    EXPECT_STREQ(director()->getRunningScene()->className(), "ZuTransitionSlideInL");
    settle();
    EXPECT_EQ(running(), "csMap");
    // No slide is named here: the pop takes it from the entry made by the push and mirrors the
    // side, so in from the left becomes back from the right.
    __zu_pop_scene(nullptr, 0);
    frame();
    auto* t = dynamic_cast<ZuTransitionSlideInR*>(director()->getRunningScene());
    ASSERT_NE(t, nullptr) << director()->getRunningScene()->className();
    EXPECT_FLOAT_EQ(t->getDuration(), 0.3f);
    // The gap of 10 given to the push comes back as a half gap of 5.
    EXPECT_FLOAT_EQ(t->getHalfGap(), 5.0f);
    settle();
    EXPECT_EQ(running(), "csMain");
    EXPECT_EQ(__zu_scene_stack().size(), 1u);
}

TEST_F(ZuSceneTest, APlainReplaceKeepsTheKindItsEntryWasPushedWith) {
    zu_push_scene_from_top(Screen<1>::__scene1(), 0.2f, 0);
    settle();
    // Only the screen changes: csHelp takes over the entry that csMap was pushed with, from the
    // top, so popping it brings csMain in from the bottom. A normal replace has no slide, hence
    // one frame is enough.
    zu_replace_scene_from_normal(Screen<2>::__scene1());
    frame();
    EXPECT_EQ(running(), "csHelp");
    __zu_pop_scene(nullptr, 0);
    frame();
    EXPECT_NE(dynamic_cast<ZuTransitionSlideInB*>(director()->getRunningScene()), nullptr)
        << director()->getRunningScene()->className();
    settle();
    EXPECT_EQ(running(), "csMain");
}

TEST_F(ZuSceneTest, PoppingToTheRunningScreenOrWithOnlyTheRootFails) {
    __zu_pop_to(nullptr, 0, "csMain", false, nullptr, SLIDE_NORMAL, 0, 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(lastText().find("csMain"), std::string::npos);
    // Moves the clock on, because a second message box within half a second of the first would be
    // suppressed and the count below would stay at 1.
    advance(1.0);
    __zu_pop_scene_to_root_and_recreate(nullptr, 0);
    EXPECT_EQ(boxes().size(), 2u);
    frame();
    EXPECT_EQ(running(), "csMain");
}

TEST_F(ZuSceneTest, PopToRootAndReplaceShutsTheRootDownAndLeavesOnlyTheNewScreen) {
    zu_push_scene_from_normal(Screen<1>::__scene1());
    frame();
    zu_push_scene_from_normal(Screen<2>::__scene1());
    frame();
    zu_pop_to_root_and_replace_from_left(Screen<3>::__scene1(), 0.2f, 8);
    frame();
    EXPECT_STREQ(director()->getRunningScene()->className(), "ZuTransitionSlideInL") << "enters from the left";
    settle();
    EXPECT_EQ(running(), "csGame");
    EXPECT_EQ(zu_get_scene_stack_name_array(), std::vector<std::string>{"csGame"});
    // The director's own scene count is checked as well as the names, since both have to shrink to
    // the one new screen.
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(ZuSceneTest, GoingToAScreenOnTheStackPopsBackAndRebuildsIt) {
    zu_push_scene_from_normal(Screen<1>::__scene1());
    frame();
    // Kept as a bare address for the comparison below. The layer may be gone after the jump, so it
    // must not be dereferenced.
    engine::Layer* kept = __zu_find_scene_in_statck("csMain");
    ASSERT_NE(kept, nullptr);
    zu_goto_scene("csMain", &Screen<0>::__scene1);
    frame();
    EXPECT_EQ(running(), "csMain");
    auto* now = dynamic_cast<ZuScene*>(director()->getRunningScene());
    EXPECT_NE(now->getSceneLayer(), kept) << "re-created, not the kept instance";
    // The jump to csMain popped csMap off the stack, so this name is no longer found there and the
    // running root is replaced instead.
    zu_goto_scene("csMap", &Screen<1>::__scene1);
    frame();
    EXPECT_EQ(running(), "csMap");
    EXPECT_EQ(zu_get_scene_stack_name_array(), std::vector<std::string>{"csMap"}) << "a replace renames the root";
}

TEST_F(ZuSceneTest, ChangesWhileATransitionRunsAreRefused) {
    zu_replace_scene_from_right(Screen<1>::__scene1(), 0.5f, 8);
    frame();
    // One frame into a 0.5 s slide the transition is still running. The refusal box appears at
    // once, without a frame, and the request is dropped and not queued: csMap is still the running
    // screen after the slide.
    zu_replace_scene_from_normal(Screen<2>::__scene1());
    ASSERT_FALSE(boxes().empty());
    settle();
    EXPECT_EQ(running(), "csMap");
}

TEST_F(ZuSceneTest, TheBackKeyPopsOrFollowsItsRegistration) {
    auto* scene = dynamic_cast<ZuScene*>(director()->getRunningScene());
    zu_try_pop_scene(scene->getSceneLayer());
    frame();
    EXPECT_EQ(running(), "csMain") << "one entry, no registration: nothing";
    zu_reg_back_to_scene(scene->getSceneLayer(), &Screen<1>::__scene1, SLIDE_FROM_RIGHT, nullptr);
    zu_try_pop_scene(scene->getSceneLayer());
    frame();
    auto* t = dynamic_cast<ZuTransitionSlideInR*>(director()->getRunningScene());
    ASSERT_NE(t, nullptr);
    // The registration gives a side but no timing, so these are the defaults: half a second and a
    // half gap of 4.
    EXPECT_FLOAT_EQ(t->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(t->getHalfGap(), 4.0f);
    settle();
    EXPECT_EQ(running(), "csMap");
}

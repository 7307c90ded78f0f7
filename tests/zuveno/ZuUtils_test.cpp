/*
 * Checks the framework's utilities through what they leave behind: message boxes recorded by the
 * base fixture, log lines caught here, the clip stack's rectangles, the nodes in a scene and
 * whether the director has ended. advance() moves the clock that limits how often boxes appear,
 * while frame() lets the director carry out work such as ending. Several tests therefore advance
 * the clock between boxes, or a later box would be held back.
 */
#include <gtest/gtest.h>

#include "engine/core/Shutdown.h"

#include <string>
#include <vector>

#include "ZuFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using engine::Rect;
using engine::Vec2;

namespace {

class ZuUtils : public zutest::ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object goes away.
        previousSink_ = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& text) {
            lines_.push_back(tag + ": " + text);
        });
    }
    void TearDown() override {
        engine::setLogSink(previousSink_);
        ZuFixture::TearDown();
    }
    bool logged(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines_;
    engine::LogSink previousSink_;
};

TEST_F(ZuUtils, MessageBoxesCloserThanHalfASecondShowOnlyTheFirst) {
    zu_msg_utf8("t", "first %d", 1);
    advance(0.2);
    zu_msg_utf8("t", "second");
    advance(0.4);  // 0.6 s after the first box shown
    // Only 0.4 s have passed since the suppressed box, so the half second has to be counted from
    // the last box shown, not from the last request.
    zu_msg_utf8("t", "third");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "first 1");
    EXPECT_EQ(boxes()[1].text, "third");
    // The suppressed one is still in the log.
    EXPECT_TRUE(logged("msgbox title=t, text=second"));
}

TEST_F(ZuUtils, ClockSetBackDoesNotSilenceMessageBoxes) {
    zu_msg_utf8("first");
    // The elapsed time is now minus one hour. It is less than half a second, yet it must not count
    // as too soon, or boxes would stay silent until the clock caught up.
    advance(-3600);
    zu_msg_utf8("after the clock went back");
    advance(0.1);
    // Held back because the box before it stored the new, earlier time.
    zu_msg_utf8("too soon");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, "after the clock went back");
}

TEST_F(ZuUtils, MessageBoxTextFormsAndEncodings) {
    zu_msg_utf8("Thank you.");
    advance(1);
    // A null title and a null text both become the word NULL. The forms with one argument use it
    // as title and text alike.
    zu_msg_utf8(nullptr, nullptr);
    advance(1);
    // "提示" / "金币%d" in GBK.
    zu_msg_gbk("\xcc\xe1\xca\xbe", "\xbd\xf0\xb1\xd2%d", 25);
    advance(1);
    zu_msg_gbk("\xcc\xe1\xca\xbe");
    ASSERT_EQ(boxes().size(), 4u);
    EXPECT_EQ(boxes()[0].title, "Thank you.");
    EXPECT_EQ(boxes()[0].text, "Thank you.");
    EXPECT_EQ(boxes()[1].title, "NULL");
    EXPECT_EQ(boxes()[1].text, "NULL");
    EXPECT_EQ(boxes()[2].title, "提示");
    EXPECT_EQ(boxes()[2].text, "金币25");
    EXPECT_EQ(boxes()[3].text, "提示");
}


struct HookLog {
    std::vector<std::string> calls;
};
// Hooks are plain functions with one pointer argument, which carries their label here, so the log
// is reached through this global. It must point to a living HookLog whenever hooks can run.
HookLog* g_hookLog = nullptr;
void hookA(void* arg) { g_hookLog->calls.push_back(std::string("A:") + static_cast<const char*>(arg)); }
void hookB(void* arg) { g_hookLog->calls.push_back(std::string("B:") + static_cast<const char*>(arg)); }
// Adds a hook while the list is being run. The new one goes to the end, so "late" comes after "3",
// which was already waiting.
void hookAddsAnother(void*) {
    g_hookLog->calls.push_back("adder");
    zu_atexit(hookB, const_cast<char*>("late"));
}

TEST_F(ZuUtils, ExitHooksRunInOrderAtShutdownAndNotBefore) {
    HookLog log;
    g_hookLog = &log;
    zu_atexit(hookA, const_cast<char*>("1"));
    zu_atexit(hookB, const_cast<char*>("2"));
    zu_atexit(hookAddsAnother, nullptr);
    zu_atexit(hookA, const_cast<char*>("3"));
    // A touch passes the hook list by: it never claims one.
    director()->runWithScene(engine::Scene::create());
    frame();
    touchBegin(1, 10, 10);
    touchEnd(1, 10, 10);
    EXPECT_TRUE(log.calls.empty());
    engine::Director::destroyInstance();
    EXPECT_TRUE(log.calls.empty()) << "the director's end is not the program's";
    // The framework's context added a shutdown step to the engine when it was made, so ending the
    // engine runs the hooks with no direct call to zu_shutdown().
    engine::shutdown();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A:1", "B:2", "adder", "A:3", "B:late"}));
    // A new run starts a new list.
    log.calls.clear();
    zu_atexit(hookA, const_cast<char*>("again"));
    zu_shutdown();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A:again"}));
    // The first shutdown destroyed the context with its list, so nothing is left to run a second
    // time.
    zu_shutdown();
    EXPECT_EQ(log.calls.size(), 1u) << "each hook runs once";
    g_hookLog = nullptr;
}

TEST_F(ZuUtils, ClipStackIntersectsNestedRectanglesAndRestoresThem) {
    ZuScissorStack* clip = ZuScissorStack::shareZuScissorStack();
    EXPECT_EQ(clip, ZuScissorStack::shareZuScissorStack());
    auto* node = engine::Node::create();
    node->setPosition(100, 100);
    clip->push(node, 0, 0, 400, 300);  // world (100, 100, 400, 300)
    EXPECT_EQ(clip->top(), Rect(100, 100, 400, 300));
    EXPECT_EQ(renderer_.scissorDepth(), 1);
    // Without a node the numbers are world coordinates. x 300 to 800 cut by 100 to 500 leaves 300
    // to 500, and y 50 to 250 cut by 100 to 400 leaves 100 to 250.
    clip->push(nullptr, 300, 50, 500, 200);
    EXPECT_EQ(clip->top(), Rect(300, 100, 200, 150));
    // An empty rectangle still takes a level, so that each push can be matched by one pop.
    clip->push(nullptr, 0, 0, 50, 50);  // outside: empty
    EXPECT_EQ(clip->top().size, engine::Size(0, 0));
    EXPECT_EQ(renderer_.scissorDepth(), 3);
    clip->pop();
    clip->pop();
    EXPECT_EQ(clip->top(), Rect(100, 100, 400, 300));
    EXPECT_EQ(renderer_.scissorDepth(), 1);
    // Reports the level still open but does not close it; the next pop does.
    clip->AssertIsNull();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "GL_SCISSOR_TEST AssertIsNull.");
    clip->pop();
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(renderer_.scissorDepth(), 0);
    // Without this second the next box would fall under the half-second limit and not be recorded.
    advance(1);
    // Popping an empty stack reports it and leaves the renderer's depth at zero.
    clip->pop();
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].title, "GL_SCISSOR_TEST pop twice.");
    EXPECT_EQ(boxes()[1].text, "GL_SCISSOR_TEST pop twice.");
    EXPECT_EQ(renderer_.scissorDepth(), 0);
}

TEST_F(ZuUtils, ClipOfZeroWidthIsStillOneUnitWide) {
    ZuScissorStack* clip = ZuScissorStack::shareZuScissorStack();
    auto* node = engine::Node::create();
    node->setScale(2);
    node->setPosition(10, 10);
    // Scaling by 2 leaves a zero size at zero, so the one-unit minimum is what makes this box 1 x
    // 1. It stands at world (20, 20), inside the next rectangle from (10, 10) to (30, 30).
    clip->push(node, 5, 5, 0, 0);
    EXPECT_EQ(clip->top().size, engine::Size(1, 1));
    clip->push(node, 0, 0, 10, 10);  // scaled: 20 x 20 in world space, cut to the one-unit box
    EXPECT_EQ(clip->top().size, engine::Size(1, 1));
    clip->pop();
    clip->pop();
    clip->AssertIsNull();
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ZuUtils, FullClipRectangleSpansTheWindowAndShrinks) {
    setScreen(1536, 2048);  // visible 768 x 1024 from (0, 128)
    auto* scene = engine::Scene::create();
    // The numbers pair up as shift and shrink: x = 0 + 10, width = 768 - 20, y = 128 + 5, height =
    // 1024 - 30. The right margin is therefore 20 - 10 = 10, not 20.
    s_set_clip_rect_full(scene, true, 10, 20, 5, 30);
    EXPECT_EQ(ZuScissorStack::shareZuScissorStack()->top(), Rect(10, 133, 748, 994));
    s_close_clip_rect();
    EXPECT_TRUE(ZuScissorStack::shareZuScissorStack()->empty());
}

TEST_F(ZuUtils, VersionCheckRunsOncePerRun) {
    zu_show_version(2, 168);
    EXPECT_TRUE(logged("V2.168"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(director()->isEnded());
    // This pair would not match the library either, so the missing box shows that the check is
    // skipped after the first call.
    zu_show_version(1, 1);  // second call: nothing
    EXPECT_TRUE(boxes().empty());
    frame();
    EXPECT_FALSE(director()->isEnded());

    // Makes the check pending again. The lower number is padded to three digits, so 7 is logged as
    // 007.
    __zu_utils_reset();
    zu_show_version(2, 7);
    EXPECT_TRUE(logged("V2.007"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "●●  头文件与库文件不对应。  ●●");
    frame();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ZuUtils, TouchCounterWrapsFrom99To10) {
    std::vector<std::string> seen;
    for (int i = 0; i < 101; ++i) seen.push_back(zu_get_touch_counter(nullptr));
    EXPECT_EQ(seen[0], "1");
    EXPECT_EQ(seen[98], "99");
    // The 100th call gives 10 instead of 100, so from the tenth call on the text keeps two digits.
    EXPECT_EQ(seen[99], "10");
    EXPECT_EQ(seen[100], "11");
}

TEST_F(ZuUtils, DebugLogWritesThroughThePlatformLogWhileOn) {
    __ZULOG2("\xbd\xf0\xb1\xd2=%d", 7);  // "金币=7" in GBK
    EXPECT_TRUE(logged("ZUZU: 金币=7"));
    lines_.clear();
    zu_set_debuglog_enable(false);
    __ZULOG2("hidden");
    EXPECT_FALSE(logged("hidden"));
}

TEST_F(ZuUtils, KeyTipsStripComesAndGoesWithTheSwitch) {
    auto* scene = engine::Scene::create();
    zu_key_tips_request(scene);
    EXPECT_EQ(scene->getChildByTag(kZuKeyTipsTag), nullptr);
    zu_key_tips_set_show();
    zu_key_tips_request(scene);
    // The second request finds the strip already there and must not add another.
    zu_key_tips_request(scene);
    engine::Node* strip = scene->getChildByTag(kZuKeyTipsTag);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // 100 window pixels of 1280 on a 1280-unit visible height, along the top edge.
    EXPECT_EQ(strip->getContentSize(), engine::Size(768, 100));
    EXPECT_EQ(strip->getBoundingBox(), Rect(0, 1180, 768, 100));
    ASSERT_EQ(strip->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(strip->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "CTRL+A,S,D,F,G,H,R,M");
    EXPECT_FLOAT_EQ(label->getFontSize(), 60);
    EXPECT_EQ(label->getPosition(), Vec2(384, 50));
    zu_key_tips_set_hide();
    // The strip is brought in line with the switch by a request, so the test makes one before
    // looking.
    zu_key_tips_request(scene);
    EXPECT_EQ(scene->getChildByTag(kZuKeyTipsTag), nullptr);
}

TEST_F(ZuUtils, ScheduleOnceCallsBackAfterTheDelay) {
    auto* scene = engine::Scene::create();
    runScene(scene);
    auto* object = engine::Node::create();
    std::vector<engine::Ref*> got;
    // The object is in no scene, so the pending call's reference is what keeps it alive over the
    // frames until the callback gets it.
    zu_scheduleOnce(scene, 0.1f, scene, [&](engine::Ref* o) { got.push_back(o); }, object);
    // Three frames fall short of the 0.1 s delay; the five after them carry it past.
    frames(3);
    EXPECT_TRUE(got.empty());
    frames(5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], object);
    EXPECT_EQ(zu_scheduleOnce(nullptr, 0.1f, nullptr, [](engine::Ref*) {}, nullptr), nullptr);
}

}  // namespace

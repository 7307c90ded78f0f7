/*
 * Drives the director frame by frame and checks when scene changes happen and which lifecycle
 * callbacks they cause. Scenes append their callbacks to a vector reached through a file-wide
 * pointer, which the fixture aims at its own log for the length of a test. Calls such as replace,
 * push and pop are requests that the next frame carries out, so the tests step a frame before they
 * compare the log. The remaining tests count live objects, timers and touch handlers, or check
 * that time stops when it should.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Transition.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Null outside a running test, so the callbacks below check it before they write.
std::vector<std::string>* g_log = nullptr;

class LoggingScene : public Scene {
public:
    // Returns an autoreleased scene: the caller holds no reference and must hand it to the
    // director or a parent before the pool drains.
    static LoggingScene* create(const std::string& name) {
        auto* s = new LoggingScene();
        s->init();
        s->setName(name);
        s->autorelease();
        return s;
    }
    // Each override calls the base class first, so a line in the log means the base work for that
    // step is already done.
    void onEnter() override {
        Scene::onEnter();
        if (g_log) g_log->push_back("enter " + name_);
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        if (g_log) g_log->push_back("entered " + name_);
    }
    void onExit() override {
        Scene::onExit();
        if (g_log) g_log->push_back("exit " + name_);
    }
    void cleanup() override {
        Scene::cleanup();
        if (g_log) g_log->push_back("cleanup " + name_);
    }
};

// Moves its target right by one unit per step: enough to keep an action running.
class Creep : public ActionInterval {
public:
    static Creep* create(float d) {
        auto* c = new Creep();
        c->initWithDuration(d);
        c->autorelease();
        return c;
    }
    Creep* clone() const override { return create(duration_); }
    // Sets the position from progress t rather than adding to it, so x is 50 at t = 0.5 however
    // many frames led there.
    void update(float t) override {
        if (target_) target_->setPositionX(t * 100);
    }
};

class DirectorTest : public EngineFixture {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        EngineFixture::SetUp();
        g_log = &log;
    }
    // The base teardown runs while the pointer is still set, so a scene callback it triggers finds
    // a live vector. Clearing the pointer first would lose those lines, and leaving it set would
    // let it dangle once the fixture is destroyed.
    void TearDown() override {
        EngineFixture::TearDown();
        g_log = nullptr;
    }
};

}  // namespace

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    Scene* a = LoggingScene::create("a");
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frame();
    EXPECT_EQ(director()->getRunningScene(), a);
    Scene* b = LoggingScene::create("b");
    director()->replaceScene(b);
    // Until the frame runs, the old scene stays current and the new one is visible as the next
    // scene.
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getNextScene(), b);
    frame();
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST_F(DirectorTest, ReplacePushAndPopEnterAndExitInOrder) {
    runScene(LoggingScene::create("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "entered a"}));

    log.clear();
    director()->replaceScene(LoggingScene::create("b"));
    frame();
    // The old scene is fully torn down before the new one enters, so the two are not active
    // together when no transition is used.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "cleanup a", "enter b", "entered b"}));

    log.clear();
    director()->pushScene(LoggingScene::create("c"));
    frame();
    // The missing "cleanup b" is the point: a push makes the covered scene exit but keeps its
    // actions and timers for the return.
    EXPECT_EQ(log, (std::vector<std::string>{"exit b", "enter c", "entered c"})) << "a covered scene is kept";
    EXPECT_EQ(director()->getSceneCount(), 2u);

    log.clear();
    director()->popScene();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"exit c", "cleanup c", "enter b", "entered b"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    runScene(LoggingScene::create("only"));
    log.clear();
    director()->popScene();
    // The pop is just a request here; the director ends when the following frame finds no scene
    // left to show.
    EXPECT_FALSE(director()->isEnded());
    frame();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"exit only", "cleanup only"}));
    frame();  // further frames do nothing
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DirectorTest, PopToRootCleansUpEveryPoppedScene) {
    runScene(LoggingScene::create("root"));
    director()->pushScene(LoggingScene::create("mid"));
    frame();
    director()->pushScene(LoggingScene::create("top"));
    frame();
    log.clear();
    director()->popToRootScene();
    frame();
    // The middle scene had already exited when the top one covered it, so it gets cleanup without
    // a second exit. The top scene was running and gets both.
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup mid", "exit top", "cleanup top", "enter root", "entered root"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ASlideTransitionHandsOverAfterItsDuration) {
    runScene(LoggingScene::create("a"));
    Scene* b = LoggingScene::create("b");
    log.clear();
    director()->replaceScene(TransitionSlideInL::create(0.5f, b));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter b"}));
    EXPECT_LT(b->getPositionX(), 0) << "the new scene starts off the left edge";
    // Fifteen frames fall inside the half-second slide and the next twenty carry it past its end.
    frames(15);
    EXPECT_GT(b->getPositionX(), -768);
    EXPECT_LT(b->getPositionX(), 0);
    frames(20);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    // Both scenes are active during the slide: the new one enters first, and the old one exits
    // when the slide ends. Cleanup of the old scene comes last, after the new one has been told
    // that the transition is over.
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "exit a", "entered b", "cleanup a"}));
}

TEST_F(DirectorTest, ReplacedSceneWithNodesActionsAndTimersFreesEverything) {
    // Taken after the fixture's setup, so the engine's own objects are part of the baseline and do
    // not disturb the difference.
    int64_t before = Ref::liveCount();
    {
        Scene* s = Scene::create();
        for (int i = 0; i < 50; ++i) {
            Layer* l = Layer::create();
            Node* n = Node::create();
            l->addChild(n);
            s->addChild(l);
            // The ten-second action and the repeating timer are still active after three frames,
            // so they must be released by the scene's cleanup and not by running out.
            n->runAction(Creep::create(10.0f));
            l->schedule([](float) {}, 0.1f, "tick");
            l->setTouchEnabled(true);
        }
        runScene(s);
        frames(3);
    }
    runScene(Scene::create());
    frame();
    // Only the new, empty scene is alive.
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(director()->getActionManager()->targetCount(), 0u);
    EXPECT_EQ(director()->getTouchDispatcher()->handlerCount(), 0u);
}

TEST_F(DirectorTest, StoppedAnimationFreezesTimeAndPauseStopsTheScheduler) {
    Scene* s = runScene(Scene::create());
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, "tick");
    frames(2);
    director()->stopAnimation();
    frames(5);
    EXPECT_EQ(ticks, 2);
    director()->startAnimation();
    // Animation is running again here, so the count staying at 2 is now due to the pause alone.
    director()->pause();
    frames(5);
    EXPECT_EQ(ticks, 2);
    director()->resume();
    frame();
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorTest, ASceneCoveredByAPushedTransitionIsKeptAndComesBackOnPop) {
    Scene* a = LoggingScene::create("a");
    runScene(a);
    log.clear();
    director()->pushScene(TransitionSlideInR::create(0.2f, LoggingScene::create("b")));
    frames(16);
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
    EXPECT_EQ(std::count(log.begin(), log.end(), "cleanup a"), 0) << "a pushed-over scene is not cleaned up";
    // Two and not three: once the slide is over, the incoming scene takes the transition's place
    // on the stack.
    EXPECT_EQ(director()->getSceneCount(), 2u);
    log.clear();
    director()->popScene();
    frame();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"exit b", "cleanup b", "enter a", "entered a"}));
}

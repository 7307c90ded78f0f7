#pragma once
// Shared by the action tests: a fixture with a running scene on the director's action manager,
// and a probe action that records what is done to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace actiontest {

using namespace engine;

constexpr float kFrame = 1 / 60.0f;

// Records "start X", "X 0.5" (updates, progress to 3 significant digits) and "stop X".
class Probe : public ActionInterval {
public:
    static Probe* create(std::vector<std::string>* log, const std::string& name, float duration) {
        auto* p = new Probe();
        p->log_ = log;
        p->name_ = name;
        p->initWithDuration(duration);
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back("start " + name_);
    }
    void update(float t) override {
        char buf[32];
        snprintf(buf, sizeof buf, " %.3g", static_cast<double>(t));
        // Only the real end reads "1": progress just short of it reads 0.999.
        if (t < 1 && std::string(buf) == " 1") snprintf(buf, sizeof buf, " 0.999");
        log_->push_back(name_ + buf);
    }
    void stop() override {
        log_->push_back("stop " + name_);
        ActionInterval::stop();
    }
    Probe* clone() const override { return create(log_, name_, duration_); }
    Probe* reverse() const override { return create(log_, name_ + "'", duration_); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director_ = Director::getInstance();
        scene_ = Scene::create();
        director_->runWithScene(scene_);
        director_->mainLoop(0);  // the scene becomes the running one
        ASSERT_TRUE(scene_->isRunning());
    }
    void TearDown() override { Director::destroyInstance(); }

    // A node on stage, at (10, 20) with every other property at its default.
    Node* addNode() {
        Node* n = Node::create();
        n->setPosition(10, 20);
        scene_->addChild(n);
        return n;
    }
    ActionManager* manager() const { return director_->getActionManager(); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) manager()->update(dt);
    }

    Director* director_ = nullptr;
    Scene* scene_ = nullptr;
    // Probe logs live here: actions still running at the end are stopped in TearDown.
    std::vector<std::string> log;
};

}  // namespace actiontest

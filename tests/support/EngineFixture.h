#pragma once
// A fresh director for each test, torn down afterwards, with a null renderer attached and
// helpers to run frames and to feed touches in design units.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() { return engine::Director::getInstance(); }
    void frame(float dt = 1.0f / 60.0f) { director()->mainLoop(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs `scene` and brings it in (one frame).
    engine::Scene* runScene(engine::Scene* scene);
    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void touchCancel(int id, float x, float y);

    engine::NullRenderer renderer_;
    int64_t liveAtStart_ = 0;
};

}  // namespace enginetest

// Retained drawing: a frame is drawn again only where it changed, and not at all when nothing
// changed, with the same pixels as drawing every frame whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/LayerColor.h"

using namespace engine;

namespace {

class RetainedFrames : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        offscreen_ = createOffscreenRenderer(192, 320, error);
        ASSERT_NE(offscreen_, nullptr) << error;
        director()->getOpenGLView()->setFrameSize(Size(192, 320));
        director()->getOpenGLView()->setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
        Scene* s = Scene::create();
        s->addChild(LayerColor::create(Color4B(40, 120, 200, 255), 768, 1280));
        mover_ = LayerColor::create(Color4B(250, 200, 30, 200), 120, 120);
        mover_->setPosition(Vec2(100, 100));
        s->addChild(mover_);
        other_ = LayerColor::create(Color4B(200, 30, 60, 255), 200, 80);
        other_->setPosition(Vec2(450, 1000));
        s->addChild(other_);
        runScene(s);
        director()->setRenderer(offscreen_.get());
    }
    void TearDown() override {
        director()->setRetainedDrawing(false);
        director()->setRenderer(&renderer_);
        offscreen_.reset();
        EngineFixture::TearDown();
    }
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(offscreen_->readPixels(rgba, w, h));
        return rgba;
    }
    // Turns retained drawing on and draws until the kept copy holds the frame (the first
    // frame goes straight to the target, the next fills the copy).
    void startRetained() {
        director()->setRetainedDrawing(true);
        director()->drawScene();
        director()->drawScene();
    }
    // The same frame drawn whole, without the retained path.
    std::vector<uint8_t> wholeFrame() {
        director()->setRetainedDrawing(false);
        director()->drawScene();
        std::vector<uint8_t> rgba = pixels();
        startRetained();
        return rgba;
    }
    std::unique_ptr<Renderer> offscreen_;
    Node* mover_ = nullptr;
    Node* other_ = nullptr;
};

TEST_F(RetainedFrames, NothingMovedDrawsNothing) {
    director()->setRetainedDrawing(true);
    director()->drawScene();
    EXPECT_TRUE(director()->drewLastFrame()) << "the first frame is drawn whole";
    director()->drawScene();
    EXPECT_TRUE(director()->drewLastFrame()) << "and once more into the kept copy";
    EXPECT_EQ(director()->lastFramePasses(), 0u);
    std::vector<uint8_t> first = pixels();
    director()->drawScene();
    EXPECT_FALSE(director()->drewLastFrame());
    EXPECT_EQ(pixels(), first) << "the kept frame still shows";
    director()->invalidateFrame();
    director()->drawScene();
    EXPECT_TRUE(director()->drewLastFrame()) << "a lost picture is drawn again";
}

// Kept in a canvas of its own and copied to the target (a window that swaps), or kept in the
// target itself (a window that shows the changed parts of its back buffer).
class RetainedFramesIn : public RetainedFrames, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RetainedFrames::SetUp();
        auto* gles = dynamic_cast<GLES2Renderer*>(offscreen_.get());
        ASSERT_NE(gles, nullptr);
        gles->setRetainInTarget(GetParam());
    }
};

TEST_P(RetainedFramesIn, WhatMovedIsDrawnAgainWithTheSamePixelsAsAWholeFrame) {
    startRetained();
    // Something that moves or changes its looks is drawn again where it was and where it is;
    // something that comes or goes changes what the frame draws, and the frame is drawn whole.
    const struct {
        const char* what;
        void (*change)(Node* mover, Node* other);
        bool inPlaces;
    } cases[] = {
        {"moved", [](Node* m, Node*) { m->setPosition(Vec2(160, 140)); }, true},
        {"grown", [](Node* m, Node*) { m->setScale(1.4f); }, true},
        {"two apart change",
         [](Node* m, Node* o) {
             m->setPosition(Vec2(90, 300));
             o->setScale(0.6f);
         },
         true},
        {"hidden", [](Node* m, Node*) { m->setVisible(false); }, false},
        {"shown again", [](Node* m, Node*) { m->setVisible(true); }, false},
        {"recoloured", [](Node*, Node* o) { static_cast<LayerColor*>(o)->setColor(Color3B(10, 250, 10)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(mover_, other_);
        director()->drawScene();
        EXPECT_TRUE(director()->drewLastFrame());
        EXPECT_EQ(director()->lastFramePasses() > 0, c.inPlaces);
        // What a window shows again: the passes' places, or all of it.
        EXPECT_EQ(director()->lastFrameDamage().size(), director()->lastFramePasses());
        std::vector<uint8_t> partial = pixels();
        EXPECT_EQ(partial, wholeFrame());
    }
    // Nothing moved: nothing is drawn, and the target still holds the frame.
    const std::vector<uint8_t> kept = pixels();
    director()->drawScene();
    EXPECT_FALSE(director()->drewLastFrame());
    EXPECT_EQ(pixels(), kept);
}

INSTANTIATE_TEST_SUITE_P(CanvasOrTarget, RetainedFramesIn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "InTarget" : "InCanvas"; });

TEST(DamageInPixels, GrowsMergesAndCutsToTheFrame) {
    FrameSetup setup;
    setup.viewportWidth = 384;
    setup.viewportHeight = 640;
    setup.designSize = Size(768, 1280);
    setup.frameSize = Size(384, 640);
    // Two overlapping rectangles become one; a far one stays apart; one outside is dropped.
    std::vector<Rect> design = {Rect(0, 0, 100, 100), Rect(50, 50, 100, 100), Rect(600, 1000, 40, 40),
                                Rect(2000, 2000, 10, 10)};
    std::vector<Rect> px = damageInPixels(design, setup, 2, 4);
    ASSERT_EQ(px.size(), 2u);
    EXPECT_EQ(px[0], Rect(0, 0, 77, 77)) << "half scale, grown by 2, cut at the frame's corner";
    EXPECT_EQ(px[1], Rect(298, 498, 24, 24));
    // Past the limit the cheapest pairs merge.
    std::vector<Rect> many;
    for (int i = 0; i < 6; ++i) many.push_back(Rect(10.0f + 120.0f * static_cast<float>(i), 10, 10, 10));
    EXPECT_EQ(damageInPixels(many, setup, 0, 3).size(), 3u);
    // The four sides of an outline, each made of pieces: each side becomes one strip, and the
    // sides stay apart (one box over them would be all that they enclose).
    std::vector<Rect> outline;
    for (int i = 0; i < 9; ++i) {
        const float at = 20.0f + 80.0f * static_cast<float>(i);
        outline.push_back(Rect(at, 20, 84, 4));   // bottom
        outline.push_back(Rect(at, 740, 84, 4));  // top
        outline.push_back(Rect(20, at, 4, 84));   // left
        outline.push_back(Rect(740, at, 4, 84));  // right
    }
    FrameSetup whole = setup;  // design units are pixels here
    whole.viewportWidth = 768;
    whole.viewportHeight = 1280;
    whole.frameSize = Size(768, 1280);
    std::vector<Rect> sides = damageInPixels(outline, whole, 2, 12);
    ASSERT_EQ(sides.size(), 4u);
    float area = 0;
    for (const Rect& r : sides) area += r.size.width * r.size.height;
    EXPECT_LT(area, 4 * 730 * 8) << "four thin strips, grown by 2";
}

TEST(FrameChanges, OnlyTheQuadsThatChangedOfOneDrawCount) {
    // One draw of three quads far apart, of which only the middle one changes colour.
    auto frame = [](uint8_t middle) {
        FrameRecorder r;
        FrameSetup setup;
        setup.designSize = Size(768, 1280);
        r.beginFrame(setup);
        std::vector<Vertex> v;
        for (int q = 0; q < 3; ++q) {
            const float x = 100.0f + 250.0f * static_cast<float>(q);
            const Color4B c = q == 1 ? Color4B(middle, 0, 0, 255) : Color4B(0, 0, 255, 255);
            for (const Vec2& p : {Vec2(x, 100), Vec2(x + 20, 100), Vec2(x, 120), Vec2(x + 20, 120)})
                v.push_back(Vertex{p, c, 0, 0});
        }
        r.drawQuads(nullptr, v.data(), 3, BlendFunc::kDisable, ProgramKind::PositionColor, nullptr);
        return r.take();
    };
    std::vector<Rect> changed;
    ASSERT_TRUE(FrameRecorder::changes(frame(10), frame(200), changed));
    ASSERT_EQ(changed.size(), 2u) << "the middle quad's old and new place";
    EXPECT_EQ(changed[0], Rect(350, 100, 20, 20));
    ASSERT_TRUE(FrameRecorder::changes(frame(10), frame(10), changed));
    EXPECT_TRUE(changed.empty());
}

}  // namespace

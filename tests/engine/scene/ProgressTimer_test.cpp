// Progress timers as the progress actions' targets, and render textures with the null
// renderer (which records the drawing but keeps no pixels).
#include <gtest/gtest.h>

#include "engine/actions/ProgressTo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

Texture2D* smallTexture() {
    Image img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 255);
    return Texture2D::createWithImage(img, PixelFormat::RGBA8888);
}

TEST(ProgressTimerTest, ProgressToDrivesTheTimerToItsGoal) {
    {
        // The inner block ends the pool before the director is destroyed, so autoreleased nodes
        // are released while the director still exists.
        AutoreleasePool::Scope pool;
        Director* d = Director::getInstance();
        Scene* s = Scene::create();
        d->runWithScene(s);
        d->mainLoop(1.0f / 60);
        auto* p = ProgressTimer::create(Sprite::createWithTexture(smallTexture()));
        p->setType(ProgressTimer::Type::Bar);
        p->setPercentage(20);
        s->addChild(p);
        p->runAction(ProgressTo::create(0.5f, 80));
        // Fifteen frames are 0.25 s, half of the action, so the value should be near 50. Only the
        // open range is checked, which leaves room for a frame of delay at the start.
        for (int i = 0; i < 15; ++i) d->mainLoop(1.0f / 60);
        EXPECT_GT(p->getPercentage(), 20);
        EXPECT_LT(p->getPercentage(), 80);
        // Brings the total to 0.75 s, past the action's end, so the value must stop at 80 and not
        // run on.
        for (int i = 0; i < 30; ++i) d->mainLoop(1.0f / 60);
        EXPECT_FLOAT_EQ(p->getPercentage(), 80);
        // Radial timers draw a fan of triangles; bars one quad.
        NullRenderer r;
        r.beginFrame(FrameSetup());
        p->visit(r, AffineTransform::identity(), false);
        ASSERT_EQ(r.records().size(), 1u);
        EXPECT_EQ(r.records()[0].kind, DrawRecord::Kind::Quads);
        p->setType(ProgressTimer::Type::Radial);
        // A new frame starts a fresh list, so the bar's quad is not counted with the radial
        // drawing.
        r.beginFrame(FrameSetup());
        p->visit(r, AffineTransform::identity(), false);
        ASSERT_EQ(r.records().size(), 1u);
        EXPECT_EQ(r.records()[0].kind, DrawRecord::Kind::Triangles);
        // 80 % from twelve o'clock passes three corners: start, 3 corners, end = 4 triangles.
        EXPECT_EQ(r.records()[0].count, 12u);
    }
    Director::destroyInstance();
}

TEST(ProgressTimerTest, RenderTexturesRecordTheirDrawingWithTheNullRenderer) {
    {
        AutoreleasePool::Scope pool;
        NullRenderer r;
        // The director is given the address of a local object, so it must be detached again before
        // the block ends and `r` is destroyed.
        Director::getInstance()->setRenderer(&r);
        RenderTexture* rt = RenderTexture::create(32, 16, PixelFormat::RGBA4444);
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->getSprite()->getContentSize(), Size(32, 16));
        EXPECT_EQ(rt->getPixelFormat(), PixelFormat::RGBA4444);
        r.beginFrame(FrameSetup());
        ASSERT_TRUE(rt->beginWithClear(0, 0, 0, 0));
        EXPECT_EQ(r.renderTargetDepth(), 1);
        rt->render(LayerColor::create(Color4B(255, 0, 0, 255), 8, 8));
        rt->end();
        EXPECT_EQ(r.renderTargetDepth(), 0);
        ASSERT_EQ(r.records().size(), 1u);
        EXPECT_EQ(r.records()[0].target, rt->getTexture());
        EXPECT_EQ(r.clears(), 1);
        // The null renderer keeps no pixels, so there is nothing to save and the call must report
        // failure.
        EXPECT_FALSE(rt->saveToFile("/tmp/berrywick-never-written.png"));
        r.endFrame();
        // Drawn from an update, before the next frame: the frame's records keep it in front.
        ASSERT_TRUE(rt->begin());
        rt->render(LayerColor::create(Color4B(0, 255, 0, 255), 4, 4));
        rt->end();
        r.beginFrame(FrameSetup());
        rt->visit(r, AffineTransform::identity(), false);
        r.endFrame();
        // The drawing into the texture has to come before the sprite that shows it, or the screen
        // would get old contents. A null target means the screen.
        ASSERT_EQ(r.records().size(), 2u);
        EXPECT_EQ(r.records()[0].target, rt->getTexture());
        EXPECT_EQ(r.records()[1].target, nullptr);
        EXPECT_EQ(r.records()[1].texture, rt->getTexture());
        // Bad sizes give null.
        EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
        // A height of 1 << 20 is 1,048,576 pixels, refused as too large just as a width of zero is
        // refused as empty.
        EXPECT_EQ(RenderTexture::create(10, 1 << 20), nullptr);
        Director::getInstance()->setRenderer(nullptr);
        // Without a renderer, begin refuses and nothing breaks.
        EXPECT_FALSE(rt->begin());
        rt->end();
    }
    Director::destroyInstance();
}

}  // namespace

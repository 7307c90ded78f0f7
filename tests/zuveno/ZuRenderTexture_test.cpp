/*
 * Checks render texture creation and the screen capture and redraw calls. It relies on a fixture
 * renderer that keeps no pixels but counts the frames it draws.
 */
#include <gtest/gtest.h>

#include "ZuFixture.h"
#include "ZuRenderTexture.h"

using namespace zutest;

namespace {
class ZuRenderTextureTest : public ZuFixture {};
}  // namespace

TEST_F(ZuRenderTextureTest, ABadSizeGivesNoTextureAndAGoodOneIsTheEngines) {
    EXPECT_EQ(ZuRenderTexture::create(0, 16), nullptr);
    ZuRenderTexture* t = ZuRenderTexture::create(16, 8, engine::PixelFormat::RGBA4444, ZuDepthStencil::kDepth24Stencil8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelFormat(), engine::PixelFormat::RGBA4444);
    EXPECT_NE(t->getSprite(), nullptr);
}

TEST_F(ZuRenderTextureTest, TheScreenImageIsEmptyWhenTheRendererKeepsNoPixels) {
    runScene(engine::Scene::create());
    // Counted after runScene, so frames drawn while the scene starts stay out of the difference of
    // three checked below.
    int framesBefore = renderer_.frames();
    engine::Image img = zu_screen_image();
    EXPECT_TRUE(img.empty());
    zu_draw_screen_no_update();
    EXPECT_EQ(renderer_.frames(), framesBefore + 3) << "one capture, two redraws";
    EXPECT_FALSE(director()->isPaused()) << "the director runs on as before";
}

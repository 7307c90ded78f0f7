/*
 * Checks how a fixed design area is fitted to screens of other shapes, and how points convert
 * between pixels and design units. The frame size and design resolution are set first, and the
 * scale, visible area and origin are read back from them.
 */
#include <gtest/gtest.h>

#include "engine/core/View.h"

using namespace engine;

struct PolicyCase {
    const char* what;
    Size frame;
    float scale;
    Size visible;
    Vec2 origin;
};

TEST(View, NoBorderCoversTheScreenWithOneScale) {
    // The larger of the two ratios wins. For 1080x2340 they are about 1.41 and 1.83, so 1080 /
    // 1.83 leaves about 591 units of width, and half of the lost 177 gives an origin near 88.6.
    const PolicyCase cases[] = {
        {"exact design", {768, 1280}, 1.0f, {768, 1280}, {0, 0}},
        {"double size", {1536, 2560}, 2.0f, {768, 1280}, {0, 0}},
        {"taller phone cuts the sides", {1080, 2340}, 2340.0f / 1280, {1080 / (2340.0f / 1280), 1280}, {(768 - 1080 / (2340.0f / 1280)) / 2, 0}},
        {"4:3 tablet cuts top and bottom", {1536, 2048}, 2.0f, {768, 1024}, {0, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        View v;
        v.setFrameSize(c.frame);
        v.setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
        EXPECT_FLOAT_EQ(v.getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(v.getScaleY(), c.scale);
        EXPECT_NEAR(v.getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(v.getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_NEAR(v.getVisibleOrigin().x, c.origin.x, 1e-3);
        EXPECT_NEAR(v.getVisibleOrigin().y, c.origin.y, 1e-3);
    }
}

TEST(View, PixelsAndDesignUnitsConvertBothWays) {
    View v;
    v.setFrameSize(Size(1536, 2048));
    v.setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
    // The top-left pixel is the top-left of the visible area.
    Vec2 d = v.pixelToDesign(Vec2(0, 0));
    EXPECT_FLOAT_EQ(d.x, 0);
    // Pixel y grows downward and design y upward, so pixel row 0 is the visible top: origin 128
    // plus height 1024.
    EXPECT_FLOAT_EQ(d.y, 128 + 1024);
    Vec2 p = v.designToPixel(Vec2(384, 640));
    EXPECT_FLOAT_EQ(p.x, 768);
    EXPECT_FLOAT_EQ(p.y, 1024);
}

TEST(View, ShowAllLetterboxesTheWholeDesign) {
    View v;
    v.setFrameSize(Size(1000, 1000));
    v.setDesignResolutionSize(768, 1280, ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(v.getScaleX(), 1000.0f / 1280);
    EXPECT_EQ(v.getVisibleSize(), Size(768, 1280));
    // The smaller ratio, 1000 / 1280, makes the design 600 pixels wide in a 1000-pixel frame, so
    // space remains at the side.
    EXPECT_GT(v.getViewportRect().origin.x, 0);
}

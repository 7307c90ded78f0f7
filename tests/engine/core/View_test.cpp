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
    EXPECT_GT(v.getViewportRect().origin.x, 0);
}

TEST(View, ShapeLimitsKeepNoBorderForPhoneShapesAndShowTheDesignOtherwise) {
    const View::ShapeLimits limits{4.0f / 3, 2.25f, 1.0f};
    const struct {
        const char* what;
        Size frame;
        float scale;
        Size visible;
    } cases[] = {
        {"design shape: as NoBorder", {768, 1280}, 1.0f, {768, 1280}},
        {"tall phone: as NoBorder", {1080, 2340}, 2340.0f / 1280, {1080 / (2340.0f / 1280), 1280}},
        {"4:3: as NoBorder", {1536, 2048}, 2.0f, {768, 1024}},
        {"landscape: the whole design", {1000, 600}, 600.0f / 1280, {768, 1280}},
        {"square: the whole design", {1000, 1000}, 1000.0f / 1280, {768, 1280}},
        // Half way from 4:3 to square: half way from 1024 rows to 1280.
        {"between 4:3 and square", {1200, 1400}, 1400.0f / 1152, {768, 1152}},
        {"taller than any phone: bars above and below", {500, 1500}, 500 / (1280 / 2.25f), {1280 / 2.25f, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        View v;
        v.setFrameSize(c.frame);
        v.setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
        v.setShapeLimits(limits);
        EXPECT_FLOAT_EQ(v.getScaleX(), v.getScaleY()) << "never stretched";
        EXPECT_NEAR(v.getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(v.getVisibleSize().width, c.visible.width, 0.01);
        EXPECT_NEAR(v.getVisibleSize().height, c.visible.height, 0.01);
        // The visible part is centred in the design and lies inside the frame.
        Vec2 o = v.getVisibleOrigin();
        EXPECT_NEAR(o.x, (768 - c.visible.width) / 2, 0.01);
        EXPECT_NEAR(o.y, (1280 - c.visible.height) / 2, 0.01);
        EXPECT_LE(v.getVisibleSize().width * v.getScaleX(), c.frame.width + 0.01f);
        EXPECT_LE(v.getVisibleSize().height * v.getScaleY(), c.frame.height + 0.01f);
    }
    // A landscape window: the top row of the design is at the top of the picture and the
    // design's left edge lies right of the window's (a bar at the side).
    View v;
    v.setFrameSize(Size(1000, 600));
    v.setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
    v.setShapeLimits(limits);
    EXPECT_NEAR(v.designToPixel(Vec2(0, 1280)).y, 0, 0.01);
    EXPECT_NEAR(v.designToPixel(Vec2(0, 0)).x, (1000 - 768 * 600.0f / 1280) / 2, 0.01);
}

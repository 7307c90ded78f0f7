/*
 * Checks the mapping from art-canvas points to screen positions, and the helpers built on it:
 * anchors, banner and key-tips space, automatic scale and sheet-based placement. A content
 * rectangle is stretched over a position area, which comes from the visible area and may be
 * limited by a maximum size. Both are process-wide settings that are fixed at initialisation, and
 * the first query triggers that. So each test must choose its screen and settings before it asks
 * for a position. Misuse is reported by a message box, and the director ends on the next frame.
 */
#include <gtest/gtest.h>

#include "ZuFixture.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

using engine::Size;
using engine::Vec2;

namespace {

class ZuLayout : public zutest::ZuFixture {};

constexpr float kEps = 0.01f;

// The expression is evaluated once into a local, so calls with side effects, such as zu_a_to_b
// moving a node, are safe to pass. The do/while form makes the macro a single statement.
#define EXPECT_VEC(actual, ex, ey)                            \
    do {                                                      \
        Vec2 v_ = (actual);                                   \
        EXPECT_NEAR(v_.x, (ex), kEps) << #actual << " x";     \
        EXPECT_NEAR(v_.y, (ey), kEps) << #actual << " y";     \
    } while (0)

// One mapping example: a screen, a canvas point and the expected result. For the 640x1136 frame
// the no-border scale is max(640/768, 1136/1280) = 0.8875, so 721.13 design units are visible
// across and the area starts at (768 - 721.13) / 2 = 23.44.
struct PosCase {
    const char* what;
    Size frame, design;
    double cx, cy;    // a content (art-canvas) point
    float ex, ey;     // where zu_pos puts it
};

// Canvas points on several screens: the portrait default content rectangle (24, 0, 720, 1024)
// stretches over the position area, which is the visible area of the no-border policy.
const PosCase kPosCases[] = {
    {"design-sized screen, bottom-left", {768, 1280}, {768, 1280}, 24, 0, 0, 0},
    {"design-sized screen, top-right", {768, 1280}, {768, 1280}, 744, 1024, 768, 1280},
    {"design-sized screen, centre", {768, 1280}, {768, 1280}, 384, 512, 384, 640},
    {"half-size pixels, same aspect", {384, 640}, {768, 1280}, 744, 1024, 768, 1280},
    {"long screen 640x1136, bottom-left", {640, 1136}, {768, 1280}, 24, 0, 23.4366f, 0},
    {"long screen 640x1136, top-right", {640, 1136}, {768, 1280}, 744, 1024, 744.5634f, 1280},
    {"4:3 screen 1536x2048, bottom-left", {1536, 2048}, {768, 1280}, 24, 0, 0, 128},
    {"4:3 screen 1536x2048, top-right", {1536, 2048}, {768, 1280}, 744, 1024, 768, 1152},
    {"4:3 screen 1536x2048, centre", {1536, 2048}, {768, 1280}, 384, 512, 384, 640},
    {"landscape design, bottom-left", {1280, 768}, {1280, 768}, 128, 0, 0, 0},
    {"landscape design, top-right", {1280, 768}, {1280, 768}, 1152, 720, 1280, 768},
    {"other design: identity", {480, 320}, {480, 320}, 100, 50, 100, 50},
};

TEST_F(ZuLayout, PosMapsContentPointsOntoThePositionArea) {
    for (const PosCase& c : kPosCases) {
        SCOPED_TRACE(c.what);
        // Both resets are needed before the new screen is set, or the case would reuse the
        // rectangle and area worked out for the previous one.
        __zu_init_reset();
        __zu_layout_settings_reset();
        setScreen(c.frame.width, c.frame.height, c.design.width, c.design.height);
        // This first query also initialises the layout. On the 1536x2048 frame the canvas centre
        // gives x = (384 - 24) / 720 * 768 = 384 and y = 128 + 512 / 1024 * 1024 = 640.
        Vec2 p = zu_pos(c.cx, c.cy);
        EXPECT_NEAR(p.x, c.ex, kEps);
        EXPECT_NEAR(p.y, c.ey, kEps);
    }
}

TEST_F(ZuLayout, FirstQueryInitialisesTheDefaultContentRectangle) {
    // A rectangle of all -1 means that none has been set; reading it does not start
    // initialisation.
    EXPECT_EQ(zu_get_content_rect(), engine::Rect(-1, -1, -1, -1));
    zu_view_size();
    EXPECT_TRUE(s_zu_init_called);
    EXPECT_EQ(zu_get_content_rect(), engine::Rect(24, 0, 720, 1024));
}

TEST_F(ZuLayout, OldRectangleOnlyCountsBeforeInitialisation) {
    // The request only selects which default is used later, so it has to come before zu_init. It
    // shortens the portrait default from 1024 to 934.
    zu_use_old_pos_rect();
    zu_init();
    EXPECT_EQ(zu_get_content_rect(), engine::Rect(24, 0, 720, 934));

    __zu_init_reset();
    __zu_layout_settings_reset();
    zu_init();
    zu_use_old_pos_rect();
    zu_content_size_pos_init();  // the rectangle is set now: the defaults no longer apply
    EXPECT_EQ(zu_get_content_rect(), engine::Rect(24, 0, 720, 1024));

    __zu_init_reset();
    __zu_layout_settings_reset();
    // The landscape default is shortened as well, from 720 to 620.
    setScreen(1280, 768, 1280, 768);
    zu_use_old_pos_rect();
    zu_init();
    EXPECT_EQ(zu_get_content_rect(), engine::Rect(128, 0, 1024, 620));
}

TEST_F(ZuLayout, ContentRectangleSetBeforeInitSurvives) {
    // The rectangle is no longer unset when zu_init runs, so the defaults leave it alone. Being
    // equal to the design size, it makes zu_pos an identity mapping.
    zu_set_content_rect(0, 0, 768, 1280);
    zu_init();
    EXPECT_EQ(zu_get_content_rect(), engine::Rect(0, 0, 768, 1280));
    EXPECT_VEC(zu_pos(384, 640), 384, 640);
}

TEST_F(ZuLayout, MaxPositionSizeClampsAndCentresTheArea) {
    zu_set_max_pos_size(720, 1024);
    zu_init();  // the automatic maximum is off now: the visible size does not replace it
    EXPECT_EQ(zu_pos_size(), Size(720, 1024));
    // The smaller area is centred in the visible one: (768 - 720) / 2 = 24 and (1280 - 1024) / 2 =
    // 128.
    EXPECT_VEC(zu_pos_origin(), 24, 128);
    EXPECT_VEC(zu_pos(24, 0), 24, 128);
    EXPECT_VEC(zu_pos(744, 1024), 744, 1152);
    EXPECT_VEC(zu_pos_lt(0, 0), 24, 1152);
    EXPECT_VEC(zu_pos_rb(0, 0), 744, 128);
    // Offsets are design units scaled to the area; _relate offsets are plain.
    EXPECT_VEC(zu_pos_mb(0, 100), 384, 128 + 80);
    EXPECT_VEC(zu_pos_mb_relate(0, 100), 384, 228);
    // The same scaling across: -76.8 * 720 / 768 = -72, measured from the right edge at 744.
    EXPECT_VEC(zu_pos_rm(-76.8, 0), 744 - 72, 640);
    // zu_pos_at takes fractions of the area: 0.25 * 720 = 180 from the left, and 128 + 0.5 * 1024
    // = 640 up.
    EXPECT_VEC(zu_pos_at(0.25, 0.5), 24 + 180, 640);
}

TEST_F(ZuLayout, NineAnchorsOfEachFamily) {
    setScreen(1536, 2048);  // visible 768 x 1024 from (0, 128)
    struct Case {
        const char* name;
        Vec2 pos, posRelate, view, layer;
        float ax, ay;
    };
    const Size s(200, 100);
    const Vec2 off(10, 20);
    // The positions are computed while this table is built, so the screen has to be set before it.
    const Case cases[] = {
        {"lt", zu_pos_lt(0, 0), zu_pos_lt_relate(0, 0), zu_view_lt_relate(0, 0), zu_layer_lt(s, 0, 0, off), 0, 1},
        {"lm", zu_pos_lm(0, 0), zu_pos_lm_relate(0, 0), zu_view_lm_relate(0, 0), zu_layer_lm(s, 0, 0, off), 0, 0.5f},
        {"lb", zu_pos_lb(0, 0), zu_pos_lb_relate(0, 0), zu_view_lb_relate(0, 0), zu_layer_lb(s, 0, 0, off), 0, 0},
        {"mt", zu_pos_mt(0, 0), zu_pos_mt_relate(0, 0), zu_view_mt_relate(0, 0), zu_layer_mt(s, 0, 0, off), 0.5f, 1},
        {"mm", zu_pos_mm(0, 0), zu_pos_mm_relate(0, 0), zu_view_mm_relate(0, 0), zu_layer_mm(s, 0, 0, off), 0.5f, 0.5f},
        {"mb", zu_pos_mb(0, 0), zu_pos_mb_relate(0, 0), zu_view_mb_relate(0, 0), zu_layer_mb(s, 0, 0, off), 0.5f, 0},
        {"rt", zu_pos_rt(0, 0), zu_pos_rt_relate(0, 0), zu_view_rt_relate(0, 0), zu_layer_rt(s, 0, 0, off), 1, 1},
        {"rm", zu_pos_rm(0, 0), zu_pos_rm_relate(0, 0), zu_view_rm_relate(0, 0), zu_layer_rm(s, 0, 0, off), 1, 0.5f},
        {"rb", zu_pos_rb(0, 0), zu_pos_rb_relate(0, 0), zu_view_rb_relate(0, 0), zu_layer_rb(s, 0, 0, off), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no maximum set, the position area equals the visible area. Position and view
        // anchors therefore agree, and the top edge is 128 + 1024 = 1152.
        float x = 768 * c.ax, y = 128 + 1024 * c.ay;
        EXPECT_VEC(c.pos, x, y);
        EXPECT_VEC(c.posRelate, x, y);
        EXPECT_VEC(c.view, x, y);
        // Layer anchors depend on the given size and offset only, not on the screen: "rt" is (200
        // + 10, 100 + 20).
        EXPECT_VEC(c.layer, 200 * c.ax + 10, 100 * c.ay + 20);
    }
    EXPECT_VEC(zu_view_lt_relate(5, -5), 5, 1147);
    // The local shift and the layer offset add up: 200 + 3 + 10 = 213 and 50 + 4 + 20 = 74.
    EXPECT_VEC(zu_layer_rm(s, 3, 4, off), 213, 74);
    // The design centre ignores the cropping of the visible area.
    EXPECT_VEC(zu_design_mm(), 384, 640);
}

TEST_F(ZuLayout, AnchorSettersPositionByTheAnchor) {
    auto* node = engine::Node::create();
    // Set first so the test can show that the anchor setters turn it off; otherwise the anchor
    // would not affect the node's position.
    node->ignoreAnchorPointForPosition(true);
    zu_anchor_rt(node);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(1, 1));
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
    zu_anchor_lm(node);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0.5f));
    zu_anchor_mb(node);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0));
}

TEST_F(ZuLayout, BannerHeightDefaultsBySize) {
    setScreen(768, 1280);
    EXPECT_EQ(__zu_ad_get_height_in_win_size(), 100);
    // 1024 is the last height that gets 90; one unit more gives 100.
    setScreen(768, 1024);
    EXPECT_EQ(__zu_ad_get_height_in_win_size(), 90);
    setScreen(768, 1025);
    EXPECT_EQ(__zu_ad_get_height_in_win_size(), 100);
    // An explicit height replaces the one chosen by size.
    __zu_ad_set_height_in_win_size(64);
    EXPECT_EQ(__zu_ad_get_height_in_win_size(), 64);
}

TEST_F(ZuLayout, KeyTipsStripLowersOnlyThePositionOrigin) {
    zu_set_max_pos_size(720, 1024);
    zu_init();
    zu_key_tips_set_show();
    // 100 pixels of a 1280-pixel frame over a 1280-unit visible height: 100 units off the top.
    EXPECT_VEC(zu_pos_origin(), 24, (1180 - 1024) * 0.5f);
    EXPECT_EQ(zu_pos_size(), Size(720, 1024));
    // Turning the ads off also hides the strip, which moves the origin back.
    zu_ad_disable();
    EXPECT_FALSE(zu_key_tips_is_showing());
    EXPECT_VEC(zu_pos_origin(), 24, 128);
}

TEST_F(ZuLayout, AutoScaleFollowsTheAspectRatio) {
    // 1136:640 gives the first argument and 4:3 the second, whichever side is the longer one.
    const struct {
        Size frame;
        float expected;
    } cases[] = {{{1024, 768}, 0.8f}, {{768, 1024}, 0.8f}, {{1136, 640}, 1.0f}, {{640, 1136}, 1.0f}};
    for (const auto& c : cases) {
        setScreen(c.frame.width, c.frame.height);
        EXPECT_NEAR(zu_get_node_auto_scale(1.0f, 0.8f), c.expected, 1e-5) << c.frame.width << "x" << c.frame.height;
    }
    // Longer than 1136:640 extrapolates past the long-screen scale.
    setScreen(720, 1560);
    // 1560/720 is about 2.17, beyond 1136/640 = 1.775, so the result is not capped at the
    // long-screen scale.
    EXPECT_GT(zu_get_node_auto_scale(1.0f, 0.8f), 1.0f);
}

TEST_F(ZuLayout, NodeAutoScaleUsesTheContentRectangle) {
    auto* node = engine::Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    zu_set_node_auto_scale(node, true);
    // True fits by height and false by width, each as design size over content rectangle size:
    // 1.25 and about 1.067.
    EXPECT_FLOAT_EQ(node->getScale(), 1280.0f / 1024.0f);
    zu_set_node_auto_scale(node, false);
    EXPECT_FLOAT_EQ(node->getScale(), 768.0f / 720.0f);
    EXPECT_TRUE(boxes().empty());
    // Ending only shows after a frame, so one is run before checking that the director is still
    // alive.
    frame();
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(ZuLayout, NodeAutoScaleMisuseShowsItsMessageAndEnds) {
    auto* node = engine::Node::create();
    node->setAnchorPoint(Vec2(0, 0));
    zu_set_node_auto_scale(node, true);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "锚点需要居中0.5, 0.5处");
    EXPECT_EQ(boxes()[0].title, "");
    // The scale is left untouched when the anchor is refused.
    EXPECT_EQ(node->getScale(), 1.0f);
    frame();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ZuLayout, NodeAutoScaleRefusesArtOtherThan1280) {
    // The anchor is valid in this test, so only the design size can cause the refusal.
    setScreen(800, 600, 800, 600);
    auto* node = engine::Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    zu_set_node_auto_scale(node, true);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "只可用于1280*768或768*1280资源，其他资源不通用，请手写缩放比");
    EXPECT_EQ(node->getScale(), 1.0f);
}

TEST_F(ZuLayout, MissingFrameSizeIsReportedAndEndsTheDirector) {
    director()->getOpenGLView()->setFrameSize(Size(0, 0));
    Size s = zu_frame_size();
    EXPECT_EQ(s, Size(0, 0));
    // Three boxes are asked for at once; the quiet time lets only the first through.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "没有调用下面语句，请先调用。");
    frame();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ZuLayout, OrientationFollowsTheFrame) {
    setScreen(768, 1280);
    EXPECT_TRUE(zu_is_portrait());
    // The setting does not override the frame: 768x1280 stays portrait.
    zu_set_landscape(true);
    EXPECT_TRUE(zu_is_portrait());
    // A square frame counts as landscape.
    setScreen(1000, 1000, 1000, 1000);
    EXPECT_TRUE(zu_is_landscape());
}

TEST_F(ZuLayout, AToBPlacesByCanvasDistance) {
    auto* a = engine::Node::create();
    auto* b = engine::Node::create();
    a->setPosition(300, 400);
    // No sheet loaded: every name is (0, 0), so the result is A's position.
    EXPECT_VEC(zu_a_to_b("p1-01.png1", a, "p1-02.png1", nullptr), 300, 400);

    engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
    zu_add_plist("menu.plist", -1, -1);
    Vec2 pa = zu_point_of("p1-01.png1"), pb = zu_point_of("p1-02.png1");
    // If both points were equal, the checks below would pass without any offset being applied.
    ASSERT_NE(pa, pb);
    // The result is A's position plus the distance between the two drawn points. Passing a node as
    // the last argument also moves it there.
    EXPECT_VEC(zu_a_to_b("p1-01.png1", a, "p1-02.png1", b), 300 + pb.x - pa.x, 400 + pb.y - pa.y);
    EXPECT_VEC(b->getPosition(), 300 + pb.x - pa.x, 400 + pb.y - pa.y);
    // An unknown name counts as (0, 0), so only B's point is added.
    EXPECT_VEC(zu_a_to_b("missing", a, "p1-02.png1", nullptr), 300 + pb.x, 400 + pb.y);
}

}  // namespace

#include "ZuLayout.h"

#include <algorithm>
#include <cmath>

#include "ZuContext.h"
#include "ZuGbkTexts.h"
#include "ZuInit.h"
#include "ZuKeyTips.h"
#include "ZuMessage.h"
#include "ZuPlist.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

ZuLayoutSettings& settings() { return zu_context().layout.get(); }

// The statements a program must run before laying out, as the messages quote them.
constexpr const char* kSetFrameSizeCall =
    "engine::Director::getInstance()->getOpenGLView()->setFrameSize(engine::Size(width, height));";
constexpr const char* kSetDesignSizeCall =
    "engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(768, 1280, "
    "engine::ResolutionPolicy::NoBorder);";

engine::View* view() { return engine::Director::getInstance()->getOpenGLView(); }

// Callers do not count on this to stop them: the auto scale returns explicitly afterwards, and the
// size queries go on to return the size they read.
void fatal() { engine::Director::getInstance()->end(); }

// The anchor fractions of the letters.
constexpr double kL = 0, kM = 0.5, kR = 1;
constexpr double kT = 1, kB = 0;

// Sums are done in double and narrowed to float once, at the end.
Vec2 toVec(double x, double y) { return Vec2(float(x), float(y)); }

// Anchor point of the position area plus an offset in design units scaled to it.
Vec2 posAnchor(double ax, double ay, double dx, double dy) {
    Size ps = zu_pos_size();
    Vec2 o = zu_pos_origin();
    double x = double(o.x) + double(ps.width) * ax;
    double y = double(o.y) + double(ps.height) * ay;
    // A zero offset needs no design size, so that query and its error report are skipped;
    // posRelate relies on this by passing 0, 0 and adding its own unscaled offset. Otherwise the
    // offset shrinks or grows with the area: on a 768-wide design with a 720-wide position area,
    // dx = 24 moves the point by 24 * 720 / 768 = 22.5.
    if (dx != 0 || dy != 0) {
        Size ds = zu_design_size();
        if (dx != 0) x += double(ps.width) * dx / double(ds.width);
        if (dy != 0) y += double(ps.height) * dy / double(ds.height);
    }
    return toVec(x, y);
}

Vec2 posRelate(double ax, double ay, double dx, double dy) {
    return posAnchor(ax, ay, 0, 0) + Vec2(float(dx), float(dy));
}

Vec2 viewRelate(double ax, double ay, double dx, double dy) {
    return zu_view_at(ax, ay) + Vec2(float(dx), float(dy));
}

Vec2 layerAnchor(const Size& s, double ax, double ay, double dx, double dy, const Vec2& offset) {
    return zu_layer_at(s, ax, ay, offset) + Vec2(float(dx), float(dy));
}

void setAnchor(Node* node, float ax, float ay) {
    if (!node) return;
    node->setAnchorPoint(Vec2(ax, ay));
    // A new anchor alone would not affect the placement of a node that ignores its anchor when
    // positioned, so that flag is cleared too.
    node->ignoreAnchorPointForPosition(false);
}

}  // namespace

ZuLayoutSettings& __zu_layout_settings() { return settings(); }
void __zu_layout_settings_reset() { zu_context().layout.reset(); }

// --- engine queries ---------------------------------------------------------------------------

Size zu_frame_size() {
    Size s = view()->getFrameSize();
    // One side at 0 is enough to count as not set.
    if (s.width == 0 || s.height == 0) {
        zu_msg_gbk("", "%s", kZuGbkNotCalledFirst);
        zu_msg_gbk("", "%s", kSetFrameSizeCall);
        zu_msg_gbk("", "%s", kZuGbkNoSetLandscape);
        fatal();
    }
    return s;
}

Size zu_design_size() {
    Size s = view()->getDesignResolutionSize();
    if (s.width == 0 || s.height == 0) {
        zu_msg_gbk("", "%s", kZuGbkNotCalledFirst);
        zu_msg_gbk("", "%s", kSetDesignSizeCall);
        fatal();
    }
    return s;
}

Vec2 zu_design_mm() {
    Size s = zu_design_size();
    return Vec2(s.width * 0.5f, s.height * 0.5f);
}

Size zu_view_size() {
    // Has to come before callers read the settings, since zu_init fills them in. Calls made after
    // the first return from it at once.
    zu_init();
    return view()->getVisibleSize();
}

Vec2 zu_view_origin() { return view()->getVisibleOrigin(); }
float zu_view_width() { return zu_view_size().width; }
float zu_view_height() { return zu_view_size().height; }

bool zu_is_landscape() {
    Size f = zu_frame_size();
    // A square frame counts as landscape.
    return f.height <= f.width;
}
bool zu_is_portrait() { return !zu_is_landscape(); }
void zu_set_landscape(bool) {}
void zu_set_portrait(bool) {}

// --- settings -----------------------------------------------------------------------------------

void zu_set_content_rect(float x, float y, float width, float height) {
    settings().contentX = x;
    settings().contentY = y;
    settings().contentWidth = width;
    settings().contentHeight = height;
}

Rect zu_get_content_rect() {
    return Rect(settings().contentX, settings().contentY, settings().contentWidth, settings().contentHeight);
}

void zu_set_max_pos_size(float width, float height) {
    settings().maxPosWidth = width;
    settings().maxPosHeight = height;
    settings().autoMaxPosSize = false;
}

void zu_use_old_pos_rect() { settings().oldPosRect = true; }

void zu_set_auto_max_pos_size() {
    if (!settings().autoMaxPosSize) return;
    zu_design_size();
    Size v = view()->getVisibleSize();
    settings().maxPosWidth = v.width;
    settings().maxPosHeight = v.height;
}

void zu_content_size_pos_init() {
    Size d = zu_design_size();
    ZuLayoutSettings& s = settings();
    if (s.contentX == -1 && s.contentY == -1 && s.contentWidth == -1 && s.contentHeight == -1) {
        if (d.width == 768 && d.height == 1280) {
            zu_set_content_rect(24, 0, 720, s.oldPosRect ? 934 : 1024);
        } else if (d.width == 1280 && d.height == 768) {
            zu_set_content_rect(128, 0, 1024, s.oldPosRect ? 620 : 720);
        } else {
            zu_set_content_rect(0, 0, d.width, d.height);
        }
    }
    zu_set_auto_max_pos_size();
}

void __zu_ad_set_height_in_win_size(float pixels) { settings().bannerHeightInWin = pixels; }

float __zu_ad_get_height_in_win_size() {
    if (settings().bannerHeightInWin != 0) return settings().bannerHeightInWin;
    return zu_frame_size().height == 1024 ? 90.0f : 100.0f;
}

void zu_ad_disable() { settings().adsEnabled = false; }

// --- the position area ------------------------------------------------------------------------

Size zu_pos_size() {
    Size v = zu_view_size();
    return Size(std::min(v.width, settings().maxPosWidth), std::min(v.height, settings().maxPosHeight));
}

float zu_pos_width() { return zu_pos_size().width; }
float zu_pos_height() { return zu_pos_size().height; }

Vec2 zu_pos_origin() {
    Size v = zu_view_size();
    float h = v.height;
    if (zu_key_tips_is_showing()) h -= __zu_ad_get_height_in_win_size() / zu_frame_size().height * v.height;
    float mw = settings().maxPosWidth, mh = settings().maxPosHeight;
    float ox = v.width > mw ? (v.width - mw) * 0.5f : 0.0f;
    float oy = h > mh ? (h - mh) * 0.5f : 0.0f;
    return zu_view_origin() + Vec2(ox, oy);
}

Vec2 zu_pos(double x, double y) {
    const ZuLayoutSettings& s = settings();
    Size ps = zu_pos_size();
    Vec2 po = zu_pos_origin();
    double rx = x - double(s.contentX), ry = y - double(s.contentY);
    double px = double(po.x) + rx * double(ps.width) / double(s.contentWidth);
    double py = double(po.y) + ry * double(ps.height) / double(s.contentHeight);
    return toVec(px, py);
}

Vec2 zu_pos_at(double fx, double fy) {
    Size ps = zu_pos_size();
    Vec2 po = zu_pos_origin();
    return toVec(double(po.x) + double(ps.width) * fx, double(po.y) + double(ps.height) * fy);
}

// Offsets are added with y pointing up, so moving inward from a top anchor takes a negative dy and
// from a right anchor a negative dx.
Vec2 zu_pos_lt(double dx, double dy) { return posAnchor(kL, kT, dx, dy); }
Vec2 zu_pos_lm(double dx, double dy) { return posAnchor(kL, kM, dx, dy); }
Vec2 zu_pos_lb(double dx, double dy) { return posAnchor(kL, kB, dx, dy); }
Vec2 zu_pos_mt(double dx, double dy) { return posAnchor(kM, kT, dx, dy); }
Vec2 zu_pos_mm(double dx, double dy) { return posAnchor(kM, kM, dx, dy); }
Vec2 zu_pos_mb(double dx, double dy) { return posAnchor(kM, kB, dx, dy); }
Vec2 zu_pos_rt(double dx, double dy) { return posAnchor(kR, kT, dx, dy); }
Vec2 zu_pos_rm(double dx, double dy) { return posAnchor(kR, kM, dx, dy); }
Vec2 zu_pos_rb(double dx, double dy) { return posAnchor(kR, kB, dx, dy); }

Vec2 zu_pos_lt_relate(double dx, double dy) { return posRelate(kL, kT, dx, dy); }
Vec2 zu_pos_lm_relate(double dx, double dy) { return posRelate(kL, kM, dx, dy); }
Vec2 zu_pos_lb_relate(double dx, double dy) { return posRelate(kL, kB, dx, dy); }
Vec2 zu_pos_mt_relate(double dx, double dy) { return posRelate(kM, kT, dx, dy); }
Vec2 zu_pos_mm_relate(double dx, double dy) { return posRelate(kM, kM, dx, dy); }
Vec2 zu_pos_mb_relate(double dx, double dy) { return posRelate(kM, kB, dx, dy); }
Vec2 zu_pos_rt_relate(double dx, double dy) { return posRelate(kR, kT, dx, dy); }
Vec2 zu_pos_rm_relate(double dx, double dy) { return posRelate(kR, kM, dx, dy); }
Vec2 zu_pos_rb_relate(double dx, double dy) { return posRelate(kR, kB, dx, dy); }

// --- the visible area ---------------------------------------------------------------------------

Vec2 zu_view_at(double fx, double fy) {
    // Size before origin, so that zu_init has run before anything is read from the view.
    Size v = zu_view_size();
    Vec2 o = zu_view_origin();
    return toVec(double(o.x) + fx * double(v.width), double(o.y) + fy * double(v.height));
}

Vec2 zu_view_lt_relate(double dx, double dy) { return viewRelate(kL, kT, dx, dy); }
Vec2 zu_view_lm_relate(double dx, double dy) { return viewRelate(kL, kM, dx, dy); }
Vec2 zu_view_lb_relate(double dx, double dy) { return viewRelate(kL, kB, dx, dy); }
Vec2 zu_view_mt_relate(double dx, double dy) { return viewRelate(kM, kT, dx, dy); }
Vec2 zu_view_mm_relate(double dx, double dy) { return viewRelate(kM, kM, dx, dy); }
Vec2 zu_view_mb_relate(double dx, double dy) { return viewRelate(kM, kB, dx, dy); }
Vec2 zu_view_rt_relate(double dx, double dy) { return viewRelate(kR, kT, dx, dy); }
Vec2 zu_view_rm_relate(double dx, double dy) { return viewRelate(kR, kM, dx, dy); }
Vec2 zu_view_rb_relate(double dx, double dy) { return viewRelate(kR, kB, dx, dy); }

// --- any rectangle --------------------------------------------------------------------------------

Vec2 zu_layer_at(const Size& s, double fx, double fy, const Vec2& offset) {
    // The offset is where the rectangle's bottom-left corner lies; by default results are local to
    // the rectangle. For a 200 x 100 size, zu_layer_rt with dx = dy = -10 gives (190, 90).
    return Vec2(float(fx) * s.width + offset.x, float(fy) * s.height + offset.y);
}

Vec2 zu_layer_lt(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kL, kT, dx, dy, o); }
Vec2 zu_layer_lm(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kL, kM, dx, dy, o); }
Vec2 zu_layer_lb(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kL, kB, dx, dy, o); }
Vec2 zu_layer_mt(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kM, kT, dx, dy, o); }
Vec2 zu_layer_mm(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kM, kM, dx, dy, o); }
Vec2 zu_layer_mb(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kM, kB, dx, dy, o); }
Vec2 zu_layer_rt(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kR, kT, dx, dy, o); }
Vec2 zu_layer_rm(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kR, kM, dx, dy, o); }
Vec2 zu_layer_rb(const Size& s, double dx, double dy, const Vec2& o) { return layerAnchor(s, kR, kB, dx, dy, o); }

// --- anchors ------------------------------------------------------------------------------------

void zu_anchor_lt(Node* n) { setAnchor(n, 0, 1); }
void zu_anchor_lm(Node* n) { setAnchor(n, 0, 0.5f); }
void zu_anchor_lb(Node* n) { setAnchor(n, 0, 0); }
void zu_anchor_mt(Node* n) { setAnchor(n, 0.5f, 1); }
void zu_anchor_mm(Node* n) { setAnchor(n, 0.5f, 0.5f); }
void zu_anchor_mb(Node* n) { setAnchor(n, 0.5f, 0); }
void zu_anchor_rt(Node* n) { setAnchor(n, 1, 1); }
void zu_anchor_rm(Node* n) { setAnchor(n, 1, 0.5f); }
void zu_anchor_rb(Node* n) { setAnchor(n, 1, 0); }

// --- helpers over the sprite-sheet registry -------------------------------------------------------

Vec2 zu_a_to_b(const char* nameA, Node* nodeA, const char* nameB, Node* nodeB) {
    Vec2 pa = zu_point_of(nameA);
    Vec2 pb = zu_point_of(nameB);
    // Without nodeA the result is the bare distance between the frames. With frames at (100, 200)
    // and (130, 180) and nodeA at (300, 300), nodeB goes to (330, 280). The result is in the
    // coordinates of nodeA's parent, so nodeB should share that space.
    Vec2 base = nodeA ? nodeA->getPosition() : Vec2();
    Vec2 result = base + (pb - pa);
    if (nodeB) nodeB->setPosition(result);
    return result;
}

float zu_get_node_auto_scale(float s1, float s0) {
    Size f = zu_frame_size();
    float longer = std::max(f.width, f.height), shorter = std::min(f.width, f.height);
    // Longer over shorter makes the result the same in both orientations. The fallback avoids
    // dividing by zero when the frame size is missing.
    float ratio = shorter > 0 ? longer / shorter : 1.0f;
    // t is 0 at 4:3 and 1 at 1136:640 (1.775 - 1.3333 = 0.4417). It is not clamped: a 2:1 frame
    // has t of about 1.51, so s0 = 1 and s1 = 0.8 give about 0.70.
    float t = (ratio - 1.3333333f) / 0.44166672f;
    return s0 - t * (s0 - s1);
}

void zu_set_node_auto_scale(Node* node, bool byHeight) {
    Size d = zu_design_size();
    // One side of 1280 is enough, so both orientations pass. This comes before the null test, so a
    // wrong design size is reported even without a node.
    if (d.width != 1280 && d.height != 1280) {
        zu_msg_gbk("", "%s", kZuGbkAutoScaleOnly1280);
        fatal();
        return;
    }
    if (!node) return;
    if (node->getAnchorPoint() != Vec2(0.5f, 0.5f)) {
        zu_msg_gbk("", "%s", kZuGbkAnchorMustCentre);
        fatal();
        return;
    }
    Size v = zu_view_size();
    Rect c = zu_get_content_rect();
    // One factor serves both axes, so the picture keeps its proportions: a visible height of 1280
    // over a content height of 1024 scales by 1.25.
    node->setScale(byHeight ? v.height / c.size.height : v.width / c.size.width);
}

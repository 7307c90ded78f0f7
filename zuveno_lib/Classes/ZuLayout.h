#pragma once
// Screen layout: free functions that turn a placement on screen into engine coordinates (design
// units, origin bottom-left, y up). Three families measure against three rectangles: the visible
// area (zu_view_*), the position area (zu_pos_*: the visible area clamped to a maximum size,
// centred, less a banner strip when one is reserved) and any rectangle (zu_layer_*). Two-letter
// suffixes name an anchor: first letter l/m/r (x 0, 0.5, 1), second t/m/b (y 1, 0.5, 0).
//
// Nothing is cached: every call reads the director's view. Misuse (no frame size, no design
// size, an auto scale that cannot apply) shows message boxes and ends the director.
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// The process-wide layout settings, created with the program and never freed.
struct ZuLayoutSettings {
    float contentX = -1, contentY = -1, contentWidth = -1, contentHeight = -1;  // all -1: not set
    bool autoMaxPosSize = true;
    float maxPosWidth = -1, maxPosHeight = -1;
    bool oldPosRect = false;
    float bannerHeightInWin = 0;  // window pixels; 0 selects the default
    bool adsEnabled = true;
    bool keyTipsShown = false;
};
ZuLayoutSettings& __zu_layout_settings();
// Back to the program-start values (tests; a restarted framework).
void __zu_layout_settings_reset();

// --- engine queries ------------------------------------------------------------------------
engine::Size zu_frame_size();
engine::Size zu_design_size();
engine::Vec2 zu_design_mm();
// The visible size; the first call of the program runs zu_init().
engine::Size zu_view_size();
engine::Vec2 zu_view_origin();
float zu_view_width();
float zu_view_height();
bool zu_is_landscape();
bool zu_is_portrait();
// Accepted for compatibility; orientation always follows the frame size.
void zu_set_landscape(bool on);
void zu_set_portrait(bool on);

// --- settings ------------------------------------------------------------------------------
void zu_set_content_rect(float x, float y, float width, float height);
engine::Rect zu_get_content_rect();
void zu_set_max_pos_size(float width, float height);
void zu_use_old_pos_rect();
void zu_set_auto_max_pos_size();
void zu_content_size_pos_init();
void __zu_ad_set_height_in_win_size(float pixels);
float __zu_ad_get_height_in_win_size();
void zu_ad_disable();

// --- the position area -----------------------------------------------------------------------
engine::Size zu_pos_size();
float zu_pos_width();
float zu_pos_height();
engine::Vec2 zu_pos_origin();
// A point of the content rectangle (art-canvas coordinates) in the position area.
engine::Vec2 zu_pos(double x, double y);
engine::Vec2 zu_pos_at(double fx, double fy);
// Anchor plus an offset in design units, scaled with the position area.
engine::Vec2 zu_pos_lt(double dx, double dy);
engine::Vec2 zu_pos_lm(double dx, double dy);
engine::Vec2 zu_pos_lb(double dx, double dy);
engine::Vec2 zu_pos_mt(double dx, double dy);
engine::Vec2 zu_pos_mm(double dx, double dy);
engine::Vec2 zu_pos_mb(double dx, double dy);
engine::Vec2 zu_pos_rt(double dx, double dy);
engine::Vec2 zu_pos_rm(double dx, double dy);
engine::Vec2 zu_pos_rb(double dx, double dy);
// Anchor plus an unscaled offset.
engine::Vec2 zu_pos_lt_relate(double dx, double dy);
engine::Vec2 zu_pos_lm_relate(double dx, double dy);
engine::Vec2 zu_pos_lb_relate(double dx, double dy);
engine::Vec2 zu_pos_mt_relate(double dx, double dy);
engine::Vec2 zu_pos_mm_relate(double dx, double dy);
engine::Vec2 zu_pos_mb_relate(double dx, double dy);
engine::Vec2 zu_pos_rt_relate(double dx, double dy);
engine::Vec2 zu_pos_rm_relate(double dx, double dy);
engine::Vec2 zu_pos_rb_relate(double dx, double dy);

// --- the visible area ------------------------------------------------------------------------
engine::Vec2 zu_view_at(double fx, double fy);
engine::Vec2 zu_view_lt_relate(double dx, double dy);
engine::Vec2 zu_view_lm_relate(double dx, double dy);
engine::Vec2 zu_view_lb_relate(double dx, double dy);
engine::Vec2 zu_view_mt_relate(double dx, double dy);
engine::Vec2 zu_view_mm_relate(double dx, double dy);
engine::Vec2 zu_view_mb_relate(double dx, double dy);
engine::Vec2 zu_view_rt_relate(double dx, double dy);
engine::Vec2 zu_view_rm_relate(double dx, double dy);
engine::Vec2 zu_view_rb_relate(double dx, double dy);

// --- any rectangle ---------------------------------------------------------------------------
engine::Vec2 zu_layer_at(const engine::Size& s, double fx, double fy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_lt(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_lm(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_lb(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_mt(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_mm(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_mb(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_rt(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_rm(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());
engine::Vec2 zu_layer_rb(const engine::Size& s, double dx, double dy, const engine::Vec2& offset = engine::Vec2());

// --- anchors: set the node's anchor and position it by that anchor ---------------------------
void zu_anchor_lt(engine::Node* node);
void zu_anchor_lm(engine::Node* node);
void zu_anchor_lb(engine::Node* node);
void zu_anchor_mt(engine::Node* node);
void zu_anchor_mm(engine::Node* node);
void zu_anchor_mb(engine::Node* node);
void zu_anchor_rt(engine::Node* node);
void zu_anchor_rm(engine::Node* node);
void zu_anchor_rb(engine::Node* node);

// --- helpers over the sprite-sheet registry ----------------------------------------------------
// nodeA's position moved by the canvas distance from frame nameA to frame nameB (as the sheet
// registry records them; (0, 0) for a name no sheet holds); also becomes nodeB's position when
// nodeB is given.
engine::Vec2 zu_a_to_b(const char* nameA, engine::Node* nodeA, const char* nameB, engine::Node* nodeB);
// s0 on a 4:3 frame, s1 on a 1136:640 frame, interpolated (and extrapolated) by the aspect ratio.
float zu_get_node_auto_scale(float s1, float s0);
// Scales node by the visible height (or width) over the content rectangle's; needs 1280 art and
// a centred anchor, or shows a message box and ends the director.
void zu_set_node_auto_scale(engine::Node* node, bool byHeight);

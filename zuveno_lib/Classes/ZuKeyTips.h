#pragma once
// The key-tips strip that stands in for an ad banner: shown while ads are enabled and the
// strip was asked for, along the top of the visible area. Main thread only.
#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}  // namespace engine

bool zu_key_tips_is_showing();
void zu_key_tips_set_show();
void zu_key_tips_set_hide();
// The tag of the strip's layer on a scene.
constexpr int kZuKeyTipsTag = 187855236;
constexpr const char* kZuKeyTipsText = "CTRL+A,S,D,F,G,H,R,M";
// While showing, adds the strip (once) along the top of the visible area of scene: a layer with
// no background holding the key list, centred, at three fifths of the strip's height; otherwise
// removes it.
void zu_key_tips_request(engine::Scene* scene);
// The strip's rectangle in design units (height 0 when no strip is shown).
engine::Rect zu_key_tips_rect();

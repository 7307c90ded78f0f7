#include "ZuKeyTips.h"

#include "ZuLayout.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

bool zu_key_tips_is_showing() {
    const ZuLayoutSettings& s = __zu_layout_settings();
    return s.adsEnabled && s.keyTipsShown;
}

void zu_key_tips_set_show() { __zu_layout_settings().keyTipsShown = true; }
void zu_key_tips_set_hide() { __zu_layout_settings().keyTipsShown = false; }

engine::Rect zu_key_tips_rect() {
    if (!zu_key_tips_is_showing()) return engine::Rect();
    engine::Size v = zu_view_size();
    engine::Vec2 o = zu_view_origin();
    float h = __zu_ad_get_height_in_win_size() / zu_frame_size().height * v.height;
    return engine::Rect(o.x, o.y + v.height - h, v.width, h);
}

void zu_key_tips_request(engine::Scene* scene) {
    if (!scene) return;
    engine::Node* strip = scene->getChildByTag(kZuKeyTipsTag);
    if (!zu_key_tips_is_showing()) {
        if (strip) strip->removeFromParent();
        return;
    }
    if (strip) return;
    engine::Rect r = zu_key_tips_rect();
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(r.size);
    layer->ignoreAnchorPointForPosition(true);
    layer->setPosition(r.origin);
    // No background: the strip is only its label, centred.
    if (engine::Label* label = engine::Label::create(kZuKeyTipsText, "Arial", r.size.height * 3 / 5)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(r.size.width * 0.5f, r.size.height * 0.5f);
        layer->addChild(label);
    }
    scene->addChild(layer, 0, kZuKeyTipsTag);
}


#include "ZuUtils.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "ZuContext.h"
#include "ZuGbkTexts.h"
#include "ZuLayout.h"
#include "ZuPlatform.h"
#include "ZuRand.h"
#include "ZuServices.h"
#include "ZuText.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(size_t(n));
    return out;
}

void showUtf8(const char* title, const std::string& text) {
    std::string t = title ? title : "NULL";
    ENGINE_LOGI("zuveno", "msgbox title=%s, text=%s", t.c_str(), text.c_str());
    ZuContext& c = zu_context();
    int64_t now = zu_now();
    // A clock set back since the last box does not silence boxes until it catches up.
    int64_t since = now - c.lastBoxTime;
    if (c.boxShown && since >= 0 && since < kZuMsgBoxQuietMicros) return;
    __zu_service_msgbox(t, text);
    c.lastBoxTime = now;
    c.boxShown = true;
}

}  // namespace

// --- messages and log -----------------------------------------------------------------------------

void zu_msg_utf8(const char* title, const char* format, ...) {
    std::string text = "NULL";
    if (format) {
        va_list args;
        va_start(args, format);
        text = vformat(format, args);
        va_end(args);
    }
    showUtf8(title, text);
}

void zu_msg_gbk(const char* title, const char* format, ...) {
    std::string text = "NULL";
    if (format) {
        va_list args;
        va_start(args, format);
        text = vformat(format, args);
        va_end(args);
    }
    std::string t = zu_gbk_to_utf8(title ? title : "NULL");
    showUtf8(t.c_str(), zu_gbk_to_utf8(text));
}

void zu_msg_utf8(const char* text) { zu_msg_utf8(text, "%s", text ? text : "NULL"); }

void zu_msg_gbk(const char* text) { zu_msg_gbk(text, "%s", text ? text : "NULL"); }

void __ZULOG2(const char* format, ...) {
    if (!zu_context().debugLog || !format) return;
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    zu_platform_log(zu_gbk_to_wchar(text).c_str());
}

void zu_set_debuglog_enable(bool on) { zu_context().debugLog = on; }

// --- version check -----------------------------------------------------------------------------------

void zu_show_version(int major, int minor) {
    ZuContext& c = zu_context();
    if (!c.versionCheckPending) return;
    c.versionCheckPending = false;
    ENGINE_LOGI("zuveno", "\n\nV%d.%03d\n\n", major, minor);
    if (major != kZuVersionMajor || minor != kZuVersionMinor) {
        zu_msg_gbk(kZuGbkVersionMismatch);
        engine::Director::getInstance()->end();
    }
}

// --- actions -----------------------------------------------------------------------------------------

engine::Action* __zuRunAction(engine::Node* node, engine::Action* action, const char* file, int line) {
    if (!node || !action) {
        ENGINE_LOGE("zuveno", "run action: %s at %s:%d", node ? "no action" : "no node", file ? file : "?", line);
        return nullptr;
    }
    return node->runAction(action);
}

engine::Sequence* zu_scheduleOnce(engine::Node* node, float delay, engine::Ref* target,
                                  std::function<void(engine::Ref*)> callback, engine::Ref* object) {
    if (!node || !callback) return nullptr;
    engine::RefPtr<engine::Ref> keepTarget(target), keepObject(object);
    auto call = [keepTarget, keepObject, callback]() { callback(keepObject.get()); };
    auto* seq = engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(call));
    if (seq) node->runAction(seq);
    return seq;
}

// --- touch counter ----------------------------------------------------------------------------------

const char* zu_get_touch_counter(engine::Touch*) {
    static char buffer[16];
    int& counter = zu_context().touchCounter;
    if (++counter > 99) counter = 10;
    std::snprintf(buffer, sizeof buffer, "%d", counter);
    return buffer;
}

// --- key tips ----------------------------------------------------------------------------------------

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

engine::Size zu_screen_winsize() { return engine::Director::getInstance()->getOpenGLView()->getFrameSize(); }

void __zu_utils_reset() {
    ZuContext& c = zu_context();
    c.lastBoxTime = 0;
    c.boxShown = false;
    c.debugLog = true;
    c.versionCheckPending = true;
    c.touchCounter = 0;
}

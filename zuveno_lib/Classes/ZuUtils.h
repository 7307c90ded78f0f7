#pragma once
// Small services of the framework: message boxes (its way of reporting misuse), the debug log,
// the version check, action helpers, the touch counter
// and the key-tips strip that stands in for an ad banner. Main thread only.
#include <functional>

#include "engine/base/Geometry.h"
#include "ZuExitHooks.h"
#include "engine/base/Ref.h"

namespace engine {
class Action;
class Node;
class Scene;
class Sequence;
class Touch;
}  // namespace engine

#if defined(__GNUC__)
#define ZU_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZU_PRINTF(fmt, args)
#endif

// Boxes closer together than this are not shown (the first one is).
constexpr int64_t kZuMsgBoxQuietMicros = 500000;

// Formats the text (printf rules; a null title or format reads "NULL"), logs it and shows it in
// the engine's message box, unless a box was shown within the last 0.5 s: then it is only logged.
void zu_msg_utf8(const char* title, const char* format, ...) ZU_PRINTF(2, 3);
// The same for a GBK title and format: formats in GBK, converts both to UTF-8, then zu_msg_utf8.
void zu_msg_gbk(const char* title, const char* format, ...) ZU_PRINTF(2, 3);
// The text serves as title and text.
void zu_msg_utf8(const char* text);
void zu_msg_gbk(const char* text);

// The debug log: GBK text, written through the platform log while switched on (the default).
void __ZULOG2(const char* format, ...) ZU_PRINTF(1, 2);
void zu_set_debuglog_enable(bool on);


// The framework's own version pair; zu_show_version checks the caller's against it.
constexpr int kZuVersionMajor = 2;
constexpr int kZuVersionMinor = 168;
// Once per run: logs "V<major>.<minor>"; a pair other than the framework's shows a message box
// and ends the director.
void zu_show_version(int major, int minor);

// Runs action on node; file and line name the caller in the log when either is missing.
engine::Action* __zuRunAction(engine::Node* node, engine::Action* action, const char* file, int line);
#define zuRunAction(node, action) __zuRunAction((node), (action), __FILE__, __LINE__)
// Runs on node a delay followed by callback(object); target and object are kept alive until the
// call. Returns the sequence (owned by the node's action manager), or null when node is null.
engine::Sequence* zu_scheduleOnce(engine::Node* node, float delay, engine::Ref* target,
                                  std::function<void(engine::Ref*)> callback, engine::Ref* object);
template <class C>
engine::Sequence* zu_scheduleOnce(engine::Node* node, float delay, C* target, void (C::*callback)(engine::Ref*),
                                  engine::Ref* object) {
    return zu_scheduleOnce(node, delay, target, [target, callback](engine::Ref* o) { (target->*callback)(o); },
                           object);
}

// Advances the touch counter (1, 2, ... 99, then 10, 11, ...) and returns it as decimal text in
// a buffer shared by every call.
const char* zu_get_touch_counter(engine::Touch* touch);

// The key-tips strip: shown while ads are enabled and the strip was asked for.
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

// The GL view's frame size in pixels.
engine::Size zu_screen_winsize();

// Puts the message-box clock, the version check, the touch counter and the debug-log switch
// back to their program-start state (tests; a restarted framework).
void __zu_utils_reset();

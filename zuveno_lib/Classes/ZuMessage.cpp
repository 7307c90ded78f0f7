/*
 * Formats printf-style messages and sends them to the log and, at a limited rate, to a message
 * box. Both encodings meet in showUtf8, which keeps the time of the last box in ZuContext;
 * __ZULOG2 goes its own way to the platform log.
 */
#include "ZuMessage.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "ZuContext.h"
#include "ZuRand.h"
#include "ZuServices.h"
#include "ZuText.h"
#include "bridge/ZuPlatform.h"
#include "engine/base/Log.h"

namespace {

std::string vformat(const char* format, va_list args) {
    // The first pass only measures, and it uses up its argument list, so it runs on a copy.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    // The extra byte takes the terminator and is cut off again: "abc" needs 4 bytes and ends with
    // size 3.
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
    // Only a shown box moves the time, so a steady stream of messages still gets a box about every
    // half second.
    c.lastBoxTime = now;
    c.boxShown = true;
}

}  // namespace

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

// The "%s" keeps percent signs in the text from being read as conversions.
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


#pragma once
// The framework's message boxes (its way of reporting misuse, and the game's way of saying
// "Thank you.") and its debug log. Main thread only; nothing here fails.
#include <cstdint>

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

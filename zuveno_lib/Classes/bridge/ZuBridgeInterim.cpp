// Interim versions of the framework services in ZuBridgeFramework.h, for as long as the
// framework's own ones are not in this branch; they go when it is merged.
#include <iconv.h>
#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bridge/ZuBridgeFramework.h"
#include "engine/base/Log.h"

namespace {
// The byte at index i is shifted by 3*i+7, so the first moves by 7 and the second by 10. Encoders
// and decoders share both numbers; changing one makes text encoded earlier unreadable.
const int kShiftStep = 3;
const int kShiftBase = 7;
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits four 6-bit letters. A leftover of one byte ends in "=="
// and one of two bytes in "=": "A" (0x41) gives the indexes 16 and 16, so "QQ==".
std::string b64encode(const std::string& in) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                     static_cast<unsigned char>(in[i + 2]);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    if (i < in.size()) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects 6 bits per letter and emits a byte once 8 are there. White space is skipped, and "=" or
// another character outside the alphabet ends the text. Leftover bits are dropped, and null gives
// an empty string.
std::string b64decode(const char* text) {
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (const char* p = text; p && *p; ++p) {
        const char* f = nullptr;
        for (const char* q = kB64; *q; ++q)
            if (*q == *p) f = q;
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
        if (!f) break;
        acc = (acc << 6) | static_cast<unsigned>(f - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Works on raw bytes whatever the encoding. An encoding pair that iconv doesn't know returns the
// input unchanged.
std::string convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    // Four output bytes per input byte cover the widest growth used here, ASCII to a 4-byte
    // wchar_t. The loop takes an error from iconv as bad input, so a buffer that filled up would
    // cost a byte of good text.
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf.data();
        size_t room = buf.size();
        size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
        if (rc == static_cast<size_t>(-1)) {
            if (left == 0) break;
            out.push_back('?');
            // iconv leaves src at the input it could not convert, so moving on is what lets the
            // loop end.
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

// Writes the message to the log as a warning. Text beyond 2047 bytes is cut off by vsnprintf.
void zu_msg_utf8(const char* title, const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "NULL", args);
    va_end(args);
    ENGINE_LOGW("msgbox", "title=%s, text=%s", title ? title : "NULL", text);
}
// The text goes in as an argument of "%s", so a percent sign in it is printed and not taken as a
// format.
void zu_msg_utf8(const char* text) { zu_msg_utf8(text, "%s", text ? text : "NULL"); }
void zu_msg_gbk(const char* text) {
    std::string utf8 = zu_gbk_to_utf8(text ? text : "NULL");
    zu_msg_utf8(utf8.c_str());
}

std::string zuBase64Encode(const void* bytes, unsigned n) {
    std::string shifted;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    for (unsigned i = 0; i < n; ++i) {
        // Sums above 255 wrap by 255, not 256: byte 250 at index 0 gives 257, stored as 2.
        long v = b[i] + kShiftStep * static_cast<long>(i) + kShiftBase;
        while (v >= 256) v -= 255;
        shifted.push_back(static_cast<char>(v));
    }
    return b64encode(shifted);
}
std::string zuBase64Decode(const char* text) {
    std::string raw = b64decode(text), out;
    for (size_t i = 0; i < raw.size(); ++i) {
        // Undoes the wrap with the same 255: a stored 2 at index 0 gives -5, then 250.
        long v = static_cast<unsigned char>(raw[i]) - kShiftStep * static_cast<long>(i) - kShiftBase;
        while (v < 0) v += 255;
        out.push_back(static_cast<char>(v));
    }
    return out;
}
// Wraps by 256, so this form differs from zuBase64Encode once a sum passes 255: byte 250 at index
// 1 gives 260, stored as 4. Text must be decoded by the matching version.
std::string zuBase64EncodeV2(const void* bytes, unsigned n) {
    std::string shifted;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    for (unsigned i = 0; i < n; ++i) shifted.push_back(static_cast<char>((b[i] + kShiftStep * i + kShiftBase) & 0xFF));
    return b64encode(shifted);
}
std::string zuBase64DecodeV2(const char* text) {
    std::string raw = b64decode(text), out;
    // The subtraction is unsigned and may wrap below zero, but the mask keeps the right low byte:
    // 4 at index 1 gives 4-3-7, which is 250 again.
    for (size_t i = 0; i < raw.size(); ++i)
        out.push_back(static_cast<char>((static_cast<unsigned char>(raw[i]) - kShiftStep * i - kShiftBase) & 0xFF));
    return out;
}

// Microseconds since the Unix epoch, from the wall clock, so a clock change can make it jump
// either way.
long long zu_now() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<long long>(tv.tv_sec) * 1000000 + tv.tv_usec;
}
namespace {
// One generator serves the whole process. Until zu_srand_now runs it has the default seed and
// repeats the same sequence in each run.
std::minstd_rand& rng() {
    static std::minstd_rand r;
    return r;
}
}  // namespace
void zu_srand_now() { rng().seed(static_cast<unsigned>(zu_now() & 0x7FFFFFFF)); }
// Both ends are included and may come in either order: (5, 2) gives lo 2 and n 4, so results 2 to
// 5.
int zu_rand_int(int a, int b) {
    int lo = a < b ? a : b, hi = a < b ? b : a;
    // Counted in unsigned because hi - lo can overflow an int. The full int range wraps n to 0,
    // which must not reach the modulo below.
    unsigned n = static_cast<unsigned>(hi) - static_cast<unsigned>(lo) + 1u;
    unsigned r = static_cast<unsigned>(rng()());
    return n == 0 ? lo + static_cast<int>(r) : lo + static_cast<int>(r % n);
}
// Draws in steps of 0.001, so a bound times 1000 must fit an int. The cast drops smaller
// fractions, hence the final clamp: with a lower bound of 0.0015 a draw of 1 gives 0.001, which is
// raised to 0.0015.
float zu_rand_float(float a, float b) {
    float lo = a < b ? a : b, hi = a < b ? b : a;
    float r = static_cast<float>(zu_rand_int(static_cast<int>(lo * 1000), static_cast<int>(hi * 1000))) / 1000.0f;
    return r < lo ? lo : r > hi ? hi : r;
}

void call_zu_callback() {
    static bool called = false;
    if (called) return;
    // Set before the call, so a callback that gets back here returns at once instead of recursing.
    called = true;
    zu_callback();
}

std::string zu_wchar_to_gbk(const std::wstring& text) { return zu_utf8_to_gbk(zu_wchar_to_utf8(text)); }
std::wstring zu_utf8_to_wchar(const std::string& utf8) {
    std::string w = convert("WCHAR_T", "UTF-8", utf8);
    return std::wstring(reinterpret_cast<const wchar_t*>(w.data()), w.size() / sizeof(wchar_t));
}
std::string zu_wchar_to_utf8(const std::wstring& text) {
    std::string raw(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return convert("UTF-8", "WCHAR_T", raw);
}
std::string zu_gbk_to_utf8(const std::string& gbk) { return convert("UTF-8", "GBK", gbk); }
std::string zu_utf8_to_gbk(const std::string& utf8) { return convert("GBK", "UTF-8", utf8); }
// Escapes the UTF-8 bytes, not the GBK ones, so one Chinese character usually becomes three %XX
// groups. A space becomes %20, not "+".
std::string zu_gbk_to_url_utf8(const std::string& gbk) {
    std::string utf8 = zu_gbk_to_utf8(gbk), out;
    static const char kHex[] = "0123456789ABCDEF";
    // The unsigned type keeps c >> 4 within 0-15 for bytes of 0x80 and above; a negative char
    // would index outside kHex.
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string("_!$'()*-.").find(static_cast<char>(c)) != std::string::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

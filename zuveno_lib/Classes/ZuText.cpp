#include "ZuText.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>


namespace {

constexpr int kLeadFirst = 0x81, kLeadCount = 126;   // 0x81..0xFE
constexpr int kTrailCount = 190;                      // 0x40..0x7E, 0x80..0xFE
constexpr wchar_t kBad = L'?';

// Closes the gap at 0x7F so that trail bytes number 0 to 189 without a hole: 0x7E gives 62, 0x80
// gives 63 and 0xFE gives 189. Bytes that cannot be a trail give -1.
int trailIndex(unsigned t) {
    if (t < 0x40 || t > 0xFE || t == 0x7F) return -1;
    return t < 0x7F ? int(t - 0x40) : int(t - 0x41);
}
// The inverse of trailIndex: index 62 gives 0x7E and 63 gives 0x80, stepping over 0x7F.
unsigned trailByte(int index) { return index < 0x3F ? unsigned(index + 0x40) : unsigned(index + 0x41); }

// The code page 936 tables: the forward table has one entry per lead/trail pair (0 = no
// mapping), shipped with the program (tools/gen-gbk-table) so that every platform maps the same
// bytes; the reverse one, built once from it, an entry per BMP code point (0 = no GBK form;
// 1..128 and 255 are single bytes, anything else lead << 8 | trail).
const uint16_t kGbkForward[kLeadCount * kTrailCount] = {
#include "ZuGbkTable.inc"
};

struct GbkTables {
    const uint16_t* forward = kGbkForward;
    std::vector<uint16_t> reverse = std::vector<uint16_t>(0x10000, 0);
};

const GbkTables& tables() {
    static GbkTables t;
    static std::once_flag once;
    std::call_once(once, [] {
        for (unsigned c = 1; c < 0x80; ++c) t.reverse[c] = uint16_t(c);
        t.reverse[0x20AC] = 0x80;
        t.reverse[0xF8F5] = 0xFF;
        for (int l = 0; l < kLeadCount; ++l) {
            for (int i = 0; i < kTrailCount; ++i) {
                uint16_t cp = t.forward[size_t(l * kTrailCount + i)];
                if (cp != 0 && t.reverse[cp] == 0) t.reverse[cp] = uint16_t((kLeadFirst + l) << 8 | trailByte(i));
            }
        }
    });
    return t;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which the caller sees to. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isCont(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Tests the byte pattern alone: each lead byte must have its continuation bytes. Overlong forms
// pass, four-byte sequences do not, and an empty text counts as UTF-8.
bool zu_isutf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC0 && c <= 0xDF) {
            if (i + 1 >= n || !isCont(s[i + 1])) return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (i + 2 >= n || !isCont(s[i + 1]) || !isCont(s[i + 2])) return false;
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

bool zu_isutf8(const char* text) { return zu_isutf8(std::string(text ? text : "")); }

std::wstring zu_gbk_to_wchar(const std::string& gbk) {
    const GbkTables& t = tables();
    std::wstring out;
    out.reserve(gbk.size());
    const auto* s = reinterpret_cast<const unsigned char*>(gbk.data());
    size_t n = gbk.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        if (c < 0x80) {
            out += wchar_t(c);
            ++i;
        } else if (c == 0x80) {
            out += wchar_t(0x20AC);
            ++i;
        } else if (c == 0xFF) {
            out += wchar_t(0xF8F5);
            ++i;
        } else {
            // A lead byte at the very end has no partner and also gives -1. The bytes B0 20 become
            // '?' and a space.
            int ti = i + 1 < n ? trailIndex(s[i + 1]) : -1;
            if (ti < 0) {
                // A lead byte without a trail byte: the lead alone is lost, the next byte is read afresh.
                out += kBad;
                ++i;
                continue;
            }
            // c is within 0x81 to 0xFE here, as the branches above took the rest, so the index
            // stays in the table. For B0 A1 it is 47 * 190 + 96 = 9026, which holds U+554A.
            uint16_t cp = t.forward[size_t(int(c - kLeadFirst) * kTrailCount + ti)];
            // An unmapped pair becomes one '?' for both bytes.
            out += cp ? wchar_t(cp) : kBad;
            i += 2;
        }
    }
    return out;
}

std::string zu_wchar_to_gbk(const std::wstring& text) {
    const GbkTables& t = tables();
    std::string out;
    out.reserve(text.size() * 2);
    for (wchar_t w : text) {
        uint32_t cp = uint32_t(w);
        if (cp == 0) {
            out += '\0';
            continue;
        }
        // The reverse table ends at 0xFFFF, so larger code points must not index it and become
        // '?'.
        uint16_t v = cp <= 0xFFFF ? t.reverse[cp] : 0;
        if (v == 0) {
            out += '?';
        } else if (v <= 128 || v == 255) {
            out += char(v);
        } else {
            out += char(v >> 8);
            out += char(v & 0xFF);
        }
    }
    return out;
}

std::wstring zu_utf8_to_wchar(const std::string& utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        int len = 0;
        // min is the smallest code point that needs this length. It exposes overlong forms: C0 80
        // decodes to 0, below 0x80.
        uint32_t cp = 0, min = 0;
        if (c < 0x80) {
            out += wchar_t(c);
            ++i;
            continue;
        } else if (c >= 0xC0 && c <= 0xDF) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            out += kBad;
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if (!isCont(s[i + size_t(k)])) ok = false;
            else cp = cp << 6 | (s[i + size_t(k)] & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Surrogates and overlong forms are whole but unusable: skip them as a unit.
            bool whole = ok;
            out += kBad;
            i += whole ? size_t(len) : 1;
            continue;
        }
        // One wchar_t takes the whole code point, which relies on wchar_t being 32 bits wide for
        // those above 0xFFFF.
        out += wchar_t(cp);
        i += size_t(len);
    }
    return out;
}

std::string zu_wchar_to_utf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = uint32_t(text[i]);
        // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
            uint32_t lo = uint32_t(text[i + 1]);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner, or a value beyond Unicode, becomes U+FFFD, so the
        // output stays valid UTF-8.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
        appendUtf8(out, cp);
    }
    return out;
}

std::string zu_gbk_to_utf8(const std::string& gbk) { return zu_wchar_to_utf8(zu_gbk_to_wchar(gbk)); }

std::string zu_utf8_to_gbk(const std::string& utf8) { return zu_wchar_to_gbk(zu_utf8_to_wchar(utf8)); }

// Escapes byte by byte after the conversion to UTF-8, so U+4E2D becomes %E4%B8%AD. A space becomes
// %20, not '+'.
std::string zu_wchar_to_url_utf8(const std::wstring& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string utf8 = zu_wchar_to_utf8(text);
    std::string out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::strchr("_!$'()*-.", c) != nullptr;
        // strchr also finds the terminator of its list, so a zero byte would count as kept; the
        // extra test sends it to %00.
        if (keep && c != 0) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string zu_gbk_to_url_utf8(const std::string& gbk) { return zu_wchar_to_url_utf8(zu_gbk_to_wchar(gbk)); }

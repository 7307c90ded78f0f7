/*
 * Checks UTF-8 decoding at the edges of each sequence length and on malformed bytes, then encoding
 * by way of the decoder. Bad input is never dropped: each offending byte yields one replacement
 * character.
 */
#include "engine/io/formats/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
    const char32_t R = kReplacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // ED A0 80 would spell the surrogate U+D800, so it gives three replacements, one per byte. The
    // literal "\xE4" "a" is split because the a would otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"ascii", "Az 9", U"Az 9"},
        {"two-byte bounds", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"three-byte bounds", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},
        {"four-byte bounds", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
        {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", {0x4E2D, 0x6587}},
        {"stray continuation", "a\x80z", {'a', R, 'z'}},
        {"overlong two-byte", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte F5", "\xF5\x80", {R, R}},
        {"cut short at the end", "ab\xE4\xB8", {'a', 'b', R, R}},
        {"cut short by ascii", "\xE4" "a", {R, 'a'}},
        {"NUL kept", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.name;
}

TEST(Utf8, EncodingThenDecodingGivesTheCodePointsBack) {
    for (char32_t cp : {char32_t(0), char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800), char32_t(0xD7FF),
                        char32_t(0xE000), char32_t(0xFFFD), char32_t(0x10000), char32_t(0x10FFFF)}) {
        std::string s;
        appendUtf8(s, cp);
        EXPECT_EQ(decodeUtf8(s), std::u32string(1, cp)) << std::hex << static_cast<unsigned>(cp);
    }
    std::string bad;
    appendUtf8(bad, 0xD800);
    appendUtf8(bad, 0x110000);
    // Exactly two replacements show that the encoder itself swapped the invalid code points; raw
    // encodings of three and four bytes would have decoded to seven.
    EXPECT_EQ(decodeUtf8(bad), (std::u32string{kReplacementCharacter, kReplacementCharacter}));
}

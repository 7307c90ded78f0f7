/*
 * Tests the conversions between GBK, UTF-8 and wide strings, the UTF-8 check and the URL encoding.
 * Malformed input does not stop a conversion: decoding puts "?" in place of what it cannot read
 * and carries on, while a lone surrogate is encoded as U+FFFD. Characters above U+FFFF are held in
 * a single wchar_t, so these tests need a platform where it has 32 bits.
 */
#include <gtest/gtest.h>

#include <string>

#include "ZuText.h"

namespace {

// "中文测试，你好。" in GBK and UTF-8.
const std::string kGbk = "\xd6\xd0\xce\xc4\xb2\xe2\xca\xd4\xa3\xac\xc4\xe3\xba\xc3\xa1\xa3";
// Relies on the source being saved and compiled as UTF-8, unlike the GBK constant, which is
// spelled out in bytes.
const std::string kUtf8 = "中文测试，你好。";

TEST(ZuText, GbkAndUtf8RoundTrip) {
    EXPECT_EQ(zu_gbk_to_utf8(kGbk), kUtf8);
    EXPECT_EQ(zu_utf8_to_gbk(kUtf8), kGbk);
    EXPECT_EQ(zu_gbk_to_utf8("abc 123"), "abc 123");
    EXPECT_EQ(zu_gbk_to_wchar(kGbk), L"中文测试，你好。");
}

// Walks the whole two-byte grid: 126 lead bytes times 190 trail bytes, 0x7F left out, is 23940
// pairs.
TEST(ZuText, EveryMappedGbkPairRoundTrips) {
    int mapped = 0, differing = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            std::string pair{char(lead), char(trail)};
            std::wstring w = zu_gbk_to_wchar(pair);
            ASSERT_EQ(w.size(), 1u);
            // A "?" marks a pair without a mapping. Such pairs are skipped, and the lower bound on
            // mapped makes sure that not too many drop out this way.
            if (w[0] == L'?') continue;
            ++mapped;
            // Counted and not checked on the spot, so a faulty table gives one total and not
            // thousands of failures.
            if (zu_wchar_to_gbk(w) != pair) ++differing;
        }
    }
    // Code page 936 plus its user-defined areas: nearly the whole 126 x 190 grid.
    EXPECT_GT(mapped, 23000);
    EXPECT_EQ(differing, 0);
}

TEST(ZuText, GbkSingleBytesAndBadSequences) {
    // A lead byte without a valid trail costs one "?" and the byte after it is read afresh, so D6
    // 0A 78 gives "?", a newline and "x".
    const struct {
        const char* what;
        std::string gbk;
        std::wstring wide;
    } cases[] = {
        {"0x80 is the euro sign", "\x80", L"\u20ac"},
        {"0xFF is U+F8F5", "\xff", L"\uf8f5"},
        {"lone lead byte at the end", "ab\xd6", L"ab?"},
        {"lead byte with a control trail", std::string("\xd6\x0a" "x", 3), L"?\nx"},
        {"trail 0x7F is not a trail", "\xd6\x7f", L"?\x7f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zu_gbk_to_wchar(c.gbk), c.wide);
    }
    EXPECT_EQ(zu_wchar_to_gbk(L"\u20ac\uf8f5"), "\x80\xff");
    // No GBK form: a character outside the code page, and one above the BMP.
    EXPECT_EQ(zu_wchar_to_gbk(L"a\u0e01b"), "a?b");
    EXPECT_EQ(zu_wchar_to_gbk(std::wstring(1, wchar_t(0x1F600))), "?");
}

TEST(ZuText, Utf8DecodingRejectsMalformedInput) {
    // A cut-off sequence gives one "?" for each of its bytes, so E4 B8 becomes two. The complete
    // but forbidden forms, the overlong slash and the encoded surrogate, give a single one.
    const struct {
        const char* what;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"two and three bytes", "\xc3\xa9\xe4\xb8\xad", L"\u00e9\u4e2d"},
        {"four bytes", "\xf0\x9f\x98\x80", std::wstring(1, wchar_t(0x1F600))},
        {"stray continuation", "a\x80" "b", L"a?b"},
        {"truncated sequence", "\xe4\xb8", L"??"},
        {"overlong slash", "\xc0\xaf", L"?"},
        {"encoded surrogate", "\xed\xa0\x80", L"?"},
        {"invalid lead", "\xff" "a", L"?a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zu_utf8_to_wchar(c.utf8), c.wide);
    }
}

TEST(ZuText, Utf8EncodingOfSurrogates) {
    // The two halves join to one character: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, written as
    // four bytes.
    std::wstring pair{wchar_t(0xD83D), wchar_t(0xDE00)};
    EXPECT_EQ(zu_wchar_to_utf8(pair), "\xf0\x9f\x98\x80");
    EXPECT_EQ(zu_wchar_to_utf8(std::wstring(1, wchar_t(0xD800))), "\xef\xbf\xbd");
    // A low half without its partner is replaced on its own and the "x" after it survives.
    EXPECT_EQ(zu_wchar_to_utf8(std::wstring(1, wchar_t(0xDC00)) + L"x"), "\xef\xbf\xbdx");
}

TEST(ZuText, IsUtf8AcceptsOnlyTwoAndThreeByteSequences) {
    EXPECT_TRUE(zu_isutf8("plain"));
    EXPECT_TRUE(zu_isutf8(kUtf8));
    EXPECT_TRUE(zu_isutf8("caf\xc3\xa9"));
    EXPECT_FALSE(zu_isutf8(kGbk));
    // Four-byte text is valid UTF-8 and zu_utf8_to_wchar decodes it, but this check says no. A
    // caller that uses it to choose an encoding has to allow for that.
    EXPECT_FALSE(zu_isutf8("\xf0\x9f\x98\x80"));
    EXPECT_FALSE(zu_isutf8("\xe4\xb8"));
    EXPECT_FALSE(zu_isutf8("\x80"));
    // The cast picks the const char* form; a null pointer counts as UTF-8.
    EXPECT_TRUE(zu_isutf8(static_cast<const char*>(nullptr)));
}

TEST(ZuText, UrlEncodingKeepsOnlyTheSafeCharacters) {
    // A space becomes %20 and not "+".
    EXPECT_EQ(zu_wchar_to_url_utf8(L"a b"), "a%20b");
    EXPECT_EQ(zu_wchar_to_url_utf8(L"\u00e9"), "%C3%A9");
    EXPECT_EQ(zu_wchar_to_url_utf8(L"Az09_!$'()*-."), "Az09_!$'()*-.");
    EXPECT_EQ(zu_wchar_to_url_utf8(L"a=b&c/d~"), "a%3Db%26c%2Fd%7E");
    // The GBK bytes are converted to UTF-8 before escaping, so two bytes come out as three
    // escapes.
    EXPECT_EQ(zu_gbk_to_url_utf8("\xd6\xd0"), "%E4%B8%AD");
}

}  // namespace

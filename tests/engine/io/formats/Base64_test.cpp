/*
 * Tests the Base64 decoder and encoder with fixed tables, round trips and randomly damaged text.
 * The decoder is lenient about whitespace and left-out padding but strict about the rest: one byte
 * string has one accepted spelling apart from those two freedoms. The last test turns that rule
 * into a check by encoding the output again and comparing it with the input.
 */
#include "engine/io/formats/Base64.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;

TEST(Base64, DecodesPaddingAndWhitespaceEdgeCases) {
    struct Case {
        const char* input;
        // A std::string rather than a C string, since "AAAA" decodes to three zero bytes that a C
        // string would cut off.
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"   \n\t", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},  // exact multiple: no padding, output fills three bytes exactly
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zg", "f"},  // padding left off
        {"Zm8", "fo"},
        {"Zm9v\r\nYmFy\n", "foobar"},
        {" Z m 9 v Y g = = ", "foob"},
        {"Zg=\n=", "f"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"AAAA", std::string(3, '\0')},
    };
    formats_test::LogCapture logs;
    for (const Case& c : cases) {
        // Starting from old content shows that decode replaces the output instead of appending,
        // even when the input is empty.
        std::string out = "stale";
        ParseStatus s = Base64::decode(c.input, out);
        EXPECT_TRUE(s.ok()) << '"' << c.input << "\": " << s.error;
        EXPECT_EQ(out, c.expected) << '"' << c.input << '"';
    }
    EXPECT_EQ(logs.count("base64"), 0u);
}

TEST(Base64, RefusesBadCharactersAndBadPadding) {
    struct Case {
        // A std::string here, so that one case can carry a zero byte inside its length of 5.
        std::string input;
        const char* fragment;
    };
    // The non-zero bits are those left over after the last whole byte. In "Zh==" the 'h' is 33,
    // binary 100001: two bits finish the byte and the remaining 0001 should be 0000, as in "Zg==".
    const Case cases[] = {
        {"=", "misplaced"},
        {"==", "misplaced"},
        {"Z", "single character"},
        {"Zm9vY", "single character"},
        {"Zg=", "misplaced"},     // one '=' where two belong
        {"Zm8==", "misplaced"},   // two where one belongs
        {"Zm9v=", "misplaced"},   // padding after a full group
        {"Zg==Zg==", "after '='"},
        {"Zm=9", "after '='"},
        {"Zh==", "non-zero bits"},
        {"Zm9=", "non-zero bits"},
        {"Zm9v!", "invalid character '!'"},
        {"Zm-v", "invalid character '-'"},  // URL-safe alphabet is not this one
        {"Zm9v\x80", "0x80"},
        {std::string("Zm9v\0", 5), "0x00"},
    };
    formats_test::LogCapture logs;
    for (const Case& c : cases) {
        std::string out = "stale";
        ParseStatus s = Base64::decode(c.input, out);
        EXPECT_FALSE(s.ok()) << '"' << c.input << '"';
        EXPECT_NE(s.error.find(c.fragment), std::string::npos) << '"' << c.input << "\": " << s.error;
        EXPECT_TRUE(out.empty()) << '"' << c.input << '"';
    }
    // The log is not cleared between cases, so the total shows one line per refusal.
    EXPECT_EQ(logs.count("base64"), std::size(cases));
}

TEST(Base64, EncodeThenDecodeGivesTheBytesBackAtEveryLength) {
    std::mt19937 rng(formats_test::testSeed("Base64 round trip"));
    for (size_t n = 0; n < 200; ++n) {
        std::string bytes(n, '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        // Width 0 means no line breaks; 4 and 76 break after that many characters.
        for (size_t width : {size_t(0), size_t(4), size_t(76)}) {
            std::string text = Base64::encode(bytes, width);
            // Each started group of three bytes gives four characters, line breaks aside: 4 bytes
            // make (4 + 2) / 3 * 4 = 8.
            EXPECT_EQ(text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), (n + 2) / 3 * 4);
            std::string back;
            ASSERT_TRUE(Base64::decode(text, back).ok()) << text;
            EXPECT_EQ(back, bytes);
        }
    }
    // Breaks go between lines only, with none after the last.
    EXPECT_EQ(Base64::encode("foobar", 4), "Zm9v\nYmFy");
}

TEST(Base64, MutatedTextDecodesOnlyWhenItIsCanonicalBase64) {
    std::mt19937 rng(formats_test::testSeed("Base64 mutation"));
    formats_test::LogCapture logs;
    std::string bytes(90, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    // 90 bytes give exactly 120 characters with no padding, in six lines of 20.
    const std::string good = Base64::encode(bytes, 20);
    for (int round = 0; round < 4000; ++round) {
        std::string bad = formats_test::mutate(good, rng);
        std::string out = "stale";
        ParseStatus s = Base64::decode(bad, out);
        if (!s.ok()) {
            ASSERT_TRUE(out.empty());
            continue;
        }
        // Accepted text is the encoding of what came out, give or take whitespace and padding.
        std::string canonical;
        // Drops the whitespace the decoder skips; the padding is then filled up to a multiple of
        // four, so an accepted "Zg" is compared as "Zg==".
        for (char c : bad)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') canonical.push_back(c);
        while (canonical.size() % 4) canonical.push_back('=');
        ASSERT_EQ(Base64::encode(out), canonical) << "accepted: " << bad;
    }
}

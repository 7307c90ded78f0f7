/*
 * Lays out short texts with a synthetic monospaced font and checks glyph positions, line breaks,
 * alignment and the handling of characters the font lacks. testFont() builds the font as text and
 * runs it through BMFontData::parse, so the layout sees the same kind of object as for a loaded
 * font. Its round metrics let each expected number be worked out by hand. In the results y grows
 * upward: the first line has the highest y and the last one rests at the bottom of the content
 * box.
 */
#include "engine/io/formats/BMFontLayout.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;
using formats_test::LogCapture;

namespace {

// A monospaced test font: every glyph 8 wide, advance 10, line height 20; 'A' 'V' kerned -2.
// Glyph rectangles sit at x = 10 * (id - 32) so each one can be told apart.
BMFontData testFont() {
    std::string text =
        "info face=\"Test\" size=16\n"
        "common lineHeight=20 base=16 scaleW=1024 scaleH=64 pages=1\n"
        "page id=0 file=\"test.png\"\n";
    // Only these characters exist. '?', '!' and U+FFFD are left out, and the tests for missing
    // characters depend on that.
    for (char c : std::string(" ABCVWXYZabcdefghijklmnopqrstuvwxyz")) {
        int id = static_cast<unsigned char>(c);
        // A space draws nothing but still advances the pen by 10, like the letters.
        int w = c == ' ' ? 0 : 8;
        text += "char id=" + std::to_string(id) + " x=" + std::to_string(10 * (id - 32)) +
                " y=0 width=" + std::to_string(w) + " height=12 xoffset=1 yoffset=4 xadvance=10 page=0 chnl=15\n";
    }
    text += "kerning first=65 second=86 amount=-2\n";
    BMFontData f;
    ParseStatus s = BMFontData::parse(text.data(), text.size(), f, "test.fnt");
    EXPECT_TRUE(s.ok()) << s.error << " line " << s.line;
    return f;
}

// Gives left edges of the quads, which include the xoffset of 1, so a glyph placed with the pen at
// 0 shows up as 1.
std::vector<float> xs(const TextLayout& l) {
    std::vector<float> out;
    for (const GlyphPlacement& g : l.glyphs) out.push_back(g.quad.origin.x);
    return out;
}

// Spaces that were placed count as glyphs too, so "abc def" comes back with its space. Narrowing
// to char loses nothing, as the test font holds only ASCII.
std::string lineText(const TextLayout& l, int line) {
    std::string s;
    for (const GlyphPlacement& g : l.glyphs)
        if (g.line == line) s.push_back(static_cast<char>(g.codepoint));
    return s;
}

}  // namespace

TEST(BMFontLayout, PlacesGlyphsWithOffsetsKerningAndTextureRects) {
    const BMFontData font = testFont();
    BMFontLayoutOptions options;
    // Shifts the texture rectangles only; the quads are expected where they would be without it.
    options.imageOffset = Vec2(100, 50);
    TextLayout l = BMFontLayout::layout(font, "AVA", options);
    ASSERT_EQ(l.glyphs.size(), 3u);
    // Pen 0 -> 'A' at 0 + xoffset 1; 'V' kerned: pen 10 - 2 = 8 -> 9; back to 'A': pen 18 -> 19.
    EXPECT_EQ(xs(l), (std::vector<float>{1, 9, 19}));
    // One line of height 20: top at 20, glyph top = 20 - yoffset 4 = 16, bottom = 16 - 12 = 4.
    EXPECT_EQ(l.glyphs[0].quad, Rect(1, 4, 8, 12));
    // For 'V', code 86, this is 10 * 54 + 100 = 640 across and 0 + 50 = 50 down.
    EXPECT_EQ(l.glyphs[1].textureRect, Rect(10 * ('V' - 32) + 100, 50, 8, 12));
    EXPECT_EQ(l.glyphs[2].index, 2u);
    // The width is where the pen ends, not the last glyph's edge: 10 - 2 + 10 + 10 = 28, while the
    // last quad ends at 19 + 8 = 27.
    EXPECT_EQ(l.size, Size(28, 20));
    EXPECT_EQ(l.lineWidths, (std::vector<float>{28}));
    EXPECT_EQ(l.lineHeight, 20);
    EXPECT_EQ(l.base, 16);
}

TEST(BMFontLayout, BreaksLinesAndAlignsThemInsideTheWidthLimit) {
    const BMFontData font = testFont();
    struct Case {
        const char* name;
        const char* text;
        // A negative limit means lines break only at '\n'.
        float limit;
        TextAlignment align;
        std::vector<std::string> lines;
        // May be shorter than lines, because an empty line has no glyph to check.
        std::vector<float> firstX;  // x of each line's first glyph
        // The width is the larger of the limit and the widest line: 75 for "abc def" (70) under a
        // limit of 75, but 10 for a single glyph under a limit of 5. Empty text gives 0 by 0
        // whatever the limit.
        Size size;
    };
    // Alignment adds the free room before the line. "ab" is 20 wide beside a line of 40, so
    // centring starts the pen at 10 and right alignment at 20; xoffset makes that 11 and 21. A
    // trailing '\n' opens one more, empty line, which is why "ab\ncdef\n" is 60 high.
    const std::vector<Case> cases = {
        {"no limit", "abc def", -1, TextAlignment::Left, {"abc def"}, {1}, Size(70, 20)},
        {"hard breaks", "ab\ncdef\n", -1, TextAlignment::Left, {"ab", "cdef", ""}, {1, 1}, Size(40, 60)},
        {"word wrap", "abc def gh", 75, TextAlignment::Left, {"abc def", "gh"}, {1, 1}, Size(75, 40)},
        {"word wrap keeps words whole", "abc defgh", 75, TextAlignment::Left, {"abc", "defgh"}, {1, 1}, Size(75, 40)},
        {"exact fit does not wrap", "abcdefg", 70, TextAlignment::Left, {"abcdefg"}, {1}, Size(70, 20)},
        {"long word breaks between characters", "abcdefghij", 40, TextAlignment::Left, {"abcd", "efgh", "ij"}, {1, 1, 1},
         Size(40, 60)},
        {"spaces at the break are dropped", "ab    cd", 35, TextAlignment::Left, {"ab", "cd"}, {1, 1}, Size(35, 40)},
        {"centre", "ab\nabcd", -1, TextAlignment::Center, {"ab", "abcd"}, {11, 1}, Size(40, 40)},
        {"right", "ab\nabcd", -1, TextAlignment::Right, {"ab", "abcd"}, {21, 1}, Size(40, 40)},
        {"centre in the limit", "ab", 60, TextAlignment::Center, {"ab"}, {21}, Size(60, 20)},
        {"right in the limit", "abc def", 50, TextAlignment::Right, {"abc", "def"}, {21, 21}, Size(50, 40)},
        {"a glyph wider than the limit still shows", "ab", 5, TextAlignment::Left, {"a", "b"}, {1, 1}, Size(10, 40)},
        {"empty", "", 50, TextAlignment::Left, {}, {}, Size(0, 0)},
    };
    for (const Case& c : cases) {
        BMFontLayoutOptions o;
        o.widthLimit = c.limit;
        o.alignment = c.align;
        TextLayout l = BMFontLayout::layout(font, c.text, o);
        ASSERT_EQ(l.lineWidths.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(lineText(l, static_cast<int>(i)), c.lines[i]) << c.name << " line " << i;
            if (i < c.firstX.size()) {
                // Glyphs come in text order, so the first one with this line number is the
                // leftmost; the break skips the others.
                for (const GlyphPlacement& g : l.glyphs) {
                    if (g.line == static_cast<int>(i)) {
                        EXPECT_EQ(g.quad.origin.x, c.firstX[i]) << c.name << " line " << i;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(l.size, c.size) << c.name;
        for (const GlyphPlacement& g : l.glyphs) {
            // Line n's glyph bottoms sit at (lines - n) * 20 - 4 - 12.
            EXPECT_EQ(g.quad.origin.y, float(c.lines.size() - static_cast<size_t>(g.line)) * 20 - 16) << c.name;
        }
    }
}

TEST(BMFontLayout, SkipsMissingCharactersAndLogsEachOnceAcrossCalls) {
    const BMFontData font = testFont();
    LogCapture logs;
    // In "a?b?c!" the repeated '?' is listed once in missing, and the list follows the order of
    // first appearance.
    TextLayout l = BMFontLayout::layout(font, "a?b?c!", {}, "test.fnt");
    EXPECT_EQ(lineText(l, 0), "abc");
    EXPECT_EQ(xs(l), (std::vector<float>{1, 11, 21}));  // missing characters take no room
    EXPECT_EQ(l.glyphs[1].index, 2u);                    // but keep their place in the text
    EXPECT_EQ(l.missing, (std::vector<char32_t>{'?', '!'}));
    EXPECT_EQ(logs.count("fnt", "U+003F"), 1u);
    EXPECT_EQ(logs.count("fnt", "U+0021"), 1u);
    BMFontLayout::layout(font, "?!?!", {}, "test.fnt");
    EXPECT_EQ(logs.count("fnt"), 2u);  // already reported for this font
}

TEST(BMFontLayout, InvalidUtf8BecomesReplacementCharacters) {
    const BMFontData font = testFont();
    LogCapture logs;
    // A stray continuation byte, a truncated sequence, an overlong form and a surrogate.
    TextLayout l = BMFontLayout::layout(font, "a\x80" "b\xE4\xB8" "c\xC0\xAF" "d\xED\xA0\x80", {}, "test.fnt");
    EXPECT_EQ(lineText(l, 0), "abcd");
    EXPECT_EQ(l.missing, (std::vector<char32_t>{0xFFFD}));
    EXPECT_EQ(logs.count("fnt", "U+FFFD"), 1u);
    // The index counts decoded characters, not bytes, and each malformed piece takes up at least
    // one place.
    EXPECT_EQ(l.glyphs[1].index, 2u);  // 'a', U+FFFD, 'b'
}

TEST(BMFontLayout, RandomTextNeverPlacesAGlyphOutsideItsContentSize) {
    const BMFontData font = testFont();
    std::mt19937 rng(formats_test::testSeed("BMFontLayout random text"));
    LogCapture logs;
    // The last four bytes are drawn one by one, so the text mostly holds broken UTF-8 and now and
    // then a whole character.
    const std::string alphabet = "abc d\nAV  \xE4\xB8\xAD\x80";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        size_t n = rng() % 40;
        for (size_t i = 0; i < n; ++i) text.push_back(alphabet[rng() % alphabet.size()]);
        BMFontLayoutOptions o;
        // A third of the rounds have no limit; the others use 0 to 119, which includes limits
        // narrower than one glyph.
        o.widthLimit = (rng() % 3 == 0) ? -1 : float(rng() % 120);
        // Relies on the values 0, 1 and 2 each being a valid alignment.
        o.alignment = static_cast<TextAlignment>(rng() % 3);
        TextLayout l = BMFontLayout::layout(font, text, o);
        for (const GlyphPlacement& g : l.glyphs) {
            ASSERT_GE(g.quad.minX(), -2) << text;  // kerning may pull a glyph left of the pen
            // The small allowance absorbs float rounding.
            ASSERT_LE(g.quad.maxX(), l.size.width + 0.01f) << text;
            ASSERT_GE(g.quad.minY(), 0) << text;
            ASSERT_LE(g.quad.maxY(), l.size.height) << text;
        }
    }
}

/*
 * Feeds a small two-page text font to BMFontData::parse, first intact, then with one chosen defect
 * at a time, then with random damage. The defect cases are made by editing kFont, so its line
 * order and exact spacing are part of the expectations: changing it shifts the expected line
 * numbers and may stop the replacements from matching. LogCapture stands between the parser and
 * the log, so the tests can also count what was reported under the "fnt" tag.
 */
#include "engine/io/formats/BMFontData.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;
using formats_test::LogCapture;

namespace {

// Lines count from 1: info 1, common 2, pages 3 and 4, chars 5, the characters 65, 86 and 32 on 6
// to 8, kernings 9 and kerning 10. The error cases below rely on these numbers. The lines end in
// "\r\n", so intact parsing also covers the carriage return.
const char* const kFont =
    "info face=\"DejaVu Sans Bold\" size=32 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=1,2,3,4 spacing=1,1 outline=0\r\n"
    "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=2 packed=0 alphaChnl=1\r\n"
    "page id=0 file=\"d-32.png\"\r\n"
    "page id=1 file=\"d 32 second.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=0     y=0     width=20    height=24    xoffset=1     yoffset=6     xadvance=21    page=0  chnl=15\r\n"
    "char id=86   x=20    y=0     width=20    height=24    xoffset=0     yoffset=6     xadvance=20    page=0  chnl=15\r\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=30    xadvance=9     page=1  chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65  second=86  amount=-3\r\n";

// The last argument is the name that turns up in log lines; the refusal test searches for
// "d-32.fnt: line ".
ParseStatus parse(const std::string& text, BMFontData& out) { return BMFontData::parse(text.data(), text.size(), out, "d-32.fnt"); }

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

}  // namespace

TEST(BMFontData, ReadsEveryLineKind) {
    LogCapture logs;
    BMFontData f;
    ParseStatus s = parse(kFont, f);
    ASSERT_TRUE(s.ok()) << s.error << " line " << s.line;
    EXPECT_EQ(f.info().face, "DejaVu Sans Bold");
    EXPECT_EQ(f.info().size, 32);
    EXPECT_TRUE(f.info().bold);
    EXPECT_FALSE(f.info().italic);
    EXPECT_TRUE(f.info().unicode);
    EXPECT_TRUE(f.info().smooth);
    EXPECT_EQ(f.info().stretchH, 100);
    EXPECT_EQ(f.info().padding[0], 1);
    EXPECT_EQ(f.info().padding[3], 4);
    EXPECT_EQ(f.info().spacing[1], 1);
    EXPECT_EQ(f.common().lineHeight, 38);
    EXPECT_EQ(f.common().base, 30);
    EXPECT_EQ(f.common().scaleW, 256);
    EXPECT_EQ(f.common().scaleH, 128);
    EXPECT_EQ(f.pages(), (std::vector<std::string>{"d-32.png", "d 32 second.png"}));
    // The page name is joined to the folder of the font's own path. Index 2 is past the two pages
    // and gives an empty string.
    EXPECT_EQ(f.pagePathFor("font/d-32.fnt", 1), "font/d 32 second.png");
    EXPECT_EQ(f.pagePathFor("font/d-32.fnt", 2), "");
    // The announced count from the "chars" line is kept apart from the number of characters really
    // held, so the two can differ.
    EXPECT_EQ(f.declaredCharCount(), 3);
    ASSERT_EQ(f.charCount(), 3u);
    const BMFontChar* v = f.findChar('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rect, Rect(20, 0, 20, 24));
    EXPECT_EQ(v->yOffset, 6);
    EXPECT_EQ(v->xAdvance, 20);
    EXPECT_EQ(f.findChar(' ')->page, 1);
    EXPECT_EQ(f.findChar('B'), nullptr);
    // Kerning belongs to an ordered pair: 65 then 86 is listed with -3, while the reverse order is
    // not listed and gives 0.
    EXPECT_EQ(f.kerning('A', 'V'), -3);
    EXPECT_EQ(f.kerning('V', 'A'), 0);
    EXPECT_EQ(logs.count("fnt"), 0u);
}

TEST(BMFontData, RefusesBadFilesNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        // Checks that need the whole text report the last line. Without the second page line the
        // font has 9 lines, hence 9; the empty text has none, hence 0.
        int line;
        // Matched as a part of the message, so the wording around it may change freely.
        const char* fragment;
    };
    const std::string f = kFont;
    // Some values sit just past a limit. With pages=2 the ids run 0..1, so id 2 is refused; x=250
    // plus width 20 reaches 270 on a page 256 wide; 1114112 is 0x110000, one more than the highest
    // code point.
    const std::vector<Case> cases = {
        {"empty", "", 0, "no common line"},
        {"missing page file", replaced(f, "page id=1 file=\"d 32 second.png\"", "page id=1"), 4, "page 1 has no file name"},
        {"empty page file", replaced(f, "file=\"d-32.png\"", "file=\"\""), 3, "page 0 has no file name"},
        {"page line missing", replaced(f, "page id=1 file=\"d 32 second.png\"\r\n", ""), 9, "page 1 has no page line"},
        {"page id out of range", replaced(f, "page id=1", "page id=2"), 4, "outside 0..1"},
        {"bad number", replaced(f, "x=20 ", "x=2O "), 7, "bad number x=2O"},
        {"number with junk", replaced(f, "xadvance=21", "xadvance=21px"), 6, "bad number xadvance=21px"},
        {"empty number", replaced(f, "lineHeight=38", "lineHeight="), 2, "bad number lineHeight="},
        {"huge number", replaced(f, "size=32", "size=99999999999"), 1, "bad number size"},
        {"bad flag", replaced(f, "bold=1", "bold=2"), 1, "bad flag bold=2"},
        {"bad padding", replaced(f, "padding=1,2,3,4", "padding=1,2,3"), 1, "bad list padding"},
        {"padding with extra", replaced(f, "padding=1,2,3,4", "padding=1,2,3,4,5"), 1, "bad list padding"},
        {"unterminated quote", replaced(f, "file=\"d-32.png\"", "file=\"d-32.png"), 3, "unterminated quote"},
        {"text after a quote", replaced(f, "face=\"DejaVu Sans Bold\"", "face=\"DejaVu Sans\"Bold"), 1, "text right after"},
        {"bare word", replaced(f, "chnl=15\r\nchar id=86", "chnl=15 junk\r\nchar id=86"), 6, "expected key=value"},
        {"no common", replaced(f, "common lineHeight=38 base=30 scaleW=256 scaleH=128 pages=2 packed=0 alphaChnl=1\r\n", ""), 2,
         "page line before the common line"},
        {"common without lineHeight", replaced(f, "lineHeight=38 ", ""), 2, "without lineHeight"},
        {"zero line height", replaced(f, "lineHeight=38", "lineHeight=0"), 2, "lineHeight must be positive"},
        {"char without xadvance", replaced(f, "xadvance=20 ", ""), 7, "without xadvance"},
        {"char outside page", replaced(f, "x=20    y=0", "x=250   y=0"), 7, "outside its page"},
        {"negative width", replaced(f, "width=20    height=24    xoffset=0", "width=-2    height=24    xoffset=0"), 7, "outside its page"},
        {"char on missing page", replaced(f, "xadvance=20    page=0", "xadvance=20    page=5"), 7, "which does not exist"},
        {"duplicate char", replaced(f, "char id=86", "char id=65"), 7, "given twice"},
        {"char id too big", replaced(f, "char id=86", "char id=1114112"), 7, "not a code point"},
        {"kerning bad amount", replaced(f, "amount=-3", "amount=-3.5"), 10, "bad number amount"},
        {"kerning without second", replaced(f, "second=86  ", ""), 10, "without second"},
        {"binary", std::string("BMF\x03\x01\x02", 6), 1, "binary"},
        {"xml", "<?xml version=\"1.0\"?><font/>", 1, "XML"},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        // Cleared for each case so that the count of 1 below belongs to this parse alone.
        logs.clear();
        BMFontData out;
        ParseStatus s = parse(c.text, out);
        EXPECT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.error.find(c.fragment), std::string::npos) << c.name << ": " << s.error;
        EXPECT_EQ(s.line, c.line) << c.name << ": " << s.error;
        EXPECT_EQ(out.charCount(), 0u) << c.name;
        EXPECT_EQ(logs.count("fnt", "d-32.fnt: line "), 1u) << c.name;
    }
}

TEST(BMFontData, ToleratesUnknownKeysTagsAndAWrongCharCount) {
    LogCapture logs;
    std::string text = replaced(kFont, "chars count=3", "chars count=7");
    // Adds an unknown key to a known line and a whole line with an unknown tag. The "\r\n" that
    // followed the original text now ends the new line.
    text = replaced(text, "kernings count=1", "kernings count=1 future=yes\r\nsomething new=1");
    BMFontData f;
    ASSERT_TRUE(parse(text, f).ok());
    EXPECT_EQ(f.charCount(), 3u);
    // A wrong count is reported once but does not fail the parse, and the three characters
    // actually read are what counts.
    EXPECT_EQ(logs.count("fnt", "announces 7 chars but holds 3"), 1u);
}

TEST(BMFontData, MutatedFontsGiveErrorsOrWholeFontsNeverACrash) {
    // The seed is printed, so a failing run can be repeated by setting BERRYWICK_SEED to it.
    std::mt19937 rng(formats_test::testSeed("BMFontData mutation"));
    LogCapture logs;
    for (int round = 0; round < 4000; ++round) {
        std::string bad = formats_test::mutate(kFont, rng);
        BMFontData f;
        ParseStatus s = parse(bad, f);
        // Damage may leave a valid font, so either outcome is accepted. A success must still have
        // a positive line height and at least one page, each with a name; a failure must hold no
        // characters.
        if (s.ok()) {
            ASSERT_GT(f.common().lineHeight, 0);
            ASSERT_FALSE(f.pages().empty());
            for (const std::string& p : f.pages()) ASSERT_FALSE(p.empty());
        } else {
            ASSERT_EQ(f.charCount(), 0u);
        }
    }
}

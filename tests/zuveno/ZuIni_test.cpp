/*
 * Feeds INI text to the parser and the getters, and checks both the values and the message boxes
 * that problems raise. Parser tests work on text in memory, while getter tests first write plain
 * or scrambled files into the resource folder. Boxes are collected rather than shown, and an
 * earlier report can hold back a later one. Missing files are reported again once advance() has
 * moved the clock, but after a parse or lookup problem a later one stays silent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ZuFixture.h"

namespace {

class ZuIni : public zutest::ZuFixture {
protected:
    // Every key of a parsed text, as "section/key=value" lines.
    static std::string dump(const ZuIniFile& f) {
        std::string out;
        for (const auto& s : f)
            for (const auto& kv : s.second) out += s.first + "/" + kv.first + "=" + kv.second + "\n";
        return out;
    }
    static ZuIniFile parse(const std::string& text) {
        ZuIniFile f;
        __zu_ini_parse(f, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        return f;
    }
    void writeScrambled(const std::string& name, const std::string& text) {
        unsigned char* made = __zu_encrypt_new(reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        // The made buffer is four bytes longer than the text, for the marker in front. It may
        // contain zero bytes, so the length is given.
        writeResource(name, std::string(reinterpret_cast<char*>(made), text.size() + 4));
        std::free(made);
    }
};

TEST_F(ZuIni, ParsesSectionsKeysCommentsAndTheByteOrderMark) {
    // The last line has no line end and must still be read.
    ZuIniFile f = parse(
        "\xEF\xBB\xBF" "top = 1\r\n"
        "# comment\n"
        "; another\n"
        "\n"
        "[ shop ]\n"
        "  price=  $0.99  \n"
        "url = http://x/?a=b\n"
        "[second]\n"
        "k=\n"
        "[ shop ]\n"
        "more=2");
    // The lines come out sorted, not in file order. Blanks inside the brackets stay part of the
    // section name, while keys and values are trimmed. The second [ shop ] adds to the first, only
    // the first = splits a line, and keys ahead of any section land in *default*.
    EXPECT_EQ(dump(f),
              " shop /more=2\n"
              " shop /price=$0.99\n"
              " shop /url=http://x/?a=b\n"
              "*default*/top=1\n"
              "second/k=\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ZuIni, OnlyTheFirstProblemOfARunIsReported) {
    ZuIniFile f = parse("[s]\na=1\na=2\nno equals sign\n[]\n=5\n");
    // The first value of a repeated key stays, and the malformed lines after it add nothing.
    EXPECT_EQ(dump(f), "s/a=1\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "重复键key");
    EXPECT_EQ(boxes()[0].text, "重复键key, section=s, key=a, line=\"a=2\"");
    // Ten seconds change nothing here: passing time alone does not bring parse reports back.
    advance(10);
    parse("broken line\n");
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ZuIni, MalformedLineReportQuotesTheRawLine) {
    parse("[s]\n  bad line \r\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "不非法INI格式");
    // Only the line feed is cut off; the quote keeps the leading blanks and the carriage return.
    EXPECT_EQ(boxes()[0].text, "不非法INI格式, line=\"  bad line \r\"");
}

TEST_F(ZuIni, GettersReadPlainAndScrambledFiles) {
    writeResource("zu.ini", "speed = 12\nratio=0.25\nname=Berrywick\n[键]\n金币=100\n");
    writeScrambled("secret.ini", "[ad]\nid=ca-app-pub-1\ncount=3x\n");
    EXPECT_EQ(zu_get_ini_int("speed"), 12);
    EXPECT_FLOAT_EQ(zu_get_ini_float("ratio"), 0.25f);
    EXPECT_STREQ(zu_get_ini_char(" name\t"), "Berrywick");
    EXPECT_STREQ(zu_get_ini_char("id", "ad", "secret.ini"), "ca-app-pub-1");
    // The conversion stops at the first character that is no digit, so "3x" reads as 3.
    EXPECT_EQ(zu_get_ini_int("count", "ad", "secret.ini"), 3);
    // The key in GBK ("金币"), the section as the file has it.
    EXPECT_EQ(zu_get_ini_int_utf8("\xbd\xf0\xb1\xd2", "键"), 100);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ZuIni, LoadTellsScrambledFromPlainFiles) {
    writeResource("plain.ini", "a = 1\n");
    writeScrambled("packed.ini", "a = 2\n");
    EXPECT_FALSE(zu_ini_load("plain.ini"));
    EXPECT_TRUE(zu_ini_load("packed.ini"));
    // A null section means the keys ahead of any section header. Both files stay loaded side by
    // side, each under its own name.
    EXPECT_EQ(zu_get_ini_int("a", nullptr, "plain.ini"), 1);
    EXPECT_EQ(zu_get_ini_int("a", nullptr, "packed.ini"), 2);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ZuIni, MissingAndTooShortFilesAreReported) {
    EXPECT_FALSE(zu_ini_load("none.ini"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "取不到INI文件数据");
    EXPECT_EQ(boxes()[0].text, "取不到INI文件数据, ini file name=none.ini");
    // Steps out of the quiet time after the first box; otherwise the next report could be
    // swallowed.
    advance(1);
    // Three bytes cannot hold the four-byte marker, and the report differs from the one for a
    // missing file.
    writeResource("tiny.ini", "a=1");
    EXPECT_FALSE(zu_ini_load("tiny.ini"));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, "手机上需要加密INI, ini file name=tiny.ini");
    advance(1);
    EXPECT_STREQ(zu_get_ini_char("a", nullptr, "none.ini"), "");
    EXPECT_EQ(boxes().size(), 3u);  // the load reports again; the lookup's own report is in the quiet time
}

TEST_F(ZuIni, MissingSectionAndKeyAnswerEmptyOnce) {
    writeResource("zu.ini", "a = 1\n");
    EXPECT_STREQ(zu_get_ini_char("a", "nowhere"), "");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "找不到节section, ini=zu.ini, section=nowhere");
    advance(1);
    // The missing section has used up the lookup report, so this missing key quietly answers 0,
    // even a second later.
    EXPECT_EQ(zu_get_ini_int("missing"), 0);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(ZuIni, MissingKeyIsReportedWithItsPlace) {
    writeResource("zu.ini", "a = 1\n");
    EXPECT_EQ(zu_get_ini_float("b"), 0.0f);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "找不到键key");
    EXPECT_EQ(boxes()[0].text, "找不到键key, ini=zu.ini, section=*default*, key=b");
}

TEST_F(ZuIni, EmptyKeyIsRefused) {
    EXPECT_STREQ(zu_get_ini_char("  "), "");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "Error");
    // The key is empty once trimmed, but the message quotes it as it was passed.
    EXPECT_EQ(boxes()[0].text, "invalid ini key=  ");
}

TEST_F(ZuIni, BlurIsDeterministicAndLeavesTheGameSequenceAlone) {
    // With the parameters at their start values the number comes back unchanged.
    EXPECT_EQ(zu_blur_float(10), 10.0f);
    // Factor 1 and spread 0.1 keep 10 between 9 and 11.
    zu_set_blur_params(1, 0.1f);
    zu_srand(42);
    zu_save_rand_seed();
    // Notes the draw that follows the saved seed, then rewinds. If a blur took a number from the
    // game's sequence, the zu_rand() after the loop would no longer match.
    uint32_t expectedNext = zu_rand();
    zu_restore_rand_seed();
    float first = zu_blur_float(10);
    EXPECT_GE(first, 9.0f);
    EXPECT_LE(first, 11.0f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zu_blur_float(10), first);
    EXPECT_EQ(zu_rand(), expectedNext);
    int n = zu_blur_int(10);
    // The integer form gives the same blurred number with its fraction cut off.
    EXPECT_EQ(n, int(first));
    // Negative values and huge ones stay inside their ranges without overflow.
    float neg = zu_blur_float(-10);
    EXPECT_GE(neg, -11.0f);
    EXPECT_LE(neg, -9.0f);
    // 1e30 times 1e9 is beyond the range of a float. The results are ignored; the calls only have
    // to return.
    zu_set_blur_params(1e30f, 0.5f);
    (void)zu_blur_float(1e9f);
    (void)zu_blur_int(2000000000);
}

TEST_F(ZuIni, BlurGettersJitterTheStoredNumber) {
    writeResource("zu.ini", "gold=100\n");
    // Factor 2 without spread leaves nothing to chance: 100 must become exactly 200.
    zu_set_blur_params(2, 0);
    EXPECT_EQ(zu_get_ini_int_blur("gold"), 200);
    EXPECT_FLOAT_EQ(zu_get_ini_float_blur("gold"), 200.0f);
}

}  // namespace

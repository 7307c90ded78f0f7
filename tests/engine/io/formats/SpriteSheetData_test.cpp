/*
 * Checks how the plist text of a sprite sheet becomes a list of frames, and what is reported for
 * the parts that cannot be used. Small helpers glue XML strings into sheets, which go through
 * SpriteSheetData::parse. Two levels of failure are kept apart: a bad frame is skipped and noted
 * in frameErrors while parse still succeeds, whereas a document that is not a usable sheet fails
 * as a whole and leaves the result reset. The parsers for geometry strings are also tested
 * directly, and mutated sheets check that damaged input ends in one of these outcomes.
 */
#include "engine/io/formats/SpriteSheetData.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/io/formats/PlistReader.h"
#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;
using formats_test::LogCapture;

namespace {

// Both arguments are raw XML, placed inside their dictionaries as they are. Empty metadata leaves
// the whole metadata key out rather than writing an empty dictionary.
std::string sheet(const std::string& frames, const std::string& metadata) {
    std::string s = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" + frames + "</dict>\n";
    if (!metadata.empty()) s += "<key>metadata</key><dict>" + metadata + "</dict>\n";
    return s + "</dict></plist>\n";
}

// The 512 x 256 size is what the tests for frames outside the texture measure against. The two
// texture names differ, so that reading one in place of the other would show.
std::string meta(int format, const std::string& extra = "") {
    return "<key>format</key><integer>" + std::to_string(format) + "</integer>" +
           "<key>textureFileName</key><string>p1.png</string><key>realTextureFileName</key><string>p1-real.png</string>"
           "<key>size</key><string>{512,256}</string>" +
           extra;
}

// Builds one frame entry with the keys of format 2. Nothing is escaped, so the arguments must not
// hold XML special characters, but the geometry strings may be malformed, which the tests for bad
// frames rely on.
std::string frame2(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& colorRect, const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>" + colorRect + "</string><key>sourceSize</key><string>" + source +
           "</string></dict>\n";
}

ParseStatus parse(const std::string& text, SpriteSheetData& out) {
    return SpriteSheetData::parse(text.data(), text.size(), out, "test.plist");
}

}  // namespace

TEST(SpriteSheetData, ReadsEachFormatIntoTheSameFrameDefinition) {
    // The same trimmed frame written in each format: a 100 x 50 picture at (10, 20), on a
    // 768 x 1280 canvas, its centre 10 right and 20 below the canvas centre.
    const Rect rect(10, 20, 100, 50);
    // Offsets count y upwards while sourceColorRect counts it downwards: 20 below the centre is
    // -20 here, yet adds 20 to the top edge in the sum further down.
    const Vec2 offset(10, -20);
    const Size source(768, 1280);
    struct Case {
        const char* name;
        std::string text;
        int format;
    };
    // The format 0 numbers come as integer, real and string elements, and all three must be read.
    // Its original width of -768 must come out as 768. Only the format 2 text carries a
    // sourceColorRect; for the others the parser has to work it out from rect, offset and original
    // size.
    const std::vector<Case> cases = {
        {"format 0",
         sheet("<key>a.png</key><dict><key>x</key><integer>10</integer><key>y</key><real>20</real>"
               "<key>width</key><integer>100</integer><key>height</key><string>50</string>"
               "<key>offsetX</key><real>10</real><key>offsetY</key><real>-20</real>"
               "<key>originalWidth</key><integer>-768</integer><key>originalHeight</key><integer>1280</integer></dict>\n",
               meta(0)),
         0},
        {"format 1",
         sheet("<key>a.png</key><dict><key>frame</key><string>{{10,20},{100,50}}</string><key>offset</key>"
               "<string>{10,-20}</string><key>sourceSize</key><string>{768,1280}</string></dict>\n",
               meta(1)),
         1},
        {"format 2", sheet(frame2("a.png", "{{10,20},{100,50}}", "{10,-20}", false, "{{344,635},{100,50}}", "{768,1280}"), meta(2)),
         2},
        {"format 3",
         sheet("<key>a.png</key><dict><key>textureRect</key><string>{{10,20},{100,50}}</string><key>spriteOffset</key>"
               "<string>{10,-20}</string><key>spriteSize</key><string>{100,50}</string><key>spriteSourceSize</key>"
               "<string>{768,1280}</string><key>textureRotated</key><false/><key>aliases</key><array/></dict>\n",
               meta(3)),
         3},
    };
    // Declared outside the loop, so the count of zero at the end covers all the formats: none of
    // them may log anything under "sheet".
    LogCapture logs;
    for (const Case& c : cases) {
        SpriteSheetData s;
        ParseStatus st = parse(c.text, s);
        ASSERT_TRUE(st.ok()) << c.name << ": " << st.error;
        EXPECT_EQ(s.format, c.format) << c.name;
        EXPECT_TRUE(s.formatKnown());
        EXPECT_EQ(s.textureFileName, "p1.png");
        EXPECT_EQ(s.realTextureFileName, "p1-real.png");
        EXPECT_EQ(s.textureSize, Size(512, 256));
        ASSERT_EQ(s.frames.size(), 1u) << c.name;
        const FrameDef& f = s.frames[0];
        EXPECT_EQ(f.name, "a.png");
        EXPECT_EQ(f.rect, rect) << c.name;
        EXPECT_FALSE(f.rotated);
        EXPECT_EQ(f.offset, offset) << c.name;
        EXPECT_EQ(f.originalSize, source) << c.name;
        // (768 - 100) / 2 + 10 = 344, (1280 - 50) / 2 + 20 = 635: derived or read, the same.
        EXPECT_EQ(f.sourceColorRect, Rect(344, 635, 100, 50)) << c.name;
        EXPECT_TRUE(s.frameErrors.empty());
    }
    EXPECT_EQ(logs.count("sheet"), 0u);
}

TEST(SpriteSheetData, KeepsFileOrderRotationAndAliases) {
    // The names are out of alphabetical order, so file order (z, a, m) and name order (a, m, z)
    // cannot be mistaken for each other. The second frame also has spaces around its braces,
    // commas and numbers, which the parser must accept.
    const std::string text = sheet(
        frame2("z.png", "{{0,0},{30,10}}", "{0,0}", true, "{{0,0},{30,10}}", "{30,10}") +
            frame2("a.png", "{ { 40 , 0 } , { 8 , 8 } }", "{ 1.5 , -2.25 }", false, "{{0,0},{8,8}}", "{12,12}") +
            frame2("m.png", "{{60,0},{4,4}}", "{0,0}", false, "{{0,0},{4,4}}", "{4,4}"),
        meta(2));
    SpriteSheetData s;
    ASSERT_TRUE(parse(text, s).ok());
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[0].name, "z.png");
    EXPECT_EQ(s.frames[1].name, "a.png");
    EXPECT_EQ(s.frames[2].name, "m.png");
    EXPECT_TRUE(s.frames[0].rotated);
    // Both numbers are exact in binary, so comparing them with plain equality is sound.
    EXPECT_EQ(s.frames[1].offset, Vec2(1.5f, -2.25f));
    ASSERT_NE(s.findFrame("m.png"), nullptr);

    // From a Value alone the file order is gone: frames come in name order.
    Value root;
    ASSERT_TRUE(PlistReader::read(text.data(), text.size(), root).ok());
    SpriteSheetData byName;
    ASSERT_TRUE(SpriteSheetData::fromValue(root, byName).ok());
    ASSERT_EQ(byName.frames.size(), 3u);
    EXPECT_EQ(byName.frames[0].name, "a.png");
    EXPECT_EQ(byName.frames[2].name, "z.png");
    EXPECT_EQ(s.findFrame("nope.png"), nullptr);

    const std::string v3 = sheet(
        "<key>a.png</key><dict><key>textureRect</key><string>{{0,0},{20,10}}</string><key>spriteOffset</key>"
        "<string>{0,0}</string><key>spriteSourceSize</key><string>{20,10}</string><key>textureRotated</key><true/>"
        "<key>aliases</key><array><string>b.png</string><string>c.png</string></array></dict>\n",
        meta(3));
    // The result object still holds the three frames of the first sheet. Finding one frame
    // afterwards shows that parse replaces what was there instead of adding to it.
    ASSERT_TRUE(parse(v3, s).ok());
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_TRUE(s.frames[0].rotated);
    // Aliases stay as a list on their frame and do not become frames of their own, which is why
    // the count above is 1 and not 3.
    EXPECT_EQ(s.frames[0].aliases, (std::vector<std::string>{"b.png", "c.png"}));
}

// An unknown higher number is not an error. The frame below uses the keys of format 3 and is still
// read; the caller learns of the unknown format from formatKnown() and from a single log line.
TEST(SpriteSheetData, FormatsAboveThreeAreHandedOnWithTheirNumber) {
    const std::string text = sheet(
        "<key>a.png</key><dict><key>textureRect</key><string>{{0,0},{20,10}}</string><key>spriteOffset</key>"
        "<string>{0,0}</string><key>spriteSourceSize</key><string>{20,10}</string></dict>\n",
        meta(4));
    LogCapture logs;
    SpriteSheetData s;
    ASSERT_TRUE(parse(text, s).ok());
    EXPECT_EQ(s.format, 4);
    EXPECT_FALSE(s.formatKnown());
    EXPECT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(logs.count("sheet", "format 4"), 1u);
}

TEST(SpriteSheetData, WithoutMetadataTheFormatIsZeroAndTheTextureFollowsTheSheetName) {
    const std::string text =
        sheet("<key>a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
              "<key>width</key><integer>4</integer><key>height</key><integer>6</integer></dict>\n",
              "");
    SpriteSheetData s;
    ASSERT_TRUE(parse(text, s).ok());
    EXPECT_FALSE(s.hasMetadata);
    EXPECT_EQ(s.format, 0);
    ASSERT_EQ(s.frames.size(), 1u);
    EXPECT_EQ(s.frames[0].originalSize, Size(4, 6));  // no original size: the frame's own
    // With no texture name in the sheet, the path is the sheet's own path with its extension
    // exchanged for .png.
    EXPECT_EQ(s.texturePathFor("ui/a.plist"), "ui/a.png");
    EXPECT_EQ(s.texturePathFor("a.plist"), "a.png");
    // Only a dot in the last path component starts an extension. The one in dir.v2 belongs to the
    // folder, so .png is appended and the folder name stays whole.
    EXPECT_EQ(s.texturePathFor("dir.v2/sheet"), "dir.v2/sheet.png");
    // Once a texture name is set it wins over the sheet's name, and it is taken relative to the
    // sheet's folder: ui/a.plist gives ui/atlas.png.
    s.textureFileName = "atlas.png";
    EXPECT_EQ(s.texturePathFor("ui/a.plist"), "ui/atlas.png");
}

TEST(SpriteSheetData, SkipsBadFramesKeepsGoodOnesAndCountsThem) {
    // The fragment is searched for inside the error message, so the wording around it can change
    // without breaking the test.
    struct Case {
        const char* name;
        std::string frame;
        const char* fragment;
    };
    // Each entry is broken in one way. The bounds cases use the 512 x 256 texture from meta(): a
    // frame at x 500 that is 20 wide ends at 520, past 512. The rotated one is 100 x 20 in the
    // sheet's text but takes up 20 x 100 in the texture, so from y 200 it reaches 300, past 256;
    // unrotated it would end at 220 and fit. A bad offset or source size drops the frame just as a
    // bad rectangle does.
    const std::vector<Case> cases = {
        {"not a dict", "<key>bad.png</key><string>x</string>", "not a dictionary"},
        {"missing frame", "<key>bad.png</key><dict><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>", "missing 'frame'"},
        {"missing sourceSize", "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{0,0}</string></dict>", "missing 'sourceSize'"},
        {"frame not a string", "<key>bad.png</key><dict><key>frame</key><integer>1</integer><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>", "not a string"},
        {"rotated not a bool", "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><string>maybe</string><key>sourceSize</key><string>{1,1}</string></dict>", "not a boolean"},
        {"one number", frame2("bad.png", "{{0,0},{1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"missing brace", frame2("bad.png", "{{0,0},{1,1}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"trailing text", frame2("bad.png", "{{0,0},{1,1}}x", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"word for number", frame2("bad.png", "{{0,zero},{1,1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"nan", frame2("bad.png", "{{nan,0},{1,1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"negative size", frame2("bad.png", "{{0,0},{-1,1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"bad offset", frame2("bad.png", "{{0,0},{1,1}}", "{0;0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad point"},
        {"bad source size", frame2("bad.png", "{{0,0},{1,1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,-1}"), "bad size"},
        {"empty string", frame2("bad.png", "", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "bad rectangle"},
        {"outside texture", frame2("bad.png", "{{500,0},{20,1}}", "{0,0}", false, "{{0,0},{20,1}}", "{20,1}"), "outside the texture"},
        {"rotated outside texture", frame2("bad.png", "{{0,200},{100,20}}", "{0,0}", true, "{{0,0},{100,20}}", "{100,20}"), "outside the texture"},
        {"format-0 style number out of range",
         "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{1e12,1}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>",
         "bad rectangle"},
        {"negative origin", frame2("bad.png", "{{-1,0},{1,1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), "outside the texture"},
    };
    // One good frame goes before the bad one and one after it, to show that parsing carries on
    // past the error and keeps the order of the rest.
    const std::string good1 = frame2("good1.png", "{{0,0},{10,10}}", "{0,0}", false, "{{0,0},{10,10}}", "{10,10}");
    const std::string good2 = frame2("good2.png", "{{10,0},{10,10}}", "{0,0}", false, "{{0,0},{10,10}}", "{10,10}");
    LogCapture logs;
    for (const Case& c : cases) {
        // The capture is shared by all cases, so it is emptied first; otherwise the counts of
        // exactly one below would add up from case to case.
        logs.clear();
        SpriteSheetData s;
        ParseStatus st = parse(sheet(good1 + c.frame + good2, meta(2)), s);
        // A skipped frame does not make the parse fail, so a caller has to look at frameErrors to
        // learn of it.
        ASSERT_TRUE(st.ok()) << c.name << ": " << st.error;
        ASSERT_EQ(s.frames.size(), 2u) << c.name;
        EXPECT_EQ(s.frames[0].name, "good1.png");
        EXPECT_EQ(s.frames[1].name, "good2.png");
        ASSERT_EQ(s.frameErrors.size(), 1u) << c.name;
        EXPECT_EQ(s.frameErrors[0].name, "bad.png");
        EXPECT_NE(s.frameErrors[0].message.find(c.fragment), std::string::npos)
            << c.name << ": " << s.frameErrors[0].message;
        EXPECT_EQ(logs.count("sheet", "frame 'bad.png' skipped"), 1u) << c.name;
        // The total in the summary line includes the skipped frame: two good and one bad make "1
        // of 3".
        EXPECT_EQ(logs.count("sheet", "1 of 3 frames skipped"), 1u) << c.name;
    }
}

// The original size may be absent in format 0, in which case the frame's own size is used. A value
// that is present but out of range gets no such fallback: the whole frame is dropped and the parse
// still succeeds.
TEST(SpriteSheetData, FormatZeroRefusesHugeNumbers) {
    LogCapture logs;
    SpriteSheetData s;
    ASSERT_TRUE(parse(sheet("<key>a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                            "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>"
                            "<key>originalWidth</key><real>1e300</real></dict>\n",
                            ""),
                      s)
                    .ok());
    EXPECT_TRUE(s.frames.empty());
    ASSERT_EQ(s.frameErrors.size(), 1u);
    EXPECT_NE(s.frameErrors[0].message.find("out of range"), std::string::npos);
}

TEST(SpriteSheetData, RefusesDocumentsThatAreNotSheets) {
    struct Case {
        const char* name;
        std::string text;
        const char* fragment;
    };
    // The metadata case inserts a string entry just before the closing tags, replace() with a
    // length of 0 being an insertion. The truncated case cuts the text at 150 characters, which
    // falls inside the frame's offset key. Faults in the metadata, such as a format of 2.5 or a
    // size with one number, refuse the whole sheet, unlike faults within a single frame.
    const std::vector<Case> cases = {
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no 'frames'"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>", "not a dictionary"},
        {"root is an array", "<plist><array/></plist>", "not a dictionary"},
        {"metadata not a dict", sheet("", "") .replace(sheet("", "").find("</dict></plist>"), 0, "<key>metadata</key><string>x</string>"), "'metadata'"},
        {"negative format", sheet("", "<key>format</key><integer>-1</integer>"), "bad 'format'"},
        {"fractional format", sheet("", "<key>format</key><real>2.5</real>"), "bad 'format'"},
        {"bad size", sheet("", "<key>format</key><integer>2</integer><key>size</key><string>{512}</string>"), "bad 'size'"},
        {"texture name not a string", sheet("", "<key>textureFileName</key><integer>3</integer>"), "not a string"},
        {"truncated plist", sheet(frame2("a.png", "{{0,0},{1,1}}", "{0,0}", false, "{{0,0},{1,1}}", "{1,1}"), meta(2)).substr(0, 150), ""},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        SpriteSheetData s;
        // A format that no case uses, so the 0 expected below can only come from parse clearing
        // the result, even though it fails.
        s.format = 99;
        ParseStatus st = parse(c.text, s);
        EXPECT_FALSE(st.ok()) << c.name;
        EXPECT_NE(st.error.find(c.fragment), std::string::npos) << c.name << ": " << st.error;
        EXPECT_TRUE(s.frames.empty());
        EXPECT_EQ(s.format, 0) << c.name << ": result not reset";
        EXPECT_GE(logs.count("sheet"), 1u) << c.name;
    }
}

TEST(SpriteSheetData, GeometryStringsAreParsedStrictly) {
    Vec2 p;
    Size sz;
    Rect r;
    // Points may be negative and may use an exponent: 4e1 is 40.
    EXPECT_TRUE(SpriteSheetData::parsePoint("{-3.5,4e1}", p));
    EXPECT_EQ(p, Vec2(-3.5f, 40.f));
    // Spaces are allowed around the braces and after the comma.
    EXPECT_TRUE(SpriteSheetData::parseSize(" {1, 2} ", sz));
    EXPECT_EQ(sz, Size(1, 2));
    EXPECT_TRUE(SpriteSheetData::parseRect("{{1,2},{3,4}}", r));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    // A leading plus, inf and hexadecimal are forms that the C library's strtod takes, but they
    // are refused here. So are missing or doubled commas, a third number and anything after the
    // closing brace.
    for (const char* bad : {"", "{}", "{1}", "{1,2,3}", "1,2", "{1,2}}", "{{1,2}}", "{+1,2}", "{1,,2}", "{inf,1}", "{1 2}",
                            "{0x10,1}", "{1,2}{"}) {
        EXPECT_FALSE(SpriteSheetData::parsePoint(bad, p)) << bad;
    }
    // Sizes must not be negative, though parsePoint accepts a negative number in the same place.
    EXPECT_FALSE(SpriteSheetData::parseSize("{-1,2}", sz));
    // The same rule holds for the size half of a rectangle, as the -4 shows. The flat form with
    // four numbers in one pair of braces is not a rectangle either.
    for (const char* bad : {"{{1,2},{3,4}", "{{1,2},{3,-4}}", "{{1,2}{3,4}}", "{{1,2},{3,4},{5,6}}", "{1,2,3,4}"}) {
        EXPECT_FALSE(SpriteSheetData::parseRect(bad, r)) << bad;
    }
}

TEST(SpriteSheetData, MutatedSheetsGiveErrorsOrFramesNeverACrash) {
    std::string frames;
    // The frames are 16 wide and start 20 apart, so the last covers x 100 to 116 and all of them
    // fit the 512 x 256 texture. Odd ones are rotated, which puts both layouts in the way of the
    // mutations.
    for (int i = 0; i < 6; ++i)
        frames += frame2("f" + std::to_string(i) + ".png", "{{" + std::to_string(i * 20) + ",0},{16,16}}", "{1,-1}", i % 2 == 1,
                         "{{1,1},{16,16}}", "{18,18}");
    const std::string good = sheet(frames, meta(2));
    std::mt19937 rng(formats_test::testSeed("SpriteSheetData mutation"));
    LogCapture logs;
    for (int round = 0; round < 3000; ++round) {
        // Every round mutates the intact sheet, not the result of the round before, so damage does
        // not pile up.
        std::string bad = formats_test::mutate(good, rng);
        SpriteSheetData s;
        ParseStatus st = parse(bad, s);
        // Many mutations still leave a readable sheet, so both outcomes are accepted. A failed
        // parse must hand back no frames, and a successful one no frame with a negative size.
        if (!st.ok()) {
            ASSERT_TRUE(s.frames.empty());
        } else {
            for (const FrameDef& f : s.frames) {
                ASSERT_GE(f.rect.size.width, 0);
                ASSERT_GE(f.rect.size.height, 0);
            }
        }
    }
}

/*
 * Checks the conversion of XML property list text into a Value tree, and the errors given when
 * that text is malformed. Two tables carry most of the work: one pairs documents with the exact
 * value expected, the other pairs broken documents with a line number and a piece of the message.
 * Each document goes through PlistReader::read with a fixed source name, which the log checks rely
 * on. A refused document must leave a null value, never a half-built one. Further tests cover NaN,
 * the nesting limit, the recorded key order and randomly damaged input.
 */
#include "engine/io/formats/PlistReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;
using formats_test::LogCapture;

namespace {

std::string doc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The length is passed along with the pointer, so input containing NUL bytes reaches the reader
// whole.
ParseStatus readText(const std::string& text, Value& out) { return PlistReader::read(text.data(), text.size(), out, "test.plist"); }

struct GoodCase {
    const char* name;
    std::string text;
    Value expected;
};

// Gives nested brace lists a definite map type, so the expected trees below can be written inline.
ValueMap mapOf(std::initializer_list<std::pair<const std::string, Value>> items) { return ValueMap(items); }

}  // namespace

TEST(PlistReader, ReadsEveryElementTypeAndMarkup) {
    // Whitespace is kept in strings but ignored around integers and inside <data>, where "aGVs"
    // and "bG8=" on separate lines join to "hello". Both CR LF and a lone CR become LF. Character
    // references turn into UTF-8: &#x20AC; gives three bytes and &#128512; gives four. A date
    // stays text. The expected value for "AAEC" needs an explicit length of 3 because its first
    // byte is NUL.
    const std::vector<GoodCase> cases = {
        {"string", doc("<string>hello world</string>"), Value("hello world")},
        {"empty string", doc("<string/>"), Value("")},
        {"empty string pair", doc("<string></string>"), Value("")},
        {"string keeps inner whitespace", doc("<string>  a\n\tb  </string>"), Value("  a\n\tb  ")},
        {"named entities", doc("<string>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</string>"), Value("<a> & \"b\" 'c'")},
        {"numeric entities", doc("<string>&#65;&#x42;&#x20AC;&#128512;</string>"), Value("AB\xE2\x82\xAC\xF0\x9F\x98\x80")},
        {"CDATA", doc("<string><![CDATA[<not a tag> & raw]]></string>"), Value("<not a tag> & raw")},
        {"comment inside text", doc("<string>a<!-- gone -->b</string>"), Value("ab")},
        {"CR LF read as LF", doc("<string>a\r\nb\rc</string>"), Value("a\nb\nc")},
        {"utf-8 passes through", doc("<string>\xE4\xB8\xAD\xE6\x96\x87</string>"), Value("\xE4\xB8\xAD\xE6\x96\x87")},
        {"integer", doc("<integer>42</integer>"), Value(int64_t(42))},
        {"negative integer with spaces", doc("<integer> -17 </integer>"), Value(int64_t(-17))},
        {"plus sign integer", doc("<integer>+5</integer>"), Value(int64_t(5))},
        {"hex integer", doc("<integer>0x1F</integer>"), Value(int64_t(31))},
        {"int64 min", doc("<integer>-9223372036854775808</integer>"), Value(INT64_MIN)},
        {"int64 max", doc("<integer>9223372036854775807</integer>"), Value(INT64_MAX)},
        {"real", doc("<real>1.5</real>"), Value(1.5)},
        {"real exponent", doc("<real>-2.5e-3</real>"), Value(-2.5e-3)},
        {"real leading dot", doc("<real>.25</real>"), Value(0.25)},
        {"real plus infinity", doc("<real>+infinity</real>"), Value(INFINITY)},
        {"real integer form", doc("<real>7</real>"), Value(7.0)},
        {"true", doc("<true/>"), Value(true)},
        {"false", doc("<false/>"), Value(false)},
        {"true as pair", doc("<true></true>"), Value(true)},
        {"date", doc("<date>2024-03-05T10:20:30Z</date>"), Value("2024-03-05T10:20:30Z")},
        {"data", doc("<data>\n  aGVs\n  bG8=\n</data>"), Value("hello")},
        {"data with NUL", doc("<data>AAEC</data>"), Value(std::string("\0\1\2", 3))},
        {"empty dict", doc("<dict/>"), Value(ValueMap{})},
        {"empty array", doc("<array></array>"), Value(ValueVector{})},
        {"dict", doc("<dict><key>a</key><integer>1</integer><key>b</key><string>x</string></dict>"),
         Value(mapOf({{"a", Value(1)}, {"b", Value("x")}}))},
        {"empty key", doc("<dict><key/><true/></dict>"), Value(mapOf({{"", Value(true)}}))},
        {"key with entity", doc("<dict><key>a&amp;b</key><true/></dict>"), Value(mapOf({{"a&b", Value(true)}}))},
        {"array", doc("<array><integer>1</integer><real>2.5</real><string>3</string><false/></array>"),
         Value(ValueVector{Value(1), Value(2.5), Value("3"), Value(false)})},
        {"nesting",
         doc("<dict><key>frames</key><dict><key>a.png</key><dict><key>rotated</key><true/></dict></dict>"
             "<key>list</key><array><array><dict/></array></array></dict>"),
         Value(mapOf({{"frames", Value(mapOf({{"a.png", Value(mapOf({{"rotated", Value(true)}}))}}))},
                      {"list", Value(ValueVector{Value(ValueVector{Value(ValueMap{})})})}}))},
        {"comments doctype and BOM",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by a tool -->\n"
         "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
         "<plist version=\"1.0\"><!-- c --><dict><!-- c --><key>k</key><!-- c --><integer>1</integer></dict>"
         "<!-- c --></plist>\n<!-- trailing -->\n",
         Value(mapOf({{"k", Value(1)}}))},
        {"doctype with internal subset", "<!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist><true/></plist>", Value(true)},
        {"whitespace in tags", "<plist version = '1.0' ><dict ><key >k</key ><true /></dict ></plist >",
         Value(mapOf({{"k", Value(true)}}))},
    };
    LogCapture logs;
    for (const GoodCase& c : cases) {
        Value v;
        ParseStatus s = readText(c.text, v);
        // Stops at the first row that is refused and prints the reader's own message and line, as
        // there is no value left to compare.
        ASSERT_TRUE(s.ok()) << c.name << ": " << s.error << " (line " << s.line << ")";
        EXPECT_EQ(v, c.expected) << c.name;
    }
    // Checked once after the loop: none of the accepted documents, odd spacing and comments
    // included, may cause a "plist" log entry.
    EXPECT_EQ(logs.count("plist"), 0u);
}

// NaN is not equal to itself, so it cannot be a row in the table above, which compares with ==.
TEST(PlistReader, ReadsNanAsNan) {
    Value v;
    ASSERT_TRUE(readText(doc("<real>nan</real>"), v).ok());
    EXPECT_TRUE(std::isnan(v.asDouble()));
}

TEST(PlistReader, RefusesMalformedInputWithTheLineAndNoPartialValue) {
    struct BadCase {
        const char* name;
        std::string text;
        // Counted from 1. It names the line where the fault is reported, which is not always where
        // parsing stopped.
        int line;
        const char* fragment;
    };
    const std::vector<BadCase> cases = {
        {"empty input", "", 1, "no <plist>"},
        {"only prolog", "<?xml version=\"1.0\"?>\n", 2, "no <plist>"},
        {"garbage", "hello", 1, "expected <plist>"},
        {"wrong root", "<dict></dict>", 1, "not <plist>"},
        {"empty plist", "<plist>\n</plist>", 2, "holds no value"},
        {"self-closed plist", "<plist/>", 1, "holds no value"},
        {"two values", doc("<true/><false/>"), 3, "more than one value"},
        {"content after root", doc("<true/>") + "junk", 5, "after </plist>"},
        {"truncated in dict", "<plist>\n<dict>\n<key>a</key>\n<integer>1</integer>\n", 5, "unclosed <dict>"},
        {"truncated in tag", "<plist><dict><key>a</key><inte", 1, "truncated tag"},
        {"truncated in text", "<plist><string>abc", 1, "unclosed <string>"},
        {"unclosed plist", "<plist><true/>", 1, "unclosed <plist>"},
        {"mismatched tags", doc("<dict><key>a</key><string>x</integer></dict>"), 3, "mismatched"},
        {"mismatched container", doc("<array><true/></dict>"), 3, "mismatched"},
        {"key without value at end", doc("<dict>\n<key>a</key>\n</dict>"), 4, "has no value"},
        {"key followed by key", doc("<dict><key>a</key><key>b</key><true/></dict>"), 3, "has no value"},
        {"value without key", doc("<dict><string>x</string></dict>"), 3, "expected <key>"},
        {"duplicate key", doc("<dict><key>a</key><true/><key>a</key><false/></dict>"), 3, "duplicate key"},
        {"text in dict", doc("<dict>oops<key>a</key><true/></dict>"), 3, "text inside <dict>"},
        {"text in array", doc("<array><true/>x</array>"), 3, "text inside <array>"},
        {"element in string", doc("<string>a<b/>c</string>"), 3, "element inside"},
        {"unknown element", doc("<dictionary/>"), 3, "unknown element"},
        {"key outside dict", doc("<key>a</key>"), 3, "outside a <dict>"},
        {"bad integer", doc("<integer>12a</integer>"), 3, "bad integer"},
        {"empty integer", doc("<integer></integer>"), 3, "bad integer"},
        {"real in integer", doc("<integer>1.5</integer>"), 3, "bad integer"},
        {"double sign integer", doc("<integer>--1</integer>"), 3, "bad integer"},
        {"integer overflow", doc("<integer>9223372036854775808</integer>"), 3, "out of range"},
        {"bad real", doc("<real>1.2.3</real>"), 3, "bad real"},
        {"empty real", doc("<real/>"), 3, "bad real"},
        {"real with comma", doc("<real>1,5</real>"), 3, "bad real"},
        {"real sign then sign", doc("<real>+-1</real>"), 3, "bad real"},
        {"bad date", doc("<date>yesterday</date>"), 3, "bad date"},
        {"bad data", doc("<data>a*b=</data>"), 3, "bad <data>"},
        {"true with content", doc("<true>yes</true>"), 3, "must be empty"},
        {"unknown entity", doc("<string>&nbsp;</string>"), 3, "unknown entity"},
        {"bare ampersand", doc("<string>a & b</string>"), 3, "bare '&'"},
        {"NUL reference", doc("<string>&#0;</string>"), 3, "not a character"},
        {"surrogate reference", doc("<string>&#xD800;</string>"), 3, "not a character"},
        {"huge reference", doc("<string>&#x110000;</string>"), 3, "not a character"},
        {"bad reference", doc("<string>&#xZZ;</string>"), 3, "bad character reference"},
        {"unterminated comment", "<plist><!-- forever", 1, "unterminated comment"},
        {"double dash in comment", "<plist><!-- a -- b --><true/></plist>", 1, "'--' inside"},
        {"unterminated doctype", "<!DOCTYPE plist [ <plist><true/></plist>", 1, "unterminated <!DOCTYPE>"},
        {"unterminated CDATA", doc("<string><![CDATA[abc</string>"), 3, "unterminated CDATA"},
        {"unquoted attribute", "<plist version=1.0><true/></plist>", 1, "not quoted"},
        {"stray slash", doc("<dict / >"), 3, "stray '/'"},
        {"nested plist", doc("<plist><true/></plist>"), 3, "nested <plist>"},
        {"binary plist", std::string("bplist00\xD1\x01\x02", 11), 1, "binary property lists"},
        {"utf-16 plist", std::string("\xFF\xFE<\0p\0", 6), 1, "UTF-16"},
    };
    LogCapture logs;
    for (const BadCase& c : cases) {
        // Starts as a non-null value, so the isNull check below proves that the reader cleared it.
        // A default Value would pass even if the reader had not touched it.
        Value v("sentinel");
        // Needed so that the count at the end of the loop covers this row alone.
        logs.clear();
        ParseStatus s = readText(c.text, v);
        EXPECT_FALSE(s.ok()) << c.name;
        // Only a fragment is compared, which leaves the rest of the wording free to change.
        EXPECT_NE(s.error.find(c.fragment), std::string::npos) << c.name << ": got \"" << s.error << "\"";
        EXPECT_EQ(s.line, c.line) << c.name << ": " << s.error;
        EXPECT_TRUE(v.isNull()) << c.name << " left a partial value";
        // One failure gives one log entry, and that entry carries both the source name and the
        // line.
        EXPECT_EQ(logs.count("plist", "test.plist: line "), 1u) << c.name;
    }
}

// The arrays are never closed, so a reader without a limit would run to the end and complain about
// an unclosed element. Finding "nesting deeper" shows that the limit was hit first.
TEST(PlistReader, RefusesNestingBeyondTheDepthLimit) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    LogCapture logs;
    Value v;
    ParseStatus s = readText("<plist>" + deep, v);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("nesting deeper"), std::string::npos) << s.error;
}

TEST(PlistReader, RecordsTheFileOrderOfTheNamedDictionary) {
    const std::string text = doc(
        "<dict><key>metadata</key><dict><key>z</key><true/><key>a</key><true/></dict>"
        "<key>frames</key><dict><key>c.png</key><dict/><key>a.png</key><dict/><key>b.png</key><dict/></dict></dict>");
    std::vector<std::string> order;
    PlistReadOptions options;
    // The path leads from the root to the dictionary whose keys are recorded. Keys of its sibling
    // "metadata" and of the dictionaries inside "frames" stay out of the list.
    options.keyOrderPath = {"frames"};
    // The reader writes through this pointer, so the vector has to outlive the call.
    options.keyOrder = &order;
    Value v;
    ASSERT_TRUE(PlistReader::read(text.data(), text.size(), v, "order", options).ok());
    // The names are out of alphabetical order in the text on purpose: sorted keys would give a, b,
    // c and not c, a, b.
    EXPECT_EQ(order, (std::vector<std::string>{"c.png", "a.png", "b.png"}));

    options.keyOrderPath.clear();  // the root dictionary itself
    ASSERT_TRUE(PlistReader::read(text.data(), text.size(), v, "order", options).ok());
    // The vector still held three names from the first read, so an exact match also shows that a
    // read replaces the old contents and does not append to them.
    EXPECT_EQ(order, (std::vector<std::string>{"metadata", "frames"}));
}

TEST(PlistReader, MutatedInputGivesAnErrorOrAWholeValueNeverACrash) {
    // The text mixes most element types with an entity, a character reference and a CDATA section,
    // so random damage can land in many different parts of the grammar.
    const std::string good = doc(
        "<dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>"
        "<key>rotated</key><false/><key>n</key><integer>-12</integer><key>r</key><real>2.5e1</real></dict></dict>"
        "<key>list</key><array><date>2024-01-01T00:00:00Z</date><data>aGVsbG8=</data><string>&lt;&#x41;"
        "<![CDATA[x]]></string></array></dict>");
    std::mt19937 rng(formats_test::testSeed("PlistReader mutation"));
    LogCapture logs;
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string bad = formats_test::mutate(good, rng);
        // Set again each round to a non-null value, for the same reason as in the table of bad
        // documents.
        Value v("sentinel");
        ParseStatus s = readText(bad, v);
        if (s.ok()) {
            ++accepted;
            // Success must come with a real value; an accepted document that yields null would
            // break the rule that null means failure.
            EXPECT_FALSE(v.isNull());
        } else {
            // Prints the damaged text, so a failing round can be turned into a table row. The
            // assertion is fatal because one such input is enough.
            ASSERT_TRUE(v.isNull()) << "partial value for input:\n" << bad;
            // Line numbers begin at 1, so a 0 here would mean an error that was returned without a
            // position.
            ASSERT_GE(s.line, 1);
        }
    }
    // At least one round must have been refused, otherwise the failure branch was never tried. The
    // number repeats the loop bound and has to change with it.
    EXPECT_LT(accepted, 4000);
}

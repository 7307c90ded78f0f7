/*
 * Writes values out as plist XML and reads them back with PlistReader, so a round trip tests the
 * writer and the reader together. A hand-built tree and up to 1500 random ones are compared by
 * equality, while NaN has a test of its own because it never compares equal to itself. A value
 * with no XML form must be refused; for a null the error has to give the path to it, the output
 * has to be empty and one line has to be logged.
 */
#include "engine/io/formats/PlistWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/io/formats/PlistReader.h"
#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;

TEST(PlistWriter, WhatItWritesReadsBackEqual) {
    ValueMap frame;
    frame["frame"] = Value("{{1,2},{30,40}}");
    frame["rotated"] = Value(true);
    ValueMap root;
    root["frames"] = Value(ValueMap{{"a&b<c>.png", Value(frame)}});
    root["text"] = Value("line1\nline2\r\n\ttab \"quoted\" 'single' & <tag> \xE4\xB8\xAD");
    // The length is given because the text starts with a NUL; built from the bare literal, the
    // string would end there.
    root["binary"] = Value(std::string("\0\x01\xFF\x80 bytes", 10));
    root["empty"] = Value("");
    root["ints"] = Value(ValueVector{Value(0), Value(-1), Value(INT64_MIN), Value(INT64_MAX)});
    // 0.1 and 1/3 have no exact binary form, so the writer has to print enough digits for the
    // reader to land on the same double.
    root["reals"] = Value(ValueVector{Value(0.1), Value(-1e-300), Value(1.0 / 3.0), Value(3.0e38),
                                      Value(std::numeric_limits<double>::infinity()),
                                      Value(-std::numeric_limits<double>::infinity())});
    root["flags"] = Value(ValueVector{Value(true), Value(false)});
    root["nested"] = Value(ValueVector{Value(ValueMap{}), Value(ValueVector{}), Value(ValueVector{Value(ValueMap{{"k", Value(1)}})})});
    const Value original(root);

    std::string xml;
    ASSERT_TRUE(PlistWriter::write(original, xml).ok());
    Value back;
    ParseStatus s = PlistReader::read(xml.data(), xml.size(), back, "roundtrip");
    ASSERT_TRUE(s.ok()) << s.error << " at line " << s.line << "\n" << xml;
    EXPECT_EQ(back, original);

    // And a second pass is byte-identical.
    std::string again;
    ASSERT_TRUE(PlistWriter::write(back, again).ok());
    EXPECT_EQ(again, xml);
}

TEST(PlistWriter, NanSurvivesTheRoundTrip) {
    std::string xml;
    ASSERT_TRUE(PlistWriter::write(Value(std::nan("")), xml).ok());
    Value back;
    ASSERT_TRUE(PlistReader::read(xml.data(), xml.size(), back).ok());
    EXPECT_TRUE(std::isnan(back.asDouble()));
}

TEST(PlistWriter, RefusesANullValueAndSaysWhere) {
    formats_test::LogCapture logs;
    ValueMap inner;
    inner["hole"] = Value();
    // Filled beforehand, so that the empty string expected below shows that the failed write
    // cleared it.
    std::string xml = "stale";
    ParseStatus s = PlistWriter::write(Value(ValueMap{{"outer", Value(ValueVector{Value(1), Value(inner)})}}), xml);
    EXPECT_FALSE(s.ok());
    // Map keys are joined with slashes and vector places stand in brackets counted from 0, so the
    // null in the second element of outer is at /outer[1]/hole.
    EXPECT_NE(s.error.find("/outer[1]/hole"), std::string::npos) << s.error;
    EXPECT_TRUE(xml.empty());
    EXPECT_EQ(logs.count("plist"), 1u);
}

namespace {

// Kinds 0 to 4 are plain values, 5 and 6 are containers. Past depth 3 only the plain ones are
// drawn, which ends the recursion.
Value randomValue(std::mt19937& rng, int depth) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto text = [&] {
        static const char kChars[] = "ab <>&\"';\n\r\t]]>--{},\xE4\xB8\xAD\x01";
        std::string s;
        int n = pick(12);
        // Bytes are drawn singly, so the three bytes of the Chinese character are mostly torn
        // apart and many strings are not valid UTF-8. The -1 leaves out the literal's terminator;
        // a NUL comes only from the line below.
        for (int i = 0; i < n; ++i) s.push_back(kChars[pick(sizeof kChars - 1)]);
        if (pick(8) == 0) s.push_back('\0');
        return s;
    };
    int kind = depth > 3 ? pick(5) : pick(7);
    switch (kind) {
        case 0: return Value(pick(2) == 0);
        // The largest product is about 1.76e13, far beyond 32 bits but well inside int64_t.
        case 1: return Value(static_cast<int64_t>(rng()) * (pick(2) ? 1 : -1) * 4099);
        case 2: return Value(static_cast<double>(static_cast<int32_t>(rng())) / 7.0);
        case 3:
        case 4: return Value(text());
        case 5: {
            ValueVector v;
            for (int i = pick(4); i > 0; --i) v.push_back(randomValue(rng, depth + 1));
            return Value(std::move(v));
        }
        default: {
            ValueMap m;
            for (int i = pick(4); i > 0; --i) m[text()] = randomValue(rng, depth + 1);
            return Value(std::move(m));
        }
    }
}

// Looks at map keys at any depth. A NUL in a string value does not count, since such values are
// expected to survive the round trip.
bool holdsNulInKey(const Value& v) {
    if (v.type() == Value::Type::Map)
        for (const auto& [k, item] : v.asMap())
            if (k.find('\0') != std::string::npos || holdsNulInKey(item)) return true;
    if (v.type() == Value::Type::Vector)
        for (const Value& item : v.asVector())
            if (holdsNulInKey(item)) return true;
    return false;
}

}  // namespace

TEST(PlistWriter, RandomValuesSurviveTheRoundTrip) {
    // One generator serves all the rounds, so the tree of a given round depends on the rounds
    // before it.
    std::mt19937 rng(formats_test::testSeed("PlistWriter random round trip"));
    for (int round = 0; round < 1500; ++round) {
        Value v = randomValue(rng, 0);
        std::string xml;
        formats_test::LogCapture logs;
        if (holdsNulInKey(v)) {  // no XML form: refused, not written broken
            ASSERT_FALSE(PlistWriter::write(v, xml).ok());
            continue;
        }
        ASSERT_TRUE(PlistWriter::write(v, xml).ok());
        Value back;
        ParseStatus s = PlistReader::read(xml.data(), xml.size(), back);
        ASSERT_TRUE(s.ok()) << s.error << " line " << s.line << "\n" << xml;
        ASSERT_EQ(back, v) << xml;
    }
}

#include "engine/io/formats/PlistWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    root["binary"] = Value(std::string("\0\x01\xFF\x80 bytes", 10));
    root["empty"] = Value("");
    root["ints"] = Value(ValueVector{Value(0), Value(-1), Value(INT64_MIN), Value(INT64_MAX)});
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
    std::string xml = "stale";
    ParseStatus s = PlistWriter::write(Value(ValueMap{{"outer", Value(ValueVector{Value(1), Value(inner)})}}), xml);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error.find("/outer[1]/hole"), std::string::npos) << s.error;
    EXPECT_TRUE(xml.empty());
    EXPECT_EQ(logs.count("plist"), 1u);
}

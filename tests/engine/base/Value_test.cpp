/*
 * Exercises the plain data layer: conversions between value types, deep copies of nested
 * containers, JSON text output, and the replaceable assertion and log channels. The value and JSON
 * tests work on locals alone, while the channel test swaps process-wide handlers and has to put
 * the old ones back.
 */
#include <gtest/gtest.h>

#include "engine/base/Assert.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

using namespace engine;

// The text rows show that the conversions are independent: "0.5" is 0 as an int yet true as a
// bool, and "true" is true as a bool yet 0 as a number.
TEST(Value, ScalarConversionsFollowPropertyListReading) {
    const struct {
        Value v;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    } cases[] = {
        {Value(), 0, 0, false, ""},
        {Value(true), 1, 1, true, "true"},
        {Value(42), 42, 42, true, "42"},
        {Value(1.9), 1, 1.9, true, "1.9"},
        {Value("12"), 12, 12, true, "12"},
        {Value("0.5"), 0, 0.5, true, "0.5"},
        {Value("true"), 0, 0, true, "true"},
        {Value("no"), 0, 0, false, "no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.v.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble);
        EXPECT_EQ(c.v.asBool(), c.asBool);
        EXPECT_EQ(c.v.asString(), c.asString);
    }
}

TEST(Value, ContainersCopyDeeplyAndMissingKeysReadAsNull) {
    ValueMap inner{{"x", Value(1)}};
    ValueMap m{{"frames", Value(ValueVector{Value(inner), Value("b")})}};
    Value original(m);
    Value copy = original;
    // Writes through three levels of the copy; a container shared at one of those levels would
    // change the original's x from 1 to 2 as well.
    copy.asMap()["frames"].asVector()[0].asMap()["x"] = Value(2);
    EXPECT_EQ(valueAt(original.asMap(), "frames").asVector()[0].asMap().at("x").asInt(), 1);
    EXPECT_EQ(valueAt(copy.asMap(), "frames").asVector()[0].asMap().at("x").asInt(), 2);
    EXPECT_TRUE(valueAt(m, "metadata").isNull());
    EXPECT_TRUE(Value(3).asVector().empty());
    EXPECT_NE(original, copy);
}

TEST(Json, EscapesControlCharactersAndKeepsUtf8) {
    JsonWriter w(false);
    // The space after \x01 ends the hex escape, which would otherwise absorb following hex digits.
    w.beginObject().key("t").value("a\"b\\c\n\x01 \xe4\xb8\xad").key("n").beginArray(true).value(1).value(2.5).endArray().endObject();
    EXPECT_EQ(w.str(), "{\"t\":\"a\\\"b\\\\c\\n\\u0001 \xe4\xb8\xad\",\"n\":[1,2.5]}");
}

TEST(AssertChannel, AReplacedHandlerSeesTheFailureAndLogsCanBeCaptured) {
    std::vector<std::string> lines;
    LogSink old = setLogSink([&](LogLevel, const std::string& tag, const std::string& text) { lines.push_back(tag + ":" + text); });
    std::string seen;
    AssertHandler oldHandler = setAssertHandler([&](const AssertFailure& f) { seen = f.message; });
    ENGINE_ASSERT(1 == 2, "arithmetic broke");
    ENGINE_LOGW("test", "value %d", 7);
    // Both lambdas capture locals by reference, so the old handlers must return before this scope
    // ends.
    setAssertHandler(oldHandler);
    setLogSink(old);
    EXPECT_EQ(seen, "arithmetic broke");
    EXPECT_EQ(lines, (std::vector<std::string>{"test:value 7"}));
}

// Reading floating-point text: the same numbers, stops and refusals on every platform, and on
// the desktop exactly what the C++ library's own from_chars reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "engine/base/FloatChars.h"

#if !defined(__EMSCRIPTEN__)
#include <charconv>
#endif

using engine::floatFromChars;

namespace {

// One row of the table: a text and what reading it must report. The value is compared only when ec
// reports success, so the 0 in a failing row is a filler.
struct Case {
    const char* text;
    std::errc ec;
    // Counted from the start of the text. A number out of range is still read to its end ("1e400"
    // gives 5), while text that is no number gives 0.
    int stop;  // characters read
    double value;
};

TEST(FloatChars, ReadsTheGrammarOfFromChars) {
    const double inf = INFINITY;
    const Case cases[] = {
        {"0", std::errc(), 1, 0.0},
        {"-0.5", std::errc(), 4, -0.5},
        {"12.75", std::errc(), 5, 12.75},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"1e3", std::errc(), 3, 1000.0},
        {"1E-2", std::errc(), 4, 0.01},
        {"2.5e+1x", std::errc(), 6, 25.0},
        {"7e", std::errc(), 1, 7.0},       // an exponent without digits is not read
        {"7e+", std::errc(), 1, 7.0},
        {"3.25,4", std::errc(), 4, 3.25},  // stops at the first character that is not part of it
        {"inf", std::errc(), 3, inf},
        {"-Infinity", std::errc(), 9, -inf},
        {"infinit", std::errc(), 3, inf},
        {"0.1", std::errc(), 3, 0.1},
        {"4.9406564584124654e-324", std::errc(), 23, 4.9406564584124654e-324},
        {"1.7976931348623157e308", std::errc(), 22, 1.7976931348623157e308},
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"-1e400", std::errc::result_out_of_range, 6, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"e5", std::errc::invalid_argument, 0, 0},
        {"--1", std::errc::invalid_argument, 0, 0},
    };
    for (const Case& c : cases) {
        // The quotes make the empty text and the leading space of " 1" visible in a failure
        // message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // No row expects -123, so finding it afterwards shows that a failed read wrote nothing.
        double v = -123.0;
        const char* end = c.text + std::strlen(c.text);
        engine::FloatCharsResult r = floatFromChars(c.text, end, v);
        EXPECT_EQ(r.ec, c.ec);
        EXPECT_EQ(r.ptr - c.text, c.stop);
        if (c.ec == std::errc()) {
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_EQ(v, -123.0) << "the value is left alone on failure";
        }
    }
}

TEST(FloatChars, NanIsReadWithItsOptionalPayload) {
    double v = 0;
    const char* text = "nan(ind)rest";
    engine::FloatCharsResult r = floatFromChars(text, text + std::strlen(text), v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr - text, 8);
    EXPECT_TRUE(std::isnan(v));
    const char* open = "nan(";
    // The range ends right after the bracket, so the read falls back to the bare "nan", 3
    // characters.
    r = floatFromChars(open, open + 4, v);
    EXPECT_EQ(r.ptr - open, 3) << "a bracket that does not close is not part of it";
}

TEST(FloatChars, ReadsOnlyWithinTheGivenRange) {
    const char* text = "12345";
    double v = 0;
    // The digits 345 lie in memory past the end pointer; reading any of them would change both the
    // stop and the value.
    engine::FloatCharsResult r = floatFromChars(text, text + 2, v);
    EXPECT_EQ(r.ptr, text + 2);
    EXPECT_EQ(v, 12.0);
}

// Printed doubles read back bit for bit (and, on the desktop, as the library's from_chars reads them).
TEST(FloatChars, RoundTripsPrintedDoubles) {
    // The seed differs on each run; the trace prints it so that a failing run can be repeated by
    // setting it here.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, unlike a uniform range of values, reach every exponent, both signs
        // and subnormal numbers.
        uint64_t b = bits(rng);
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (!std::isfinite(d)) continue;
        // "%.17g" always fits. "%.3f" of a huge value does not: snprintf cuts it to 39 characters,
        // which is still a number to read, though no longer d.
        char text[40];
        const char* formats[] = {"%.17g", "%.6g", "%.3f"};
        std::snprintf(text, sizeof text, formats[i % 3], d);
        const char* end = text + std::strlen(text);
        double ours = 0;
        engine::FloatCharsResult r = floatFromChars(text, end, ours);
        // Only 17 significant digits identify every double; the two shorter formats lose digits,
        // so their texts need not give d back.
        if (i % 3 == 0) {
            ASSERT_EQ(r.ec, std::errc()) << text;
            ASSERT_EQ(ours, d) << text;
        }
#if !defined(__EMSCRIPTEN__)
        double theirs = -1;
        auto t = std::from_chars(text, end, theirs, std::chars_format::general);
        ASSERT_EQ(r.ec, t.ec) << text;
        ASSERT_EQ(r.ptr, t.ptr) << text;
        if (t.ec == std::errc()) {
            // Comparing bytes tells -0.0 from 0.0, which == treats as equal: -0.0001 printed with
            // "%.3f" is "-0.000" and must keep its sign.
            ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;
        }
#endif
    }
}

}  // namespace

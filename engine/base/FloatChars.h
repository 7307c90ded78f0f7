#pragma once
// Reading a floating-point number out of text the way std::from_chars (general format) does:
// an optional '-', decimal digits with an optional point and exponent, or inf / infinity / nan;
// no leading '+', no spaces, no hexadecimal, whatever the locale. Every platform's C++ library
// has the integer forms of from_chars but not all have the floating-point ones, so the readers
// use this one and read the same numbers everywhere.
//
// Returns where reading stopped and std::errc() on success; std::errc::invalid_argument (ptr
// at `first`) when no number begins there; std::errc::result_out_of_range when the number is
// too large for a double or so small that it would read as zero, `value` then untouched.
#include <system_error>

namespace engine {

struct FloatCharsResult {
    const char* ptr;
    std::errc ec;
};

FloatCharsResult floatFromChars(const char* first, const char* last, double& value);

}  // namespace engine

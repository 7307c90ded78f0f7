/*
 * Parses a decimal number by scanning the text by hand to find where it ends, then letting strtod
 * convert exactly that part. The sign and the words inf and nan are handled before the digit scan,
 * so strtod sees plain unsigned decimal text. The caller's value is written on success and left
 * alone otherwise.
 */
#include "engine/base/FloatChars.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [p, last) begins with `word` (lower case), ignoring case.
bool startsWith(const char* p, const char* last, const char* word) {
    size_t n = std::strlen(word);
    // The range need not end in a NUL, so the length is checked before a character is read.
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (lower(p[i]) != word[i]) return false;
    return true;
}
}  // namespace

FloatCharsResult floatFromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    bool negative = false;
    if (p < last && *p == '-') {
        negative = true;
        ++p;
    }
    if (startsWith(p, last, "inf")) {
        p += startsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        // "nan(chars)" takes the bracket along only when it closes.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return {p, std::errc()};
    }
    const char* digitsStart = p;
    bool anyDigit = false, nonZero = false;
    while (p < last && isDigit(*p)) {
        anyDigit = true;
        nonZero = nonZero || *p != '0';
        ++p;
    }
    if (p < last && *p == '.') {
        ++p;
        while (p < last && isDigit(*p)) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    }
    // "5." and ".5" pass, while "-" or "." alone has no digit and reports the very start, before
    // the sign.
    if (!anyDigit) return {first, std::errc::invalid_argument};
    const char* mantissaEnd = p;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        // The exponent counts only with a digit in it: "2e+" reads as 2 and stops at the "e".
        if (q < last && isDigit(*q)) {
            while (q < last && isDigit(*q)) ++q;
            p = q;
        }
    }
    // strtod reads the same grammar, once the point is the locale's.
    std::string text(digitsStart, p);
    const char* point = std::localeconv()->decimal_point;
    size_t dot = text.find('.');
    // strtod expects the locale's point, so in a comma locale "1.5" is handed over as "1,5".
    if (dot != std::string::npos && dot < static_cast<size_t>(mantissaEnd - digitsStart) && point && *point &&
        std::strcmp(point, ".") != 0) {
        text.replace(dot, 1, point);
    }
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // A zero result from non-zero digits is an underflow: "1e-999" is refused, while "0e5" is a
    // true 0.
    if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = negative ? -v : v;
    return {p, std::errc()};
}

}  // namespace engine

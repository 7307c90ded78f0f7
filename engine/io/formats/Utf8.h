#pragma once
// Safe UTF-8 decoding for text that reaches the screen. Each byte that does not begin a
// well-formed sequence (stray continuation bytes, overlong forms, surrogates, code points past
// U+10FFFF, sequences cut short) becomes one U+FFFD and decoding goes on with the next byte;
// nothing fails and nothing is logged. Results are plain values owned by the caller.
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codepoint);  // invalid code points append U+FFFD

}  // namespace engine

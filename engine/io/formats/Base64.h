#pragma once
// Base64 (RFC 4648, standard alphabet) for embedded data in property lists and particle files.
// decode() skips whitespace and line breaks anywhere, accepts input with or without its '='
// padding, and rejects any other character, misplaced or surplus padding, a dangling single
// character and non-zero unused bits. On failure `out` is left empty and a "base64" line is logged.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/io/formats/ParseStatus.h"

namespace engine {

class Base64 {
public:
    // Replaces `out` with the decoded bytes.
    static ParseStatus decode(std::string_view text, std::string& out);
    // Padded encoding; lineWidth > 0 inserts '\n' after every lineWidth characters.
    static std::string encodeBytes(const void* data, size_t size, size_t lineWidth = 0);
    static std::string encode(std::string_view bytes, size_t lineWidth = 0) {
        return encodeBytes(bytes.data(), bytes.size(), lineWidth);
    }
};

}  // namespace engine

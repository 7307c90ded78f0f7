/*
 * Turns Base64 text into bytes and back, using a 256-entry table built at compile time to sort
 * input characters. Decoding packs six bits per symbol into an accumulator, writes three bytes
 * whenever four symbols are in, then settles the short last group and its padding. Errors leave
 * through fail(), which empties the output, so a caller gets the whole result or nothing.
 */
#include "engine/io/formats/Base64.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1, kSpace = -2, kPad = -3;

// Values 0..63 are symbols and negative ones are classes, so decode() needs one lookup per byte.
// The index goes through unsigned char because a byte above 0x7F could be negative as a plain
// char.
constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = t['\f'] = t['\v'] = kSpace;
    t['='] = kPad;
    return t;
}
constexpr std::array<int8_t, 256> kTable = makeTable();

ParseStatus fail(std::string& out, std::string message) {
    out.clear();
    ENGINE_LOGE("base64", "%s", message.c_str());
    return ParseStatus::failure(std::move(message));
}

}  // namespace

// `text` must not view the storage of `out`, which is cleared before the first character is read.
ParseStatus Base64::decode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;        // symbols gathered in the current quad (0..3)
    size_t symbols = 0;  // data symbols seen
    size_t pads = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int8_t v = kTable[c];
        if (v >= 0) {
            if (pads) return fail(out, "data after '=' padding at offset " + std::to_string(i));
            acc = (acc << 6) | static_cast<uint32_t>(v);
            ++symbols;
            if (++bits == 4) {
                out.push_back(static_cast<char>((acc >> 16) & 0xFF));
                out.push_back(static_cast<char>((acc >> 8) & 0xFF));
                out.push_back(static_cast<char>(acc & 0xFF));
                acc = 0;
                bits = 0;
            }
        } else if (v == kSpace) {
            continue;
        } else if (v == kPad) {
            ++pads;
        } else {
            char shown[8];
            std::snprintf(shown, sizeof shown, c >= 0x20 && c < 0x7F ? "'%c'" : "0x%02X", c);
            return fail(out, std::string("invalid character ") + shown + " at offset " + std::to_string(i));
        }
    }
    // Two leftover symbols carry 12 bits, enough for one byte; three carry 18, enough for two; a
    // single one has only 6. Padding, if present, must fill the group to exactly four.
    const size_t rest = symbols % 4;
    if (rest == 1) return fail(out, "truncated input: a single character in the last group");
    if (pads) {
        if (rest == 0 || pads != 4 - rest) return fail(out, "misplaced '=' padding");
    }
    if (rest == 2) {
        // With "TQ==", T is 19 and Q is 16, so acc is 19 * 64 + 16 = 1232; its low four bits are
        // zero and 1232 >> 4 gives 77, the letter M.
        if (acc & 0xF) return fail(out, "non-zero bits after the last byte");
        out.push_back(static_cast<char>((acc >> 4) & 0xFF));
    } else if (rest == 3) {
        if (acc & 0x3) return fail(out, "non-zero bits after the last byte");
        out.push_back(static_cast<char>((acc >> 10) & 0xFF));
        out.push_back(static_cast<char>((acc >> 2) & 0xFF));
    }
    return ParseStatus::success();
}

std::string Base64::encodeBytes(const void* data, size_t size, size_t lineWidth) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::string out;
    size_t chars = (size + 2) / 3 * 4;
    out.reserve(chars + (lineWidth ? chars / lineWidth + 1 : 0));
    size_t column = 0;
    auto put = [&](char c) {
        // The break is written before the next character, not after a full line, so the text never
        // ends in a newline: 6 bytes at lineWidth 4 give four characters, a break and four more.
        if (lineWidth && column == lineWidth) {
            out.push_back('\n');
            column = 0;
        }
        out.push_back(c);
        ++column;
    };
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    if (size - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put('=');
        put('=');
    } else if (size - i == 2) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put('=');
    }
    return out;
}

}  // namespace engine

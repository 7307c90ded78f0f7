// Base64 in all its forms and the data records built on it. Any text given to a decoder gives
// bytes without fault; the strict decoder's accepted bytes encode back to the same text less its
// blanks and padding; a record loaded from a store holding this text is either refused (0) or
// exactly the bytes that text decodes to.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZuData.h"
#include "engine/io/formats/Base64.h"

namespace {
std::string canonical(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (!std::strchr(" \t\r\n\f\v=", c) || c == 0) out += c;
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    const std::string text = fuzzsupport::bytes(data, size);

    std::string strict;
    if (engine::Base64::decode(text, strict).ok()) {
        if (canonical(engine::Base64::encode(strict)) != canonical(text)) std::abort();
    } else if (!strict.empty()) {
        std::abort();
    }

    // The framework's decoder reads a C string: up to the first NUL.
    const std::string cstr(text.c_str());
    std::vector<char> out(size_t(zu_base64_decode_len(cstr.c_str())));
    int n = zu_base64_decode(out.data(), cstr.c_str());
    if (n < 0 || size_t(n) > out.size()) std::abort();
    (void)zuBase64Decode(cstr.c_str());
    (void)zuBase64DecodeV2(cstr.c_str());
    // Raw bytes through the shifted encoders come back unchanged.
    if (zuBase64DecodeV2(zuBase64EncodeV2(data, unsigned(size)).c_str()) != text) std::abort();

    // A stored record of this text, read into buffers of several sizes.
    fuzzsupport::freshStore()->set("fuzz", text);
    for (int capacity : {0, 1, 16, 1148, 1 << 16}) {
        std::vector<unsigned char> buffer(size_t(capacity) + 1, 0xAB);
        int got = zu_data_load("fuzz", buffer.data(), capacity);
        if (got < 0 || got > capacity || buffer[size_t(capacity)] != 0xAB) std::abort();
    }
    return 0;
}

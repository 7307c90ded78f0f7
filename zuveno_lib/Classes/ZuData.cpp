#include "ZuData.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "ZuServices.h"
#include "engine/base/Log.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Must stay a multiple of 3: the encoder tests for a line end only after whole three-byte groups,
// and 19 groups of 4 characters make the 76.
constexpr int kBytesPerLine = 57;  // 76 characters

// Base64 value of a character; -1 for '=' and anything outside the alphabet, -2 for blanks.
int decodeValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Blanks get their own code because the decoder skips them, whereas -1 ends the decoding.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return -2;
    return -1;
}

// The scrambler's key, applied cyclically from the first payload byte.
constexpr int kScrambleKey[8] = {3, 1, 4, 1, 5, 9, 2, 6};

// The shifted Base64 parameters.
constexpr int64_t kShiftStep = 3;
constexpr int64_t kShiftBase = 7;

bool isAbsolute(const char* name) {
    // The test for an empty name comes before name[1] is read, so a lone terminator is not
    // overrun.
    return name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':');
}

}  // namespace

// --- records ---------------------------------------------------------------------------------------

bool zu_data_save(const char* key, const void* bytes, int length) {
    if (!key) return false;
    std::string text;
    if (length > 0 && bytes) text = zu_base64_encode(std::string(static_cast<const char*>(bytes), size_t(length)));
    if (!__zu_service_kv_set(key, text)) {
        ENGINE_LOGE("zuveno", "record %s: the store did not take it", key);
        return false;
    }
    return true;
}

int zu_data_load(const char* key, void* buffer, int capacity) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::string text = key ? __zu_service_kv_get(key) : std::string();
    if (text.empty()) {
        if (out && capacity > 0) out[0] = 0;
        return 0;
    }
    std::string bytes = zu_base64_decode(text);
    // The decoder stops at the first character outside the alphabet, so a record followed by
    // anything else would read as whole: the text must be exactly the record's encoding.
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (decodeValue(static_cast<unsigned char>(c)) != -2) compact += c;
    }
    if (zu_base64_encode(bytes) != compact) {
        ENGINE_LOGW("zuveno", "record %s is damaged (%zu characters that are not one record's Base64): not read", key,
                    text.size());
        return 0;
    }
    if (!out || int(bytes.size()) > capacity) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    if (int(bytes.size()) < capacity) out[bytes.size()] = 0;
    return int(bytes.size());
}

// --- files --------------------------------------------------------------------------------------------

char* zu_bin_load(const char* name, int* size) {
    // Cleared first, so each failure return below leaves a length of 0.
    if (size) *size = 0;
    if (!name) return nullptr;
    std::vector<unsigned char> bytes;
    if (!__zu_service_read(name, bytes)) return nullptr;
    // The extra byte holds the terminator and also keeps the request above zero for an empty file,
    // so null here means that memory ran out.
    char* out = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!out) return nullptr;
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = 0;
    if (size) *size = int(bytes.size());
    return out;
}

bool zu_bin_dump(const void* bytes, int length, const char* name) {
    // Length 0 is accepted even with null bytes, which asks for an empty file.
    if (!name || !*name || length < 0 || (length > 0 && !bytes)) return false;
    return __zu_service_write(zu_path_get_write(name), bytes, size_t(length));
}

std::string zu_path_get_read(const char* name) { return name ? __zu_service_full_path(name) : std::string(); }

std::string zu_path_get_write(const char* name) {
    if (!name) return std::string();
    if (isAbsolute(name)) return name;
    return __zu_service_writable_path() + name;
}

// --- Base64 --------------------------------------------------------------------------------------------

int zu_base64_encode_len(int n) {
    if (n < 0) n = 0;
    // Rounds up to whole groups, then adds room for line breaks and the terminator. For n = 57
    // this is 76 + 2 + 8 = 86, while the encoder writes 79 at most.
    return (n + 2) / 3 * 4 + n / kBytesPerLine * 2 + 8;
}

int zu_base64_encode(char* out, const char* bytes, int n, bool lineBreaks) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    char* p = out;
    for (int i = 0; i < n; i += 3) {
        // Up to three bytes are packed into 24 bits and cut into four 6-bit indexes. The single
        // byte 77 gives 77 << 16, indexes 19 and 16, and so "TQ==".
        uint32_t v = uint32_t(in[i]) << 16;
        int left = n - i;
        if (left > 1) v |= uint32_t(in[i + 1]) << 8;
        if (left > 2) v |= uint32_t(in[i + 2]);
        *p++ = kAlphabet[(v >> 18) & 63];
        *p++ = kAlphabet[(v >> 12) & 63];
        *p++ = left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        *p++ = left > 2 ? kAlphabet[v & 63] : '=';
        // A break follows each full 57 bytes, even when the input ends there. A padded last group
        // gets none: with n = 56 the last group has left = 2.
        if (lineBreaks && (i + 3) % kBytesPerLine == 0 && left >= 3) {
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    *p++ = 0;
    // The count includes the terminator, which the string overload has to take off again.
    return int(p - out);
}

int zu_base64_decode_len(const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    // The 4 spare bytes cover a short last group and a terminator: 7 characters give 3 + 4 = 7,
    // and at most 5 bytes are decoded from them.
    return int(n / 4 * 3 + 4);
}

// Writes no terminator, so the caller must use the returned count. The output buffer must have the
// size zu_base64_decode_len gives.
int zu_base64_decode(char* out, const char* text) {
    if (!text) return 0;
    auto* o = reinterpret_cast<unsigned char*>(out);
    int written = 0, have = 0;
    uint32_t acc = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int v = decodeValue(*p);
        // Blanks must be tested before the general negative test below, which would otherwise stop
        // at the first line break.
        if (v == -2) continue;
        if (v < 0) break;
        acc = acc << 6 | uint32_t(v);
        if (++have == 4) {
            o[written++] = static_cast<unsigned char>(acc >> 16);
            o[written++] = static_cast<unsigned char>(acc >> 8);
            o[written++] = static_cast<unsigned char>(acc);
            have = 0;
            acc = 0;
        }
    }
    // A short last group carries 1 (two characters) or 2 (three characters) bytes; a single
    // character carries too few bits for a byte and is dropped.
    if (have == 2) {
        // Two characters hold 12 bits, of which the low 4 are filler. "TQ" gives 19 * 64 + 16 =
        // 1232, and 1232 >> 4 is 77 again.
        o[written++] = static_cast<unsigned char>(acc >> 4);
    } else if (have == 3) {
        // Three characters hold 18 bits: two bytes and 2 filler bits.
        o[written++] = static_cast<unsigned char>(acc >> 10);
        o[written++] = static_cast<unsigned char>(acc >> 2);
    }
    return written;
}

std::string zu_base64_encode(const std::string& bytes) {
    std::string out(size_t(zu_base64_encode_len(int(bytes.size()))), '\0');
    int n = zu_base64_encode(&out[0], bytes.data(), int(bytes.size()), false);
    out.resize(size_t(n - 1));
    return out;
}

std::string zu_base64_decode(const std::string& text) {
    std::string out(size_t(zu_base64_decode_len(text.c_str())), '\0');
    // Works on the C string, so a 0 byte inside the text ends the decoding; the buffer size above
    // is measured in the same way.
    int n = zu_base64_decode(&out[0], text.c_str());
    out.resize(size_t(n));
    return out;
}

namespace {

std::string shiftEncode(const void* bytes, unsigned n, bool v2) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    std::string shifted(n, '\0');
    for (unsigned i = 0; i < n; ++i) {
        // The shift grows with the position, so equal bytes at different places encode
        // differently. 64 bits keep 3 * i from overflowing for large n.
        int64_t v = int64_t(in[i]) + kShiftStep * int64_t(i) + kShiftBase;
        if (v2) {
            v %= 256;
        } else if (v >= 256) {
            // The division counts the subtractions in one go: 600 gives (600 - 256) / 255 + 1 = 2,
            // so 600 - 510 = 90.
            v -= 255 * ((v - 256) / 255 + 1);  // subtract 255 until below 256
        }
        shifted[i] = char(static_cast<unsigned char>(v));
    }
    return zu_base64_encode(shifted);
}

std::string shiftDecode(const char* text, bool v2) {
    std::string bytes = zu_base64_decode(std::string(text ? text : ""));
    const int64_t period = v2 ? 256 : 255;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int64_t c = int64_t(static_cast<unsigned char>(bytes[i])) - kShiftStep * int64_t(i) - kShiftBase;
        // The division rounds up to the fewest periods needed. In V2, byte 250 at index 0 is
        // stored as 257 % 256 = 1; here 1 - 7 = -6, and one period of 256 restores 250.
        if (c < 0) c += period * ((-c + period - 1) / period);  // add the period until not negative
        bytes[i] = char(static_cast<unsigned char>(c));
    }
    return bytes;
}

}  // namespace

std::string zuBase64Encode(const void* bytes, unsigned n) { return shiftEncode(bytes, n, false); }
std::string zuBase64Decode(const char* text) { return shiftDecode(text, false); }
std::string zuBase64EncodeV2(const void* bytes, unsigned n) { return shiftEncode(bytes, n, true); }
std::string zuBase64DecodeV2(const char* text) { return shiftDecode(text, true); }

// --- the scrambler ----------------------------------------------------------------------------------------

bool __zu_is_encrypted(const unsigned char* bytes, int length) {
    // The length test comes first because the comparison reads four bytes.
    return bytes && length > 3 && std::memcmp(bytes, kZuScrambleMagic, kZuScrambleMagicLength) == 0;
}

void __zu_encrypt(unsigned char* bytes, int length) {
    for (int i = 0; i < length; ++i) {
        // Adds the key and then mirrors the value: byte 65 at index 0 gives t = 68 and is stored
        // as 187.
        int t = (bytes[i] + kScrambleKey[i % 8]) % 256;
        bytes[i] = static_cast<unsigned char>(255 - t);
    }
}

void __zu_decrypt(unsigned char* bytes, int length) {
    for (int i = 0; i < length; ++i) {
        int u = 255 - bytes[i];
        // Undoes the two steps in reverse order: 187 gives u = 68, then 65. Adding 256 keeps the
        // remainder from going negative when u is smaller than the key.
        bytes[i] = static_cast<unsigned char>((u - kScrambleKey[i % 8] + 256) % 256);
    }
}

unsigned char* __zu_encrypt_new(const unsigned char* bytes, int length) {
    if (length < 0 || (length > 0 && !bytes)) return nullptr;
    auto* out = static_cast<unsigned char*>(std::malloc(size_t(length) + kZuScrambleMagicLength));
    if (!out) return nullptr;
    std::memcpy(out, kZuScrambleMagic, kZuScrambleMagicLength);
    if (length > 0) std::memcpy(out + kZuScrambleMagicLength, bytes, size_t(length));
    // The key index starts at 0 on the first byte after the marker, so whoever unscrambles must
    // also pass a pointer and length that leave the marker out.
    __zu_encrypt(out + kZuScrambleMagicLength, length);
    return out;
}

// --- date and time -----------------------------------------------------------------------------------------

ZU_DATETIME::ZU_DATETIME() {
    std::time_t now = std::time(nullptr);
    // Zeroed so that the fields have defined values even if the conversion fails.
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two corrections.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

std::string ZU_DATETIME::toDateString() const {
    char buf[32];
    // Zero padding to fixed widths makes the strings of four-digit years sort in date order, for
    // example 2024-03-05 before 2024-11-01.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string ZU_DATETIME::toDateTimeString() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

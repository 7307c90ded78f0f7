#pragma once
// Keeping and reading data: small binary records as Base64 text in the engine's key-value
// store, whole files from the resources or the writable folder, Base64 (standard and the
// shifted variants used for identifiers kept inside the program), the file scrambler ("zuv!"
// files) and a local date-time value. Failures give empty results (null, 0, false), never throw.
#include <string>

// --- records in the key-value store --------------------------------------------------------------
// Stores the Base64 text of the bytes under key (the empty string when length <= 0). True once
// the store has committed it; false (logged) when it did not take it.
bool zu_data_save(const char* key, const void* bytes, int length);
// Decodes the record under key into buffer. Returns its length, or 0 when there is none, it
// does not fit in capacity (then nothing is copied) or it is damaged: text that is not exactly
// what zu_data_save writes (blanks and line breaks aside), such as a record followed by other
// characters, is damage, logged once per load. A 0 byte follows the record when it fits.
int zu_data_load(const char* key, void* buffer, int capacity);

// --- files ------------------------------------------------------------------------------------------
// Reads a whole resource file. Returns a buffer the caller releases with free() (one 0 byte
// past the end, not counted), and its length in *size; null when the file cannot be read.
char* zu_bin_load(const char* name, int* size);
// Writes bytes to name (absolute, or under the writable folder), replacing the file whole. False
// when it cannot be written; an existing file then stays as it was.
bool zu_bin_dump(const void* bytes, int length, const char* name);
// The full resource path of name ("" when there is none).
std::string zu_path_get_read(const char* name);
// name itself when absolute ("/...", "\\...", "C:..."), else the writable folder + name.
std::string zu_path_get_write(const char* name);

// --- Base64 (RFC 4648: "+", "/", "=" padding) ---------------------------------------------------
// A buffer size that always suffices for zu_base64_encode of n bytes.
int zu_base64_encode_len(int n);
// Encodes n bytes into out (with "\r\n" after every 57 input bytes when lineBreaks), writes a
// terminating 0 and returns the length written including it.
int zu_base64_encode(char* out, const char* bytes, int n, bool lineBreaks);
// A buffer size that always suffices for zu_base64_decode of text (plus a terminator).
int zu_base64_decode_len(const char* text);
// Decodes the leading run of Base64 characters (blanks and line breaks inside it are skipped; it
// ends at "=", the end, or any other character) and returns the number of bytes written.
int zu_base64_decode(char* out, const char* text);
std::string zu_base64_encode(const std::string& bytes);
std::string zu_base64_decode(const std::string& text);

// Shifted Base64: before encoding, byte i becomes b + step * i + base (the first version reduces
// by 255 while the value is 256 or more, V2 modulo 256); decoding undoes it.
std::string zuBase64Encode(const void* bytes, unsigned n);
std::string zuBase64Decode(const char* text);
std::string zuBase64EncodeV2(const void* bytes, unsigned n);
std::string zuBase64DecodeV2(const char* text);

// --- the file scrambler ------------------------------------------------------------------------------
constexpr const char* kZuScrambleMagic = "zuv!";
constexpr int kZuScrambleMagicLength = 4;
// length > 3 and the bytes begin with "zuv!".
bool __zu_is_encrypted(const unsigned char* bytes, int length);
// Scramble / unscramble in place; exact inverses for every byte value.
void __zu_encrypt(unsigned char* bytes, int length);
void __zu_decrypt(unsigned char* bytes, int length);
// "zuv!" followed by a scrambled copy (length + 4 bytes); the caller releases it with free().
unsigned char* __zu_encrypt_new(const unsigned char* bytes, int length);

// --- date and time --------------------------------------------------------------------------------------
// The local time when constructed.
struct ZU_DATETIME {
    int year, month, day, hour, minute, second;
    ZU_DATETIME();
    std::string toDateString() const;      // "%04d-%02d-%02d"
    std::string toDateTimeString() const;  // "%04d-%02d-%02d %02d:%02d:%02d"
};

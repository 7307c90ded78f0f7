#pragma once
// Text encodings of the framework: the game's and the framework's own texts are kept in GBK
// (code page 936) and handed to the engine and the platform as UTF-8, or URL-encoded for web
// requests. Wide text holds one Unicode code point per element. Every function returns a new
// string; bytes that cannot be converted become '?' (or U+FFFD where noted), nothing fails.
#include <string>

// True when every byte of 0x80 or more starts a well-formed two-byte (lead C0..DF) or
// three-byte (lead E0..EF) UTF-8 sequence; anything else, four-byte sequences included, is false.
bool zu_isutf8(const char* text);
bool zu_isutf8(const std::string& text);

// GBK bytes -> code points. 0x80 is the euro sign, 0xFF is U+F8F5; a lead byte without a valid
// trail byte, or a pair with no mapping, gives '?'.
std::wstring zu_gbk_to_wchar(const std::string& gbk);
// Code points -> GBK bytes; code points with no GBK form give '?'.
std::string zu_wchar_to_gbk(const std::wstring& text);
// UTF-8 -> code points; malformed sequences, overlong forms and surrogates give '?' (one per
// offending byte). Four-byte sequences decode to their code point above U+FFFF.
std::wstring zu_utf8_to_wchar(const std::string& utf8);
// Code points -> UTF-8. A surrogate pair (as two elements) becomes one four-byte sequence, a
// lone surrogate or a value above U+10FFFF becomes U+FFFD.
std::string zu_wchar_to_utf8(const std::wstring& text);
std::string zu_gbk_to_utf8(const std::string& gbk);
std::string zu_utf8_to_gbk(const std::string& utf8);
// URL encoding of the UTF-8 bytes: A-Z a-z 0-9 and _ ! $ ' ( ) * - . stay, every other byte
// becomes %XX (upper-case hexadecimal).
std::string zu_wchar_to_url_utf8(const std::wstring& text);
std::string zu_gbk_to_url_utf8(const std::string& gbk);

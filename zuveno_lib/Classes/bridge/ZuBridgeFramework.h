#pragma once
// The framework services the bridge and the ads lean on (message boxes, the clock and random
// generator, shifted Base64, text encodings, the identity callback), in one place, so that the
// bridge sees them through a single include.
#include <string>

// Message boxes: title and text in UTF-8, or one text serving as both; GBK for the _gbk form.
void zu_msg_utf8(const char* title, const char* format, ...);
void zu_msg_utf8(const char* text);
void zu_msg_gbk(const char* text);

// Shifted Base64, first version (identifiers stored inside the program) and V2.
std::string zuBase64Encode(const void* bytes, unsigned n);
std::string zuBase64Decode(const char* text);
std::string zuBase64EncodeV2(const void* bytes, unsigned n);
std::string zuBase64DecodeV2(const char* text);

// Wall clock in microseconds, and the one random generator.
long long zu_now();
void zu_srand_now();
int zu_rand_int(int a, int b);
float zu_rand_float(float a, float b);

// Runs the game's identity callback `zu_callback` on its first call only.
void call_zu_callback();
void zu_callback();

// Text encodings: GBK (the framework's own texts), UTF-8 (engine and platform), wide characters.
std::string zu_wchar_to_gbk(const std::wstring& text);
std::wstring zu_utf8_to_wchar(const std::string& utf8);
std::string zu_wchar_to_utf8(const std::wstring& text);
std::string zu_gbk_to_utf8(const std::string& gbk);
std::string zu_utf8_to_gbk(const std::string& utf8);
std::string zu_gbk_to_url_utf8(const std::string& gbk);

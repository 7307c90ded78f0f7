#pragma once
// Settings files in INI form (UTF-8, optionally scrambled as "zuv!" files), parsed once into a
// process-wide registry and read through typed getters, with an optional deterministic jitter
// ("blur"). Problems are answered with empty values (0 for numbers); the first problem of a run
// is shown in a message box, later ones only logged. Main thread only.
#include <map>
#include <string>

// Sections of one file: section name -> key -> value.
using ZuIniFile = std::map<std::string, std::map<std::string, std::string>>;

constexpr const char* kZuIniDefaultSection = "*default*";
constexpr const char* kZuIniDefaultFile = "zu.ini";

// Loads and parses file into the registry unless it is there. True only for a scrambled file
// that loaded; a plain file is loaded all the same and answers false.
bool zu_ini_load(const char* file);
bool zu_ini_load(const std::string& file);
// The value stored for (file, section, key), or a shared empty string.
const std::string& __zu_ini_load(const std::string& file, const std::string& section, const std::string& key);
// Parses text into entry's sections.
void __zu_ini_parse(ZuIniFile& entry, const unsigned char* text, int length);

// section null means "*default*", file null means "zu.ini". The text stays valid for the run.
const char* zu_get_ini_char(const char* key, const char* section = nullptr, const char* file = nullptr);
int zu_get_ini_int(const char* key, const char* section = nullptr, const char* file = nullptr);
float zu_get_ini_float(const char* key, const char* section = nullptr, const char* file = nullptr);
// The key is given in GBK (the files are UTF-8).
const char* zu_get_ini_char_utf8(const char* key, const char* section = nullptr, const char* file = nullptr);
int zu_get_ini_int_utf8(const char* key, const char* section = nullptr, const char* file = nullptr);
float zu_get_ini_float_utf8(const char* key, const char* section = nullptr, const char* file = nullptr);
// The number passed through zu_blur_int / zu_blur_float.
int zu_get_ini_int_blur(const char* key, const char* section = nullptr, const char* file = nullptr);
float zu_get_ini_float_blur(const char* key, const char* section = nullptr, const char* file = nullptr);
int zu_get_ini_int_utf8_blur(const char* key, const char* section = nullptr, const char* file = nullptr);
float zu_get_ini_float_utf8_blur(const char* key, const char* section = nullptr, const char* file = nullptr);

// Blur: with scale s and range r, x becomes a value drawn in [(1 - r) s x, (1 + r) s x] from a
// seed fixed by the value, so the same x always gives the same result; the game's own random
// sequence is left as it was. s = 1, r = 0 (the default) leaves x unchanged.
void zu_set_blur_params(float scale, float range);
float zu_blur_float(float x);
int zu_blur_int(int n);

// Empties the registry and restores the report switch and blur parameters (tests).
void __zu_ini_reset();

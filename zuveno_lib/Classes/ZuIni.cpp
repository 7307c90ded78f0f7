#include "ZuIni.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ZuContext.h"
#include "ZuData.h"
#include "ZuGbkTexts.h"
#include "ZuMessage.h"
#include "ZuRand.h"
#include "ZuText.h"
#include "engine/base/Log.h"

// The INI files and switches of the framework's run.
struct ZuIniState {
    std::map<std::string, ZuIniFile> registry;
    bool report = true;
    float blurScale = 1.0f;
    float blurRange = 0.0f;
};

namespace {

ZuIniState& st() { return zu_context().ini.get(); }
const std::string g_empty;

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n";
    size_t b = s.find_first_not_of(blanks);
    // Text made only of blanks has no first character to cut from and becomes empty.
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

std::string formatText(const char* format, ...) ZU_PRINTF(1, 2);
std::string formatText(const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (n < 0) return std::string();
    // vsnprintf returns the length the full text needs, so 1023 characters still fit and 1024 go
    // to the second pass.
    if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    std::string out(size_t(n) + 1, '\0');
    // The first pass used up the argument list, so it has to be started again.
    va_start(args, format);
    std::vsnprintf(&out[0], out.size(), format, args);
    va_end(args);
    // Drops the terminator that the second pass needed room for.
    out.resize(size_t(n));
    return out;
}

// The report texts are GBK; the names and lines they quote come from UTF-8 files, so the texts
// are converted first and the quoted parts go in unchanged.
void report(const char* gbkTitle, const std::string& utf8Text) {
    // The text goes in as an argument, not as the format, because quoted file lines may contain
    // percent signs.
    zu_msg_utf8(zu_gbk_to_utf8(gbkTitle).c_str(), "%s", utf8Text.c_str());
}

std::string u8(const char* gbk) { return zu_gbk_to_utf8(gbk); }

// A problem in a file's contents: shown while the switch is on (and then never again), logged always.
void reportProblem(const char* gbkTitle, const std::string& utf8Text) {
    if (!st().report) {
        ENGINE_LOGW("zuveno", "ini: %s", utf8Text.c_str());
        return;
    }
    st().report = false;
    report(gbkTitle, utf8Text);
}

std::string quoted(const std::string& line) { return "\"" + line + "\""; }

}  // namespace

bool zu_ini_load(const std::string& file) {
    if (st().registry.count(file)) return false;
    int size = 0;
    char* data = zu_bin_load(file.c_str(), &size);
    if (!data) {
        report(kZuGbkIniNoData, formatText(u8(kZuGbkIniNoDataName).c_str(), file.c_str()));
        return false;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    bool scrambled = false;
    if (size <= kZuScrambleMagicLength) {
        report(kZuGbkIniMustScramble, formatText(u8(kZuGbkIniMustScrambleName).c_str(), file.c_str()));
    } else if (__zu_is_encrypted(bytes, size)) {
        __zu_decrypt(bytes + kZuScrambleMagicLength, size - kZuScrambleMagicLength);
        __zu_ini_parse(st().registry[file], bytes + kZuScrambleMagicLength, size - kZuScrambleMagicLength);
        scrambled = true;
    } else {
        __zu_ini_parse(st().registry[file], bytes, size);
    }
    std::free(data);
    return scrambled;
}

// The explicit std::string selects the overload above; null stands for the default file.
bool zu_ini_load(const char* file) { return zu_ini_load(std::string(file ? file : kZuIniDefaultFile)); }

void __zu_ini_parse(ZuIniFile& entry, const unsigned char* text, int length) {
    std::string section = kZuIniDefaultSection;
    // Creates the default section even for empty text, so a lookup there reports a missing key and
    // not a missing section.
    entry[section];
    if (!text || length <= 0) return;
    const char* s = reinterpret_cast<const char*>(text);
    size_t n = size_t(length), start = 0;
    bool first = true;
    while (start < n) {
        // Stops at a newline or at the end of the text, so a last line without a newline is parsed
        // too.
        size_t end = start;
        while (end < n && s[end] != '\n') ++end;
        std::string raw(s + start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            // The UTF-8 byte order mark has to go before the trim; otherwise a first line such as
            // "[a]" would not begin with its bracket.
            if (raw.size() > 2 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        }
        // Trimming also removes the carriage return of Windows line ends.
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // "[]" counts as malformed. After a bad header the previous section stays current and
            // receives the keys that follow.
            if (line.size() > 2 && line.back() == ']') {
                section = line.substr(1, line.size() - 2);
                // The entry is made at once, so a section without keys is still found; a header
                // that appears again continues the same section.
                entry[section];
            } else {
                reportProblem(kZuGbkIniMalformed, u8(kZuGbkIniMalformedText) + quoted(raw));
            }
            continue;
        }
        // Splits at the first equals sign: "a=b=c" stores "b=c" under a.
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
        // A line without an equals sign and one with nothing before it both arrive here as an
        // empty key.
        if (key.empty()) {
            reportProblem(kZuGbkIniMalformed, u8(kZuGbkIniMalformedText) + quoted(raw));
            continue;
        }
        auto& keys = entry[section];
        if (keys.count(key)) {
            reportProblem(kZuGbkIniDuplicateKey,
                          formatText(u8(kZuGbkIniDuplicateKeyText).c_str(), section.c_str(), key.c_str()) + quoted(raw));
            // The first value wins; the repeated line is reported and dropped.
            continue;
        }
        // The whole rest of the line is the value, so "a=1 ; x" stores "1 ; x", and "a=" stores an
        // empty value.
        keys.emplace(key, trim(line.substr(eq + 1)));
    }
}

const std::string& __zu_ini_load(const std::string& file, const std::string& section, const std::string& key) {
    auto f = st().registry.find(file);
    if (f == st().registry.end()) {
        zu_ini_load(file);
        f = st().registry.find(file);
        if (f == st().registry.end()) {
            report(kZuGbkIniNoData, formatText(u8(kZuGbkIniNoDataFile).c_str(), file.c_str()));
            return g_empty;
        }
    }
    auto s = f->second.find(section);
    if (s == f->second.end()) {
        reportProblem(kZuGbkIniNoSection, formatText(u8(kZuGbkIniNoSectionText).c_str(), file.c_str(), section.c_str()));
        return g_empty;
    }
    auto k = s->second.find(key);
    if (k == s->second.end()) {
        reportProblem(kZuGbkIniNoKey,
                      formatText(u8(kZuGbkIniNoKeyText).c_str(), file.c_str(), section.c_str(), key.c_str()));
        return g_empty;
    }
    return k->second;
}

const char* zu_get_ini_char(const char* key, const char* section, const char* file) {
    std::string k = key ? key : "";
    // Stored keys were trimmed by the parser, so the requested key is trimmed as well to match.
    size_t b = k.find_first_not_of(" \t"), e = k.find_last_not_of(" \t");
    k = b == std::string::npos ? std::string() : k.substr(b, e - b + 1);
    if (k.empty()) {
        zu_msg_utf8("Error", "invalid ini key=%s", key ? key : "NULL");
        return g_empty.c_str();
    }
    // The pointer leads into the registry or to the shared empty string, so it must not be freed
    // or kept across __zu_ini_reset.
    return __zu_ini_load(file ? file : kZuIniDefaultFile, section ? section : kZuIniDefaultSection, k).c_str();
}

int zu_get_ini_int(const char* key, const char* section, const char* file) {
    // Parsing stops at the first character that does not fit: "12px" gives 12. Missing keys and
    // text without a leading number give 0, so callers cannot tell these from a stored 0.
    return int(std::strtol(zu_get_ini_char(key, section, file), nullptr, 10));
}

float zu_get_ini_float(const char* key, const char* section, const char* file) {
    return std::strtof(zu_get_ini_char(key, section, file), nullptr);
}

const char* zu_get_ini_char_utf8(const char* key, const char* section, const char* file) {
    // Only the key is converted from GBK; section and file are passed on unchanged, and the value
    // comes back as stored.
    std::string k = zu_gbk_to_utf8(key ? key : "");
    return zu_get_ini_char(k.c_str(), section, file);
}

int zu_get_ini_int_utf8(const char* key, const char* section, const char* file) {
    return int(std::strtol(zu_get_ini_char_utf8(key, section, file), nullptr, 10));
}

float zu_get_ini_float_utf8(const char* key, const char* section, const char* file) {
    return std::strtof(zu_get_ini_char_utf8(key, section, file), nullptr);
}

int zu_get_ini_int_blur(const char* key, const char* section, const char* file) {
    return zu_blur_int(zu_get_ini_int(key, section, file));
}
float zu_get_ini_float_blur(const char* key, const char* section, const char* file) {
    return zu_blur_float(zu_get_ini_float(key, section, file));
}
int zu_get_ini_int_utf8_blur(const char* key, const char* section, const char* file) {
    return zu_blur_int(zu_get_ini_int_utf8(key, section, file));
}
float zu_get_ini_float_utf8_blur(const char* key, const char* section, const char* file) {
    return zu_blur_float(zu_get_ini_float_utf8(key, section, file));
}

void zu_set_blur_params(float scale, float range) {
    st().blurScale = scale;
    st().blurRange = range;
}

float zu_blur_float(float x) {
    if (st().blurScale == 1.0f && st().blurRange == 0.0f) return x;
    float y = st().blurScale * x;
    float a = (1 + st().blurRange) * y, b = (1 - st().blurRange) * y;
    float lo = std::min(a, b), hi = std::max(a, b);
    // The seed is the integer part of hi * 123456, wrapped into 32 bits (huge values included).
    double seed = std::trunc(double(hi) * 123456.0);
    double wrapped = std::isfinite(seed) ? std::fmod(seed, 4294967296.0) : 0.0;
    if (wrapped < 0) wrapped += 4294967296.0;
    zu_save_rand_seed();
    zu_srand(uint32_t(wrapped));
    float r = zu_rand_float(lo, hi);
    zu_restore_rand_seed();
    return r;
}

int zu_blur_int(int n) {
    float f = zu_blur_float(float(n));
    // Converting an out-of-range float to int is undefined, so it is clamped. INT32_MAX itself
    // rounds up to 2147483648.0f and is caught here; NaN fails the comparison and gives INT32_MAX.
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return f < 0 ? INT32_MIN : INT32_MAX;
    // Drops the fraction toward zero, so 9.9 gives 9 and -9.9 gives -9.
    return int(f);
}

void __zu_ini_reset() { zu_context().ini.reset(); }

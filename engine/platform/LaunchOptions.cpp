/*
 * Walks the argument list once, checking values as it goes, and keeps one process-wide copy of the
 * options. parse() fills the caller's object and does not touch that copy, so current() gives the
 * defaults until setCurrent() has been called. The strict number readers refuse text with anything
 * left over and leave their output unchanged when they fail.
 */
#include "engine/platform/LaunchOptions.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Built on first use, so it exists even for code that runs during static initialisation.
// setCurrent() assigns into this same object, so references handed out earlier by current() see
// the new values.
LaunchOptions& storage() {
    static LaunchOptions o;
    return o;
}
}  // namespace

bool parseFloatStrict(const std::string& text, float& out) {
    // Empty text needs its own check: strtod() would stop at the start, which is also the end, and
    // the test below would accept it as 0.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Beyond float range the cast below would be undefined, so such text is not a number here.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool parseIntStrict(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so 010 is ten and not octal. Reading stops at the first character that
    // does not fit, so 12a or 1.5 leaves end short of the text's end and is refused.
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

const char* LaunchOptions::usage() {
    return "  [--headless] [--frames N] [--seed N] [--data-dir DIR] [--assets DIR]\n"
           "  [--script FILE] [--tree FILE.json] [--render null|offscreen] [--window WxH]\n";
}

bool LaunchOptions::parse(int argc, const char* const argv[], LaunchOptions& o, std::vector<std::string>& rest,
                          std::string& error) {
    // Steps the caller's i onto the value, so the loop does not read the value again as an
    // argument.
    auto need = [&](int& i, const char* flag, std::string& value) {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    if (argc > 0 && argv[0] && *argv[0]) {
        std::string name = argv[0];
        // Without a slash, find_last_of() gives npos and npos + 1 wraps to 0, which keeps the
        // whole name.
        o.programName = name.substr(name.find_last_of('/') + 1);
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            long long n;
            if (!need(i, "--frames", v)) return false;
            // The range is checked while n is still a long long, so the cast to int below cannot
            // lose anything.
            if (!parseIntStrict(v, n) || n < 0 || n > 100000000) {
                error = "--frames: not a frame count: " + v;
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            long long n;
            if (!need(i, "--seed", v)) return false;
            if (!parseIntStrict(v, n) || n < 0) {
                error = "--seed: not a seed: " + v;
                return false;
            }
            // Needed because 0 is both a valid seed and the default.
            o.hasSeed = true;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!need(i, "--data-dir", o.dataDir)) return false;
        } else if (a == "--assets") {
            if (!need(i, "--assets", o.assetsDir)) return false;
        } else if (a == "--script") {
            if (!need(i, "--script", o.scriptPath)) return false;
        } else if (a == "--tree") {
            if (!need(i, "--tree", o.treePath)) return false;
        } else if (a == "--render") {
            if (!need(i, "--render", o.render)) return false;
            if (o.render != "null" && o.render != "offscreen") {
                error = "--render: expected null or offscreen, got " + o.render;
                return false;
            }
        } else if (a == "--window") {
            if (!need(i, "--window", v)) return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            // 800x600 splits at index 3 into 800 and 600. Only the first x splits, so 800x600x2
            // leaves 600x2, which the strict reader refuses.
            if (x == std::string::npos || !parseIntStrict(v.substr(0, x), w) || !parseIntStrict(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window: expected WIDTHxHEIGHT, got " + v;
                return false;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else {
            rest.push_back(std::move(a));
        }
    }
    return true;
}

const LaunchOptions& LaunchOptions::current() { return storage(); }
void LaunchOptions::setCurrent(const LaunchOptions& options) { storage() = options; }

}  // namespace engine

#include "engine/platform/LaunchOptions.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
LaunchOptions& storage() {
    static LaunchOptions o;
    return o;
}
}  // namespace

bool parseFloatStrict(const std::string& text, float& out) {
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
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

const char* LaunchOptions::usage() {
    return "usage: berrywick [--headless] [--frames N] [--seed N] [--data-dir DIR] [--assets DIR]\n"
           "                 [--script FILE] [--tree FILE.json] [--render null|offscreen] [--gallery] [--engine-demo]\n"
           "                 [--window WxH] [--levels FIRST-LAST [--json]] [--set KEY=VALUE]...\n";
}

bool LaunchOptions::parse(int argc, const char* const argv[], LaunchOptions& o, std::string& error) {
    auto need = [&](int& i, const char* flag, std::string& value) {
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--engine-demo") {
            o.engineDemo = true;
        } else if (a == "--frames") {
            long long n;
            if (!need(i, "--frames", v)) return false;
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
            if (x == std::string::npos || !parseIntStrict(v.substr(0, x), w) || !parseIntStrict(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window: expected WIDTHxHEIGHT, got " + v;
                return false;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--levels") {
            if (!need(i, "--levels", v)) return false;
            auto dash = v.find('-');
            long long first = 0, last = 0;
            bool ok = dash == std::string::npos ? parseIntStrict(v, first) && (last = first, true)
                                                : parseIntStrict(v.substr(0, dash), first) &&
                                                      parseIntStrict(v.substr(dash + 1), last);
            if (!ok || first < 1 || last < first || last > 100000) {
                error = "--levels: expected FIRST-LAST, got " + v;
                return false;
            }
            o.levelsFirst = static_cast<int>(first);
            o.levelsLast = static_cast<int>(last);
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--set") {
            if (!need(i, "--set", v)) return false;
            size_t eq = v.find('=');
            if (eq == 0 || eq == std::string::npos) {
                error = "--set: expected KEY=VALUE, got " + v;
                return false;
            }
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--help" || a == "-h") {
            error = "help";
            return false;
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    return true;
}

const LaunchOptions& LaunchOptions::current() { return storage(); }
void LaunchOptions::setCurrent(const LaunchOptions& options) { storage() = options; }

}  // namespace engine

#pragma once
// Helpers shared by the file-format tests: a log capture and a byte-mutation driver.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace formats_test {

struct LogLine {
    engine::LogLevel level;
    std::string tag, text;
};

// Captures every log line while alive (and keeps them off stderr).
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& text) {
            lines.push_back({level, tag, text});
        });
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t count(const std::string& tag, const std::string& fragment = "") const {
        size_t n = 0;
        for (const LogLine& l : lines)
            if (l.tag == tag && l.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    void clear() { lines.clear(); }

    std::vector<LogLine> lines;

private:
    engine::LogSink previous_;
};

// Seed for randomised tests: BERRYWICK_SEED when set, else fresh; always printed.
inline uint32_t testSeed(const char* what) {
    uint32_t seed = 0;
    if (const char* env = std::getenv("BERRYWICK_SEED")) seed = static_cast<uint32_t>(std::strtoul(env, nullptr, 10));
    else seed = std::random_device{}();
    std::cout << "[ seed     ] " << what << ": " << seed << " (rerun with BERRYWICK_SEED=" << seed << ")\n";
    return seed;
}

// Applies one random damage to a copy of `good`: bit flips, a byte from a set that matters to
// parsers, truncation, a deleted or duplicated run.
inline std::string mutate(const std::string& good, std::mt19937& rng) {
    static const char kInteresting[] = "<>/&;\"'={},#\n\r\t -+.0123456789eExX]![?";
    std::string s = good;
    auto pick = [&](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
    int edits = 1 + static_cast<int>(pick(3));
    for (int e = 0; e < edits; ++e) {
        switch (pick(6)) {
            case 0:
                if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
                break;
            case 1:
                if (!s.empty()) s[pick(s.size())] = kInteresting[pick(sizeof kInteresting - 1)];
                break;
            case 2: s.resize(pick(s.size() + 1)); break;
            case 3:
                if (!s.empty()) {
                    size_t at = pick(s.size());
                    s.erase(at, 1 + pick(16));
                }
                break;
            case 4:
                if (!s.empty()) {
                    size_t at = pick(s.size());
                    std::string run = s.substr(at, 1 + pick(24));
                    s.insert(pick(s.size() + 1), run);
                }
                break;
            default:
                s.insert(pick(s.size() + 1), 1, static_cast<char>(pick(256)));
                break;
        }
    }
    return s;
}

}  // namespace formats_test

/*
 * Swaps in a log sink that keeps the text of matching lines and puts the earlier sink back on
 * destruction.
 */
#pragma once
// Collects the warning and error lines of one log tag while in scope.
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

class LogCapture {
public:
    explicit LogCapture(std::string tag, LogLevel atLeast = LogLevel::Warn) : tag_(std::move(tag)), level_(atLeast) {
        // The sink holds this, which is why copying is disabled. Captured or not, lines are not
        // passed on to the previous sink.
        previous_ = setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
            if (tag == tag_ && level >= level_) lines_.push_back(text);
        });
    }
    ~LogCapture() { setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::string tag_;
    LogLevel level_;
    LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace engine::testing

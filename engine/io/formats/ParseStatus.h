#pragma once
// Outcome of reading one file format: success, or an error text and, for text formats, the
// 1-based line where reading stopped (0 when a line means nothing for that format).
// Plain value; the readers that return it have already logged the error under their tag.
#include <string>
#include <utility>

namespace engine {

struct ParseStatus {
    std::string error;  // empty on success
    int line = 0;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }

    static ParseStatus success() { return {}; }
    static ParseStatus failure(std::string message, int line = 0) {
        ParseStatus s;
        s.error = message.empty() ? std::string("unknown error") : std::move(message);
        s.line = line;
        return s;
    }
};

}  // namespace engine

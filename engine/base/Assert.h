#pragma once
// Assertion channel: a failed ENGINE_ASSERT calls the installed handler.
// The default handler logs the failure and aborts in debug builds; release builds log and go on.
// Tests install a recording handler to check that misuse is caught.
#include <functional>
#include <string>

namespace engine {

struct AssertFailure {
    std::string expression;
    std::string message;
    const char* file;
    int line;
};

using AssertHandler = std::function<void(const AssertFailure&)>;

// Installs a handler (empty restores the default). Returns the previous one.
AssertHandler setAssertHandler(AssertHandler handler);
void assertFailed(const char* expr, const char* message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                              \
    do {                                                                      \
        if (!(cond)) ::engine::assertFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (0)

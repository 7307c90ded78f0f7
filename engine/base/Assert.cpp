/*
 * Reports failed assertions through one replaceable handler, held in a function-local static so
 * that it exists even when used during static initialisation.
 */
#include "engine/base/Assert.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
AssertHandler& handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

AssertHandler setAssertHandler(AssertHandler h) {
    AssertHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void assertFailed(const char* expr, const char* message, const char* file, int line) {
    // Null texts become empty strings, since a std::string must not be built from a null pointer.
    AssertFailure f{expr ? expr : "", message ? message : "", file, line};
    if (handler()) {
        handler()(f);
        // An installed handler that returns replaces both the log and the abort, so execution
        // continues after the assertion.
        return;
    }
    ENGINE_LOGE("assert", "%s:%d: %s (%s)", file, line, f.message.c_str(), f.expression.c_str());
#ifndef NDEBUG
    std::abort();
#endif
}

}  // namespace engine

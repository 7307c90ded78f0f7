#include "ZuExitHooks.h"

#include "ZuContext.h"

void ZuHookClass::runAll() {
    // Index, not iterator: a running hook may add to the list.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook h = hooks_[i];
        if (h.fn) h.fn(h.argument);
    }
    hooks_.clear();
}

void zu_atexit(void (*hook)(void*), void* argument) {
    if (!hook) return;
    zu_context().hooks->add(hook, argument);
}

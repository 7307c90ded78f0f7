#include "ZuContext.h"

#include "ZuExitHooks.h"
#include "ZuInit.h"
#include "engine/core/Shutdown.h"

namespace {
std::unique_ptr<ZuContext>& slot() {
    static std::unique_ptr<ZuContext> context;
    return context;
}
bool g_shutdownStepAdded = false;
}  // namespace

ZuContext::ZuContext() : hooks(std::make_unique<ZuHookClass>()) {}
ZuContext::~ZuContext() = default;

ZuContext* __zu_context_now = nullptr;

ZuContext& __zu_context_make() {
    if (!slot()) {
        slot() = std::make_unique<ZuContext>();
        // The end of the engine's run ends the framework's first.
        if (!g_shutdownStepAdded) {
            g_shutdownStepAdded = true;
            engine::addShutdownStep([] {
                g_shutdownStepAdded = false;
                if (slot()) zu_shutdown();
            });
        }
    }
    __zu_context_now = slot().get();
    return *slot();
}

void __zu_context_destroy() {
    // Calls from the parts' destructors find no context and make a new one, as before.
    __zu_context_now = nullptr;
    slot().reset();
    __zu_context_now = slot().get();
}

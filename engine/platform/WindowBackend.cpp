/*
 * Picks the back end from the headless flag; otherwise the linked platform's
 * createPlatformWindow() decides which window class is made.
 */
#include "engine/platform/WindowBackend.h"

#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

std::unique_ptr<WindowBackend> createWindowBackend(const LaunchOptions& options) {
    if (options.headless) return std::make_unique<HeadlessDriver>(options);
    return createPlatformWindow(options);
}

}  // namespace engine

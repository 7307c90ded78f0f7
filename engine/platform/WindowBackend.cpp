#include "engine/platform/WindowBackend.h"

#include "engine/platform/DesktopWindow.h"
#include "engine/platform/HeadlessDriver.h"

namespace engine {

std::unique_ptr<WindowBackend> createWindowBackend(const LaunchOptions& options) {
    if (options.headless) return std::make_unique<HeadlessDriver>(options);
    return std::make_unique<DesktopWindow>(options);
}

}  // namespace engine

/*
 * Binds the platform factories to browser classes: web storage, web audio, fetch, a new tab and
 * the page's canvas. Callers see only the base types declared for all platforms, so the choice of
 * platform is made by which set of definitions is linked, not at run time.
 */
#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/io/web/FetchHttpTransport.h"
#include "engine/io/web/WebAudioBackend.h"
#include "engine/io/web/WebStorageKeyValueStore.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/web/BrowserUrlOpener.h"
#include "engine/platform/web/PageWindow.h"

namespace engine {

std::unique_ptr<KeyValueStore> openPlatformStore(const std::string& path) {
    return WebStorageKeyValueStore::open(path);
}
std::unique_ptr<AudioBackend> createPlatformAudioBackend() { return std::make_unique<WebAudioBackend>(); }
std::unique_ptr<HttpTransport> createPlatformHttpTransport() { return std::make_unique<FetchHttpTransport>(); }
std::unique_ptr<UrlOpener> createPlatformUrlOpener() { return std::make_unique<BrowserUrlOpener>(); }
std::unique_ptr<WindowBackend> createPlatformWindow(const LaunchOptions& options) {
    return std::make_unique<PageWindow>(options);
}

}  // namespace engine

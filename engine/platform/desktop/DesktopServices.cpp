/*
 * Binds the platform factories to their desktop classes: SQLite for the store, SDL_mixer for
 * sound, curl for HTTP, SDL for the window and web addresses. The web build defines functions of
 * the same names, so a program links one set or the other, not both.
 */
#include "engine/io/CurlHttpTransport.h"
#include "engine/io/SdlMixerAudioBackend.h"
#include "engine/io/SqliteKeyValueStore.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

std::unique_ptr<KeyValueStore> openPlatformStore(const std::string& path) { return SqliteKeyValueStore::open(path); }
std::unique_ptr<AudioBackend> createPlatformAudioBackend() { return std::make_unique<SdlMixerAudioBackend>(); }
std::unique_ptr<HttpTransport> createPlatformHttpTransport() { return std::make_unique<CurlHttpTransport>(); }
std::unique_ptr<UrlOpener> createPlatformUrlOpener() { return std::make_unique<SdlUrlOpener>(); }
std::unique_ptr<WindowBackend> createPlatformWindow(const LaunchOptions& options) {
    return std::make_unique<DesktopWindow>(options);
}

}  // namespace engine

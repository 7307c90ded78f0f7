#pragma once
// The platform's own back ends for the engine's services, picked when the build is configured:
// the desktop set (SQLite file, libcurl, SDL2_mixer, SDL's URL opener, the SDL2 window) or the
// web set (browser storage, fetch, Web Audio, the page's window, the html5 canvas). The
// services call these only when nothing else was installed (tests install doubles instead).
// Each returns an object owned by the caller, or null where the comment says so.
#include <memory>
#include <string>

#include "engine/platform/LaunchOptions.h"

namespace engine {

class AudioBackend;
class HttpTransport;
class KeyValueStore;
class UrlOpener;
class WindowBackend;

// The persistent store named by `path` (a file on the desktop, a key prefix in the browser's
// storage). Null when no store can be had there at all (the caller falls back to memory).
std::unique_ptr<KeyValueStore> openPlatformStore(const std::string& path);
std::unique_ptr<AudioBackend> createPlatformAudioBackend();
std::unique_ptr<HttpTransport> createPlatformHttpTransport();
std::unique_ptr<UrlOpener> createPlatformUrlOpener();
// The window of this platform (the desktop window, the page's canvas); never null.
std::unique_ptr<WindowBackend> createPlatformWindow(const LaunchOptions& options);

}  // namespace engine

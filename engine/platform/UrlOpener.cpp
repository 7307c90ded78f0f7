#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::unique_ptr<UrlOpener>& slot() {
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}
}  // namespace

UrlOpener* UrlOpener::current() {
    if (!slot()) slot() = std::make_unique<SdlUrlOpener>();
    return slot().get();
}

void UrlOpener::setCurrent(std::unique_ptr<UrlOpener> opener) { slot() = std::move(opener); }

bool SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    ENGINE_LOGW("url", "SDL cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

}  // namespace engine

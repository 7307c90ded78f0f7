/*
 * Hands the address to SDL, which returns 0 on success; a failure is logged with SDL's reason and
 * reported as false.
 */
#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    ENGINE_LOGW("url", "SDL cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

}  // namespace engine

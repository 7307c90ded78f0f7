#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/MessageBox.h"

namespace engine {

namespace {
// A box can be seen (and answered) only with a real display driver.
bool canShowOnScreen() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}
}  // namespace

void SdlMessageBoxBackend::show(const std::string& title, const std::string& text) {
    if (!canShowOnScreen()) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), SDL_GetKeyboardFocus()) != 0) {
        ENGINE_LOGW("msgbox", "cannot show it on screen: %s", SDL_GetError());
    }
}

}  // namespace engine

#include "engine/io/MessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* kTag = "msgbox";
std::unique_ptr<MessageBoxBackend>& backend() {
    static std::unique_ptr<MessageBoxBackend> b;
    return b;
}
std::vector<MessageBox::Entry>& entries() {
    static std::vector<MessageBox::Entry> list;
    return list;
}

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
        ENGINE_LOGW(kTag, "cannot show it on screen: %s", SDL_GetError());
    }
}

void MessageBox::setBackend(std::unique_ptr<MessageBoxBackend> b) { backend() = std::move(b); }

MessageBoxBackend* MessageBox::getBackend() { return backend().get(); }

void MessageBox::show(const std::string& title, const std::string& text) {
    ENGINE_LOGI(kTag, "title=%s, text=%s", title.c_str(), text.c_str());
    entries().push_back(Entry{title, text});
    if (backend()) backend()->show(title, text);
}

const std::vector<MessageBox::Entry>& MessageBox::shown() { return entries(); }

void MessageBox::clearShown() { entries().clear(); }

}  // namespace engine

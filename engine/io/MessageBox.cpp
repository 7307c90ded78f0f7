/*
 * Records each message in the log and a list, then passes it to the installed back end, if there
 * is one.
 */
#include "engine/io/MessageBox.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* kTag = "msgbox";
// Built on first call, so it is ready even during static initialisation elsewhere.
std::unique_ptr<MessageBoxBackend>& backend() {
    static std::unique_ptr<MessageBoxBackend> b;
    return b;
}
std::vector<MessageBox::Entry>& entries() {
    static std::vector<MessageBox::Entry> list;
    return list;
}
}  // namespace

void MessageBox::setBackend(std::unique_ptr<MessageBoxBackend> b) { backend() = std::move(b); }

MessageBoxBackend* MessageBox::getBackend() { return backend().get(); }

void MessageBox::show(const std::string& title, const std::string& text) {
    ENGINE_LOGI(kTag, "title=%s, text=%s", title.c_str(), text.c_str());
    // Listed before the back end runs, since that may block until the player answers.
    entries().push_back(Entry{title, text});
    if (backend()) backend()->show(title, text);
}

const std::vector<MessageBox::Entry>& MessageBox::shown() { return entries(); }

void MessageBox::clearShown() { entries().clear(); }

}  // namespace engine

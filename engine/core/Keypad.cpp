/*
 * Keeps a duplicate-free list of borrowed delegate pointers and sends the back and menu keys
 * through one template that tolerates the list changing during delivery.
 */
#include "engine/core/Keypad.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* d) {
    if (d && std::find(delegates_.begin(), delegates_.end(), d) == delegates_.end()) delegates_.push_back(d);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), d), delegates_.end());
}

template <class F>
void KeypadDispatcher::dispatch(F f) {
    // A delegate may add or remove delegates while it is called, so the walk uses a reversed copy;
    // one added meanwhile is not in it.
    std::vector<KeypadDelegate*> snapshot(delegates_.rbegin(), delegates_.rend());
    for (KeypadDelegate* d : snapshot) {
        if (std::find(delegates_.begin(), delegates_.end(), d) != delegates_.end()) f(d);
    }
}

void KeypadDispatcher::dispatchBack() {
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenu() {
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

void KeypadDispatcher::dispatchEscape() {
    if (!escape_) {
        dispatchBack();
        return;
    }
    std::function<void()> handler = escape_;  // it may replace itself
    handler();
}

}  // namespace engine

#pragma once
// The back and menu keys. Every registered delegate is told, newest first; delegates removed
// during delivery are skipped. The desktop's Escape key is its own: it goes to the escape
// handler when the program sets one (desktop conventions differ from a phone's back key), and
// to the back key's delegates otherwise.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* d);
    void removeDelegate(KeypadDelegate* d);
    void dispatchBack();
    void dispatchMenu();
    void dispatchEscape();
    // Replaces the escape handler; an empty one hands Escape to the back key again.
    void setEscapeHandler(std::function<void()> handler) { escape_ = std::move(handler); }
    bool hasEscapeHandler() const { return static_cast<bool>(escape_); }
    size_t delegateCount() const { return delegates_.size(); }

private:
    template <class F>
    void dispatch(F f);
    std::vector<KeypadDelegate*> delegates_;
    std::function<void()> escape_;
};

}  // namespace engine

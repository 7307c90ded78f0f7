#pragma once
// The back and menu keys (Escape on the desktop). Every registered delegate is told,
// newest first; delegates removed during delivery are skipped.
#include <cstddef>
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
    size_t delegateCount() const { return delegates_.size(); }

private:
    template <class F>
    void dispatch(F f);
    std::vector<KeypadDelegate*> delegates_;
};

}  // namespace engine

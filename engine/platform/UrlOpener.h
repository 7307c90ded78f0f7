#pragma once
// Opens a web address in the user's browser: SDL's URL opener on the desktop (SdlUrlOpener),
// the page's window on the web, a recording double in tests (RecordingUrlOpener). The opener
// only opens; which addresses may be opened is the caller's rule. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed to the browser.
    virtual bool open(const std::string& url) = 0;

    // The opener in use: the platform's own until one is set. Never null; owned here.
    static UrlOpener* current();
    // Replaces it (owned from now on); null goes back to the platform's own.
    static void setCurrent(std::unique_ptr<UrlOpener> opener);
};

// The desktop opener (SDL_OpenURL).
class SdlUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

// Tests: records every address and answers `result`.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

}  // namespace engine

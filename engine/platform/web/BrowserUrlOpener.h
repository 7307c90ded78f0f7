#pragma once
// Opens web pages from the web build: a new browser tab for http and https addresses, nothing
// for any other scheme (javascript:, data:, file: would run or read things in the page's name).
// Under node there is no browser: open() says no.
#include "engine/platform/UrlOpener.h"

namespace engine {

class BrowserUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
    // Whether `url` may be opened at all: an http or https address with a host.
    static bool isOpenable(const std::string& url);
};

}  // namespace engine

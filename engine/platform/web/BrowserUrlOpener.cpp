#include "engine/platform/web/BrowserUrlOpener.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace engine {

namespace {
EM_JS(int, web_open_url, (const char* url), {
    if (typeof window === 'undefined' || !window.open) return -1;
    // With noopener the browser hands back null even when the tab opened, so there is nothing to
    // check; a blocked pop-up is the browser's to report.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
});
}  // namespace

bool BrowserUrlOpener::isOpenable(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t hostAt = 0;
    if (head.rfind("https://", 0) == 0) {
        hostAt = 8;
    } else if (head.rfind("http://", 0) == 0) {
        hostAt = 7;
    } else {
        return false;
    }
    if (hostAt >= url.size() || url[hostAt] == '/') return false;
    // No control characters or spaces: they would be taken apart differently by the browser.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool BrowserUrlOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        ENGINE_LOGW("url", "not an http or https address; not opened: %s", url.c_str());
        return false;
    }
    int r = web_open_url(url.c_str());
    if (r < 0) {
        ENGINE_LOGW("url", "no browser to open %s", url.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

// The desktop host.
#include "bridge/ZuPlatformDesktop.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuBridgeSettings.h"
#include "bridge/ZuPlatform.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/UrlOpener.h"

namespace {
// Answers the framework's platform calls on a desktop machine through one shared host object.
// Device facts are gathered afresh on each request from the bridge settings, uname, files under
// /etc, /var, /sys and /proc, the environment and the clock, then widened from UTF-8. Page
// requests pass through an address check before they reach either an installed opener or SDL. That
// opener is the one piece of state callers can change here.
const char* const kTag = "desktop";

// A file that is missing or unreadable gives an empty string, which callers treat as "no value".
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// The locale the user runs the program in ("de_AT.UTF-8" -> "de", "AT").
void localeParts(std::string& lang, std::string& country) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string value;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) {
            value = v;
            break;
        }
    }
    // Cuts the encoding or modifier first, so "C.UTF-8" becomes "C" and takes the English fallback
    // below. With neither mark present, find_first_of gives npos and the whole value stays.
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX") {
        lang = "en";
        country = "";
        return;
    }
    size_t us = value.find('_');
    lang = value.substr(0, us);
    country = us == std::string::npos ? "" : value.substr(us + 1);
}

// A per-app id derived from the machine id, so that the machine's own id never leaves it.
std::string deviceId(const std::string& appId) {
    std::string machine = firstLine("/etc/machine-id");
    if (machine.empty()) machine = firstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) return "unknown";
    // Each byte is XORed in and the result multiplied, wrapping modulo 2^64. Changing a constant,
    // the order or the ":" joint would give every installation a new id.
    uint64_t h = 1469598103934665603ull;
    for (char c : appId + ":" + machine) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // Sixteen zero-padded hex digits plus the terminating null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string localTimeText(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    // strftime returns 0 when the text does not fit, leaving the buffer unspecified; building the
    // string from n then gives an empty one.
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

std::wstring wide(const std::string& utf8) { return zu_utf8_to_wchar(utf8); }

class DesktopHost : public ZuPlatformHost {
public:
    const char* name() const override { return "desktop"; }

    std::wstring fact(ZuDeviceFact which) override {
        const ZuBridgeSettings& s = zu_bridge_settings();
        // Zeroed first, so the fields read as empty strings if uname fails.
        utsname u{};
        uname(&u);
        std::string lang, country;
        switch (which) {
            case ZuDeviceFact::AppId: return wide(s.app_id);
            case ZuDeviceFact::DeviceId: return wide(deviceId(s.app_id));
            case ZuDeviceFact::AppVersion: return wide(s.app_version);
            case ZuDeviceFact::AppTitle: return wide(s.share_name);
            case ZuDeviceFact::OsType: return wide(u.sysname);
            case ZuDeviceFact::OsVersion: return wide(u.release);
            case ZuDeviceFact::DeviceModel: return wide(u.machine);
            case ZuDeviceFact::Manufacturer: {
                std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
                return wide(vendor.empty() ? "unknown" : vendor);
            }
            case ZuDeviceFact::ExeFile: {
                char buf[4096];
                // readlink adds no terminating null, so the returned length bounds the string; a
                // failure (-1) gives an empty path.
                ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
                return wide(n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string());
            }
            case ZuDeviceFact::Language: localeParts(lang, country); return wide(lang);
            case ZuDeviceFact::Country: localeParts(lang, country); return wide(country);
            case ZuDeviceFact::TimezoneMinute: {
                std::time_t now = std::time(nullptr);
                std::tm tm{};
                localtime_r(&now, &tm);
                // tm_gmtoff is in seconds east of UTC: 3600 gives "60", -18000 gives "-300".
                return wide(std::to_string(tm.tm_gmtoff / 60));
            }
            case ZuDeviceFact::LocaleDate: return wide(localTimeText("%Y-%m-%d"));
            case ZuDeviceFact::LocaleTime: return wide(localTimeText("%H:%M:%S"));
            case ZuDeviceFact::LocaleWeekday: return wide(localTimeText("%A"));
        }
        // Reached only for a value outside the enumerators, since each of them returns above.
        return L"";
    }

    // The desktop game has no ads and never asks for a rating.
    bool showAd(ZuAdKind) override { return false; }
    bool isShowingAd(ZuAdKind) override { return false; }
    void confirmAd(const char*, const char*, const char*, const char*, const char*) override {}
    void rate(const char*, const char*) override {}

    // A null url becomes "", which the address check refuses and logs.
    void gotoMoreApps(const char* url) override { zu_desktop_open_url(url ? url : ""); }

    bool sdCardPath(const char* name, std::string& path) override {
        if (!name || !engine::FileUtils::isSafeRelativeName(name)) return false;
        std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        if (dir.empty()) return false;
        // Joined without a separator, so the writable path has to end in one. The caller's path is
        // left untouched on the failing returns above.
        path = dir + name;
        return true;
    }

    void doShare(const char* subject, const char* text, const char* path) override {
        // Nothing is written here: a non-null path must name a picture that is already saved, and
        // null means saving failed.
        if (path) {
            ENGINE_LOGI(kTag, "share: \"%s\", picture saved to %s", text ? text : "", path);
            std::string where = std::string("Share\nThe picture is saved in ") + path;
            zu_bridge_msg(where.c_str());
        } else {
            ENGINE_LOGI(kTag, "share: \"%s\" (no picture)", text ? text : "");
            zu_bridge_msg("Share\nThe picture could not be saved.");
        }
    }
};
}  // namespace

ZuPlatformHost* zu_platform_desktop_host() {
    // Lives until the program ends; callers must not delete it.
    static DesktopHost host;
    return &host;
}

bool zu_desktop_url_allowed(const std::string& url) {
    std::string lower;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;  // spaces and control characters
        lower.push_back(static_cast<char>(std::tolower(u)));
    }
    size_t start;
    if (lower.compare(0, 7, "http://") == 0) {
        start = 7;
    } else if (lower.compare(0, 8, "https://") == 0) {
        start = 8;
    } else {
        return false;
    }
    size_t hostEnd = lower.find_first_of("/?#", start);
    std::string host = lower.substr(start, hostEnd == std::string::npos ? std::string::npos : hostEnd - start);
    return !host.empty() && host[0] != '@' && host[0] != ':';
}

bool zu_desktop_open_url(const std::string& url) {
    if (!zu_desktop_url_allowed(url)) {
        ENGINE_LOGW(kTag, "refusing to open \"%s\": only http and https addresses are opened", url.c_str());
        return false;
    }
    bool ok = engine::UrlOpener::current()->open(url);
    if (!ok) ENGINE_LOGW(kTag, "could not open %s", url.c_str());
    return ok;
}

#include "bridge/ZuBridgeSettings.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "ZuContext.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#ifndef BERRYWICK_ANDROID_PACKAGE
// A build can define its own package id; it then feeds both app_id and store_page in the defaults.
#define BERRYWICK_ANDROID_PACKAGE "com.berrywick.game"
#endif

namespace {
const char* const kTag = "settings";

// Also strips the "\r" that Windows line ends leave behind. Blank text must return early, since
// substr from npos would throw.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The two arrays run in parallel: names[i] is the key of the member text[i], so a new text setting
// goes at the same position in both. Text values are stored unchecked, even when empty.
bool setOne(ZuBridgeSettings& s, const std::string& key, const std::string& value, std::string& problem) {
    std::string ZuBridgeSettings::*text[] = {&ZuBridgeSettings::app_id,      &ZuBridgeSettings::share_name,
                                             &ZuBridgeSettings::store_page,  &ZuBridgeSettings::more_apps_url,
                                             &ZuBridgeSettings::privacy_url, &ZuBridgeSettings::report_url,
                                             &ZuBridgeSettings::admob_id,    &ZuBridgeSettings::admob_sign,
                                             &ZuBridgeSettings::app_version};
    const char* names[] = {"app_id",      "share_name", "store_page", "more_apps_url", "privacy_url",
                           "report_url",  "admob_id",   "admob_sign", "app_version"};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        if (key == names[i]) {
            s.*text[i] = value;
            return true;
        }
    }
    if (key == "store_number") {
        errno = 0;
        char* end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        // Each test catches its own case: strtol reads empty text as 0 without complaint, "12a"
        // leaves end at the "a", and a huge number only shows through ERANGE.
        if (value.empty() || *end || errno == ERANGE || n < 0 || n > 9999) {
            problem = "store_number: expected 0-9999, got \"" + value + "\"";
            return false;
        }
        s.store_number = static_cast<int>(n);
        return true;
    }
    problem = "unknown setting \"" + key + "\"";
    return false;
}

}  // namespace

// The identity settings of the framework's run and the program's overrides of them.
struct ZuBridgeSettingsState {
    std::unique_ptr<ZuBridgeSettings> current;
    std::vector<std::pair<std::string, std::string>> overrides;
};

namespace {
using Overrides = std::vector<std::pair<std::string, std::string>>;
Overrides& overrides() { return zu_context().identity.get().overrides; }

std::unique_ptr<ZuBridgeSettings>& current() { return zu_context().identity.get().current; }
}  // namespace

ZuBridgeSettings ZuBridgeSettings::defaults() {
    ZuBridgeSettings s;
    s.app_id = BERRYWICK_ANDROID_PACKAGE;
    s.share_name = "Berrywick";
    // Composed here once, so an app_id replaced later by the INI file does not change the store
    // page.
    s.store_page = std::string("https://play.google.com/store/apps/details?id=") + BERRYWICK_ANDROID_PACKAGE;
    s.more_apps_url = "https://play.google.com/store/apps/developer?id=Berrywick";
    s.privacy_url = "https://berrywick.example/privacy.html";
    s.report_url = "";
    // The ad network's public test identifiers: they show test ads and never pay.
    s.admob_id = "ca-app-pub-3940256099942544/1033173712";
    s.admob_sign = "ca-app-pub-3940256099942544~3347511713";
    s.store_number = 1001;
    s.app_version = "1.0";
    return s;
}

void zu_bridge_settings_apply(ZuBridgeSettings& settings, const std::string& iniText,
                              const std::vector<std::pair<std::string, std::string>>& overrides,
                              std::vector<std::string>& problems) {
    std::string section;
    size_t pos = 0;
    int lineNo = 0;
    // The "<=" lets a last line without a newline through; pos then becomes size + 1, which ends
    // the loop.
    while (pos <= iniText.size()) {
        size_t nl = iniText.find('\n', pos);
        std::string raw = iniText.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? iniText.size() + 1 : nl + 1;
        ++lineNo;
        // Some editors put a UTF-8 byte order mark in front. Left in place, it would hide a "[" or
        // "#" that starts the first line.
        if (lineNo == 1 && raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.size() > 2 && line.back() == ']') {
                section = line.substr(1, line.size() - 2);
            } else {
                // The section stays as it was, so the lines that follow still count for the
                // previous one.
                problems.push_back("line " + std::to_string(lineNo) + ": malformed section header");
            }
            continue;
        }
        // Only the first "=" splits, so a value may hold more: "report_url=a?b=c" gives the value
        // "a?b=c".
        size_t eq = line.find('=');
        std::string key = eq == std::string::npos ? "" : trim(line.substr(0, eq));
        if (key.empty()) {
            problems.push_back("line " + std::to_string(lineNo) + ": expected key=value");
            continue;
        }
        // Tested after the syntax checks, so a malformed line is reported in any section, but an
        // unknown key only in [identity].
        if (section != "identity") continue;
        std::string problem;
        if (!setOne(settings, key, trim(line.substr(eq + 1)), problem))
            problems.push_back("line " + std::to_string(lineNo) + ": " + problem);
    }
    // Override values are taken as they come, without the trimming that INI values get.
    for (const auto& kv : overrides) {
        std::string problem;
        if (!setOne(settings, kv.first, kv.second, problem)) problems.push_back("--set " + problem);
    }
}

const ZuBridgeSettings& zu_bridge_settings() {
    auto& s = current();
    if (!s) {
        s = std::make_unique<ZuBridgeSettings>(ZuBridgeSettings::defaults());
        std::string text;
        auto* files = engine::FileUtils::getInstance();
        if (files->isFileExist(kZuBridgeSettingsFile)) text = files->getStringFromFile(kZuBridgeSettingsFile);
        std::vector<std::string> problems;
        zu_bridge_settings_apply(*s, text, overrides(), problems);
        for (const auto& p : problems) ENGINE_LOGW(kTag, "%s: %s", kZuBridgeSettingsFile, p.c_str());
        ENGINE_LOGI(kTag, "app %s, report %s", s->app_id.c_str(),
                    s->report_url.empty() ? "off (no report_url)" : s->report_url.c_str());
    }
    return *s;
}

void zu_bridge_settings_set(const ZuBridgeSettings& settings) {
    // The copy is made before the old object is freed, so passing the reference from
    // zu_bridge_settings() works.
    current() = std::make_unique<ZuBridgeSettings>(settings);
}

void zu_bridge_settings_reset() { current().reset(); }

void zu_bridge_settings_set_overrides(std::vector<std::pair<std::string, std::string>> settings) {
    overrides() = std::move(settings);
    current().reset();
}

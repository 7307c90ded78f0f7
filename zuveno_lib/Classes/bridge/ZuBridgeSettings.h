#pragma once
// The game's identity settings: its package id, share name and store page, the publisher and
// privacy pages, the report server, the ad identifiers and the store number. Read once from the
// resource file settings/berrywick.ini (section [identity]) and then from the overrides the
// program hands over (its --set KEY=VALUE), each value replacing the default; a missing file
// keeps the defaults.
// The report address defaults to empty, which sends no report.
#include <string>
#include <utility>
#include <vector>

struct ZuBridgeSettings {
    std::string app_id;          // the package id of this build ("com.berrywick.game")
    std::string share_name;      // "Berrywick"
    std::string store_page;      // the game's store page, shared with the screenshot
    std::string more_apps_url;   // the publisher's page in the store
    std::string privacy_url;     // the privacy policy
    std::string report_url;      // the usage-report server; empty: no report is sent
    std::string admob_id;        // the interstitial ad unit
    std::string admob_sign;      // the ad account
    int store_number = 0;        // four digits, the prefix of the store product ids
    std::string app_version;     // shown as the app's version on the desktop

    static ZuBridgeSettings defaults();
};

constexpr const char* kZuBridgeSettingsFile = "settings/berrywick.ini";

// Applies "key=value" lines of the [identity] section of an INI text and then the overrides.
// Unknown keys, malformed lines and bad numbers are listed in `problems` and change nothing.
void zu_bridge_settings_apply(ZuBridgeSettings& settings, const std::string& iniText,
                              const std::vector<std::pair<std::string, std::string>>& overrides,
                              std::vector<std::string>& problems);

// The overrides applied after the file, in order (the program's --set KEY=VALUE); the settings
// are read again on next use.
void zu_bridge_settings_set_overrides(std::vector<std::pair<std::string, std::string>> settings);
// The settings of this run: loaded on first use from the resource file and the overrides.
const ZuBridgeSettings& zu_bridge_settings();
// Tests: use these settings from now on (until reset); reset reloads on next use.
void zu_bridge_settings_set(const ZuBridgeSettings& settings);
void zu_bridge_settings_reset();

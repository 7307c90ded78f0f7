#pragma once
// The platform bridge: device and app facts, ads, the rate prompt, store and privacy pages and
// sharing, on whichever host the game runs (see ZuPlatformHost.h), and the share and identity
// settings the game's identity callback hands over. Main thread only.
// Misuse is reported with the framework's message box and refused or answered with empty text.
#include <string>

#include "bridge/ZuPlatformHost.h"

// --- facts (wide text: one code point per element) -----------------------------------------
std::wstring zu_platform_get_app_id();
std::wstring zu_platform_get_device_id();
std::wstring zu_platform_get_app_version();
std::wstring zu_platform_get_app_title();
std::wstring zu_platform_get_os_type();
std::wstring zu_platform_get_os_version();
std::wstring zu_platform_get_device_model();
std::wstring zu_platform_get_device_manufacturer();
std::wstring zu_platform_get_exe_file();
std::wstring zu_platform_get_lang();
std::wstring zu_platform_get_country();
std::wstring zu_platform_get_timezone_minute();
std::wstring zu_platform_get_localedate();
std::wstring zu_platform_get_localetime();
std::wstring zu_platform_get_localeweekday();
// The app id as UTF-8.
std::string zu_platform_app_id_utf8();

// --- ads and prompts -------------------------------------------------------------------------
// Each show returns true when an ad is now on screen; the director is then paused until the
// host resumes it.
bool zu_osShowAnyAd();
bool zu_cb_show_admob();
bool zu_cb_show_chartboost();
bool zu_osIsShowingAdmob();
bool zu_osIsShowingChartboost();
// House-ad prompt (title, text, url, yes text, no text), shown only when zu_isCanShowPromote allows.
void zu_platform_confirm_ad(const char* title, const char* text, const char* url, const char* yes, const char* no);
void zu_platform_rate(const char* title, const char* text);

// --- pages -----------------------------------------------------------------------------------
// The publisher's store page and the privacy-policy page of this build variant. An app id of no
// known variant shows "Invalid App ID" and opens nothing.
void zu_show_moreapps();
void zu_show_privacypolicy();
// The page for the app id (lower-cased), or "" for an unknown variant.
std::string zu_platform_page_for(const std::string& appId, bool privacy);

// --- sharing ---------------------------------------------------------------------------------
// A writable path for a file name; empty when the host has none.
std::string zu_platform_getSDCardPath(const char* name);
// Shares the share message and the picture (8-bit RGBA, top row first, saved as a PNG without
// alpha to the host's path for "share.png"); with no picture or no path, the text alone.
void zu_platform_share_ccimage(const char* text, int width, int height, const unsigned char* rgba);
void zu_share_image_utf8(const char* text, int width, int height, const unsigned char* rgba);
void zu_share_image_gbk(const char* text, int width, int height, const unsigned char* rgba);
// The same with a capture of the screen as the renderer last drew it; a renderer that keeps no
// pixels (the headless one) shares the text alone.
void zu_share_screen_utf8(const char* text);
void zu_share_screen_gbk(const char* text);

// --- log -------------------------------------------------------------------------------------
// Error-level line with the tag "ZUZU" (the Android log on a phone, the engine log here).
void zu_platform_log(const wchar_t* text);

// --- share and identity settings -------------------------------------------------------------
// Stores the game's display name and store page; a URL on the other platform's app store shows
// "ERROR" / "can't use app store on play store." and is stored anyway.
void zu_set_share_url_android(const char* name, const char* url);
const char* zu_get_share_url();
const char* zu_get_share_game_name();
// "Check out <name> on Google Play! <url>"; with either part empty shows a message and returns
// the last composed message.
const char* zu_get_share_msg();

void zu_setApkUsingExtention(int version);
bool zu_isApkUsingExtention();
int zu_getApkExtentionVersion();

// Stores the two ad identifiers after decoding them from shifted Base64 (first version).
void zu_set_android_admob(const char* a, const char* b);
const std::string& zu_get_android_admob_id();
const std::string& zu_get_android_admob_sign();

// Hands the identity settings (share name and page, ad identifiers) over as the identity
// callback does; the game's zu_callback calls it.
void zu_bridge_apply_identity();

// Every message box the bridge and the ads show also goes to this observer (tests).
void zu_bridge_set_message_observer(void (*observer)(const char* text));
void zu_bridge_msg(const char* text);

// Forgets the share, expansion and ad settings (tests).
void zu_platform_reset_settings();

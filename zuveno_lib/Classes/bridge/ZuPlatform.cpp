// The host-independent half of the platform bridge: the wrappers over the current host, store
// pages, sharing, the log line and the share, expansion and ad-identifier settings.
#include "bridge/ZuPlatform.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ZuContext.h"
#include "bridge/ZuAds.h"
#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuBridgeSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

// A private copy of the PNG writer (static functions), so that it never clashes with the engine's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {
// When set, this host wins over both the Java and the desktop host; null means the normal choice.
ZuPlatformHost* g_testHost = nullptr;
void (*g_messageObserver)(const char*) = nullptr;

}  // namespace

// The share, expansion and ad-identifier settings of the framework's run.
struct ZuShareState {
    std::string name, url, message;
    int apkExtension = 0;
    std::string admobId, admobSign;
};

namespace {
using ShareSettings = ZuShareState;
ShareSettings& share() { return zu_context().share.get(); }

// The host is asked on each call and nothing is cached here, so a host that appears or is swapped
// later answers the next question.
std::wstring fact(ZuDeviceFact which) { return zu_platform_host()->fact(which); }

// An ad on screen stops the game until the host says it is gone (resumeGame).
bool showAndPause(ZuAdKind kind) {
    // A false answer leaves the director running. Pausing without an ad would freeze the game,
    // because no closing ad would then lead to a resume.
    bool shown = zu_platform_host()->showAd(kind);
    if (shown) engine::Director::getInstance()->pause();
    return shown;
}
}  // namespace

ZuPlatformHost* zu_platform_host() {
    // The order matters: an installed host first, then the Java host once its bridge object
    // exists, and the desktop host as the last resort. Before the Java side has handed over its
    // bridge, calls therefore land on the desktop host.
    if (g_testHost) return g_testHost;
#if defined(BERRYWICK_HAVE_JNI)
    if (ZuPlatformHost* java = zu_platform_java_host()) return java;
#endif
    return zu_platform_desktop_host();
}

// Only the pointer is kept, so the caller still owns the host and must keep it alive until another
// one, or null, is set.
void zu_platform_set_host(ZuPlatformHost* host) { g_testHost = host; }

std::wstring zu_platform_get_app_id() { return fact(ZuDeviceFact::AppId); }
std::wstring zu_platform_get_device_id() { return fact(ZuDeviceFact::DeviceId); }
std::wstring zu_platform_get_app_version() { return fact(ZuDeviceFact::AppVersion); }
std::wstring zu_platform_get_app_title() { return fact(ZuDeviceFact::AppTitle); }
std::wstring zu_platform_get_os_type() { return fact(ZuDeviceFact::OsType); }
std::wstring zu_platform_get_os_version() { return fact(ZuDeviceFact::OsVersion); }
std::wstring zu_platform_get_device_model() { return fact(ZuDeviceFact::DeviceModel); }
std::wstring zu_platform_get_device_manufacturer() { return fact(ZuDeviceFact::Manufacturer); }
std::wstring zu_platform_get_exe_file() { return fact(ZuDeviceFact::ExeFile); }
std::wstring zu_platform_get_lang() { return fact(ZuDeviceFact::Language); }
std::wstring zu_platform_get_country() { return fact(ZuDeviceFact::Country); }
std::wstring zu_platform_get_timezone_minute() { return fact(ZuDeviceFact::TimezoneMinute); }
std::wstring zu_platform_get_localedate() { return fact(ZuDeviceFact::LocaleDate); }
std::wstring zu_platform_get_localetime() { return fact(ZuDeviceFact::LocaleTime); }
std::wstring zu_platform_get_localeweekday() { return fact(ZuDeviceFact::LocaleWeekday); }
std::string zu_platform_app_id_utf8() { return zu_wchar_to_utf8(zu_platform_get_app_id()); }

bool zu_osShowAnyAd() { return showAndPause(ZuAdKind::Any); }
bool zu_cb_show_admob() { return showAndPause(ZuAdKind::Admob); }
bool zu_cb_show_chartboost() { return showAndPause(ZuAdKind::Chartboost); }
bool zu_osIsShowingAdmob() { return zu_platform_host()->isShowingAd(ZuAdKind::Admob); }
bool zu_osIsShowingChartboost() { return zu_platform_host()->isShowingAd(ZuAdKind::Chartboost); }

void zu_platform_confirm_ad(const char* title, const char* text, const char* url, const char* yes, const char* no) {
    // A null url is checked as an empty one. The host gets empty text for each null argument, so
    // it need not handle null.
    if (!zu_isCanShowPromote(url ? url : "")) return;
    zu_platform_host()->confirmAd(title ? title : "", text ? text : "", url ? url : "", yes ? yes : "",
                                  no ? no : "");
}

void zu_platform_rate(const char* title, const char* text) {
    zu_platform_host()->rate(title ? title : "", text ? text : "");
}

// Compares in lower case and accepts the base id itself or the base id followed by a dot. With the
// base "com.berrywick.game" (18 characters), "com.berrywick.game.debug" has a dot at index 18 and
// matches, while "com.berrywick.games" has an s there and gets "".
std::string zu_platform_page_for(const std::string& appId, bool privacy) {
    const ZuBridgeSettings& s = zu_bridge_settings();
    std::string id = appId, base = s.app_id;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
    // Build variants share the pages of their base package ("com.berrywick.game.debug").
    bool known = !base.empty() && (id == base || (id.size() > base.size() && id.compare(0, base.size(), base) == 0 &&
                                                  id[base.size()] == '.'));
    // An empty base id matches nothing; without that test an empty app id would count as equal to
    // it.
    if (!known) return "";
    return privacy ? s.privacy_url : s.more_apps_url;
}

namespace {
// Both pages leave through the host's gotoMoreApps; only the URL differs. An empty URL in the
// settings ends in the same message as an unknown app id, since both arrive here as "".
void showPage(bool privacy) {
    std::string url = zu_platform_page_for(zu_platform_app_id_utf8(), privacy);
    if (url.empty()) {
        zu_bridge_msg("Invalid App ID");
        return;
    }
    zu_platform_host()->gotoMoreApps(url.c_str());
}
}  // namespace

void zu_show_moreapps() { showPage(false); }
void zu_show_privacypolicy() { showPage(true); }

std::string zu_platform_getSDCardPath(const char* name) {
    std::string path;
    // The path counts only when the host reports success, so whatever it left in path after a
    // failure is dropped.
    if (!zu_platform_host()->sdCardPath(name ? name : "", path)) return "";
    return path;
}

namespace {
// The sink for the PNG writer: context is the vector given to stbi_write_png_to_func. Appending
// keeps the result right however many pieces the data comes in.
void writeRgb(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// Sharing goes ahead even if the picture fails: each failed step leaves saved false, and the host
// then gets a null path and the text alone. The caller must supply width * height * 4 bytes, which
// cannot be checked here.
void zu_platform_share_ccimage(const char* text, int width, int height, const unsigned char* rgba) {
    call_zu_callback();
    std::string path = zu_platform_getSDCardPath("share.png");
    bool saved = false;
    // The side limit keeps the writer's int arithmetic in range: 16384 * 16384 * 3 is 805306368,
    // which still fits in 32 bits.
    if (!path.empty() && rgba && width > 0 && height > 0 && width <= 16384 && height <= 16384) {
        // The share sheet's receivers expect an opaque picture: drop the alpha channel.
        std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        // Source pixels are 4 bytes apart and target pixels 3, so pixel 2 is read from bytes 8 to
        // 10 and written to bytes 6 to 8.
        for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
            rgb[i * 3] = rgba[i * 4];
            rgb[i * 3 + 1] = rgba[i * 4 + 1];
            rgb[i * 3 + 2] = rgba[i * 4 + 2];
        }
        std::vector<unsigned char> png;
        // The rows are packed, so the stride is width * 3. Encoding goes to memory first, and the
        // file is opened only once there is a complete PNG to write.
        if (stbi_write_png_to_func(writeRgb, &png, width, height, 3, rgb.data(), width * 3)) {
            FILE* f = std::fopen(path.c_str(), "wb");
            if (f) {
                saved = std::fwrite(png.data(), 1, png.size(), f) == png.size();
                // Closing flushes the buffered bytes and can fail even after a full fwrite, so its
                // result counts too. fclose stands first in the condition so that the file is
                // closed after a short write as well.
                saved = (std::fclose(f) == 0) && saved;
            }
        }
        if (!saved) ENGINE_LOGE("share", "cannot write the picture to %s", path.c_str());
    }
    zu_platform_host()->doShare(text ? text : "", text ? text : "", saved ? path.c_str() : nullptr);
}

void zu_share_image_utf8(const char* text, int width, int height, const unsigned char* rgba) {
    // The text argument is not used; the message composed from the stored name and URL is sent.
    zu_platform_share_ccimage(zu_get_share_msg(), width, height, rgba);
}

void zu_share_image_gbk(const char* text, int width, int height, const unsigned char* rgba) {
    std::string utf8 = zu_gbk_to_utf8(text ? text : "");  // accepted, but the share message is what is sent
    (void)utf8;
    zu_platform_share_ccimage(zu_get_share_msg(), width, height, rgba);
}

namespace {
void shareScreen() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // The size test protects the pixel loop of zu_platform_share_ccimage, which trusts width and
    // height. A 2 by 3 capture needs 24 bytes; the cast to size_t comes first so that the product
    // is not computed in int.
    if (!renderer || !renderer->readPixels(rgba, w, h) || rgba.size() < static_cast<size_t>(w) * h * 4) {
        ENGINE_LOGW("share", "no picture of the screen to share");
        // Zero sizes and a null picture skip the PNG step, so the host is asked to share text
        // only.
        zu_platform_share_ccimage(zu_get_share_msg(), 0, 0, nullptr);
        return;
    }
    zu_platform_share_ccimage(zu_get_share_msg(), w, h, rgba.data());
}
}  // namespace

void zu_share_screen_utf8(const char*) { shareScreen(); }
void zu_share_screen_gbk(const char*) { shareScreen(); }

void zu_platform_log(const wchar_t* text) {
    std::string utf8 = zu_wchar_to_utf8(text ? text : L"");
    ENGINE_LOGE("ZUZU", "%s", utf8.c_str());
}

void zu_set_share_url_android(const char* name, const char* url) {
    std::string u = url ? url : "";
    if (u.find("itunes.apple.com") != std::string::npos || u.find("apps.apple.com") != std::string::npos)
        zu_bridge_msg("ERROR\ncan't use app store on play store.");
    share().name = name ? name : "";
    share().url = u;
}

// This pointer and the next one stay valid only until the settings are changed or reset; copy the
// text to keep it longer.
const char* zu_get_share_url() { return share().url.c_str(); }
const char* zu_get_share_game_name() { return share().name.c_str(); }

const char* zu_get_share_msg() {
    ShareSettings& s = share();
    // Nothing is composed from half a setting. The caller gets the previous message, which is
    // empty if none was ever composed, but never null.
    if (s.name.empty() || s.url.empty()) {
        zu_bridge_msg("please call zu_set_share_url_android() or zu_set_share_url_iphone() first.");
        return s.message.c_str();
    }
    s.message = "Check out " + s.name + " on Google Play! " + s.url;
    return s.message.c_str();
}

void zu_setApkUsingExtention(int version) { share().apkExtension = version; }
bool zu_isApkUsingExtention() { return share().apkExtension != 0; }
int zu_getApkExtentionVersion() { return share().apkExtension; }

// Both arguments must be encoded text, since they are decoded here; null is treated as empty.
void zu_set_android_admob(const char* a, const char* b) {
    share().admobId = zuBase64Decode(a ? a : "");
    share().admobSign = zuBase64Decode(b ? b : "");
}
const std::string& zu_get_android_admob_id() { return share().admobId; }
const std::string& zu_get_android_admob_sign() { return share().admobSign; }

void zu_bridge_apply_identity() {
    const ZuBridgeSettings& s = zu_bridge_settings();
    zu_set_share_url_android(s.share_name.c_str(), s.store_page.c_str());
    // The setter decodes what it gets, so the plain identifiers are encoded first and come out of
    // it unchanged.
    std::string a = zuBase64Encode(s.admob_id.data(), static_cast<unsigned>(s.admob_id.size()));
    std::string b = zuBase64Encode(s.admob_sign.data(), static_cast<unsigned>(s.admob_sign.size()));
    zu_set_android_admob(a.c_str(), b.c_str());
}

void zu_bridge_set_message_observer(void (*observer)(const char*)) { g_messageObserver = observer; }

void zu_bridge_msg(const char* text) {
    // The observer sees the text as passed in, before it is split and before null becomes empty.
    if (g_messageObserver) g_messageObserver(text);
    // "title\ntext" shows a title of its own; otherwise the text is title and text alike.
    std::string t = text ? text : "";
    // Only the first line break splits: "ERROR\ncan't use" breaks at index 5 into "ERROR" and
    // "can't use", and later breaks stay in the body.
    size_t nl = t.find('\n');
    if (nl == std::string::npos) {
        zu_msg_utf8(t.c_str());
    } else {
        std::string title = t.substr(0, nl), body = t.substr(nl + 1);
        // The body goes through "%s" so that a percent sign in it is shown rather than read as a
        // format.
        zu_msg_utf8(title.c_str(), "%s", body.c_str());
    }
}

void zu_platform_reset_settings() { zu_context().share.reset(); }

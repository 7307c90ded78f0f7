#include "bridge/ZuPlatform.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BridgeTestSupport.h"
#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuBridgeSettings.h"
#include "bridge/ZuPlatformDesktop.h"
#include "engine/base/Color.h"
#include "engine/platform/UrlOpener.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"

// The game's identity callback, as the game hands it over; counted so that the tests can see
// it runs once per process.
int g_identityCallbackRuns = 0;
// Defined outside the unnamed namespace, so it has external linkage and code in other translation
// units can call it by this name.
void zu_callback() {
    ++g_identityCallbackRuns;
    zu_bridge_apply_identity();
}

namespace {
using bridgetest::BridgeFixture;
using bridgetest::messages;

std::string utf8(const std::wstring& w) { return zu_wchar_to_utf8(w); }

class PlatformTest : public BridgeFixture {};

TEST_F(PlatformTest, ShareMessageNeedsNameAndPage) {
    EXPECT_STREQ(zu_get_share_msg(),
                 "Check out Berrywick on Google Play! https://play.google.com/store/apps/details?id=com.berrywick.game");
    // An empty page makes the whole call fail: the message is reported and the earlier name and
    // page stay in force, so the share text is unchanged.
    zu_set_share_url_android("Berrywick", "");
    EXPECT_STREQ(zu_get_share_msg(),
                 "Check out Berrywick on Google Play! https://play.google.com/store/apps/details?id=com.berrywick.game");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "please call zu_set_share_url_android() or zu_set_share_url_iphone() first.");
}

TEST_F(PlatformTest, OtherPlatformsStorePageIsReportedAndKept) {
    // Unlike an empty page, a page of the wrong store is stored even though an error is reported.
    zu_set_share_url_android("Berrywick", "https://itunes.apple.com/app/id1");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "ERROR\ncan't use app store on play store.");
    EXPECT_STREQ(zu_get_share_url(), "https://itunes.apple.com/app/id1");
}

TEST_F(PlatformTest, AdIdentifiersAreDecodedAndExpansionIsASetting) {
    // The 6 is the byte count of each text without its terminating zero. The setter takes the
    // encoded form and the getters return the plain one.
    std::string a = zuBase64Encode("unit-1", 6), b = zuBase64Encode("acct-2", 6);
    zu_set_android_admob(a.c_str(), b.c_str());
    EXPECT_EQ(zu_get_android_admob_id(), "unit-1");
    EXPECT_EQ(zu_get_android_admob_sign(), "acct-2");
    EXPECT_FALSE(zu_isApkUsingExtention());
    // One call drives both getters: the version 7 is kept and also switches the flag on.
    zu_setApkUsingExtention(7);
    EXPECT_TRUE(zu_isApkUsingExtention());
    EXPECT_EQ(zu_getApkExtentionVersion(), 7);
}

TEST_F(PlatformTest, StorePagesFollowTheBuildVariant) {
    zu_show_moreapps();
    zu_show_privacypolicy();
    ASSERT_EQ(host_.pages.size(), 2u);
    EXPECT_EQ(host_.pages[0], ZuBridgeSettings::defaults().more_apps_url);
    EXPECT_EQ(host_.pages[1], ZuBridgeSettings::defaults().privacy_url);

    // The id is compared without regard to case, and a further part after a dot is accepted. The
    // ids below show the limit: "gamex" continues the last part without a dot and is refused.
    host_.appId = L"COM.Berrywick.Game.debug";  // a variant, in any case
    zu_show_privacypolicy();
    EXPECT_EQ(host_.pages.size(), 3u);

    for (const wchar_t* id : {L"com.berrywick.gamex", L"com.other.game", L""}) {
        host_.appId = id;
        // Cleared on each pass, so that the single message expected below belongs to this id. The
        // page count stays at 3 throughout because a refused id opens nothing.
        messages().clear();
        zu_show_moreapps();
        EXPECT_EQ(host_.pages.size(), 3u);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], "Invalid App ID");
    }
}

TEST_F(PlatformTest, AShownAdPausesTheDirector) {
    // The refused ad comes first, since a director already paused by a shown ad would hide a wrong
    // pause here.
    host_.adAvailable = false;
    EXPECT_FALSE(zu_cb_show_admob());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    host_.adAvailable = true;
    EXPECT_TRUE(zu_cb_show_chartboost());
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
}

TEST_F(PlatformTest, SharingWithoutAPathStillShares) {
    unsigned char pixel[4] = {1, 2, 3, 4};
    zu_share_image_gbk("ignored", 1, 1, pixel);
    ASSERT_EQ(host_.shares.size(), 1u);
    // The recorder joins text and picture path with "|", and "null" stands for a missing path. The
    // share goes ahead with the text alone.
    EXPECT_EQ(host_.shares[0], std::string(zu_get_share_msg()) + "|null");
}

TEST_F(PlatformTest, SharingTheScreenWithoutPixelsSharesTheText) {
    zu_share_screen_gbk("");
    ASSERT_EQ(host_.shares.size(), 1u);
    EXPECT_EQ(host_.shares[0], std::string(zu_get_share_msg()) + "|null");
}

// --- the desktop host ---------------------------------------------------------------------

class DesktopTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        zu_platform_set_host(nullptr);  // the real choice: no bridge object, so the desktop
        auto recording = std::make_unique<engine::RecordingUrlOpener>();
        opener_ = recording.get();
        engine::UrlOpener::setCurrent(std::move(recording));
    }
    std::vector<std::string>& opened() { return opener_->opened; }
    engine::RecordingUrlOpener* opener_ = nullptr;
};

TEST_F(DesktopTest, IsTheHostWithoutABridgeObject) { EXPECT_STREQ(zu_platform_host()->name(), "desktop"); }

TEST_F(DesktopTest, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://berrywick.example/privacy.html", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"market://details?id=x", false},
        {"mailto:a@b.c", false},
        {"https://example.org/ a", false},
        {"https://example.org/\n--option", false},
        {"https://example.org/;$(reboot)", true},  // harmless: never reaches a shell
        {"", false},
        {"example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened().clear();
        EXPECT_EQ(zu_desktop_url_allowed(c.url), c.allowed);
        EXPECT_EQ(zu_desktop_open_url(c.url), c.allowed);
        EXPECT_EQ(opened().size(), c.allowed ? 1u : 0u);
    }
}

TEST_F(DesktopTest, PrivacyPageOpensInTheBrowser) {
    zu_show_privacypolicy();
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], ZuBridgeSettings::defaults().privacy_url);

    ZuBridgeSettings s = ZuBridgeSettings::defaults();
    s.more_apps_url = "file:///home";  // a bad setting opens nothing
    zu_bridge_settings_set(s);
    zu_show_moreapps();
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(DesktopTest, NoAdsAndNoRatePrompt) {
    EXPECT_FALSE(zu_osShowAnyAd());
    EXPECT_FALSE(zu_osIsShowingAdmob());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    zu_platform_rate("Berrywick", "x");
    zu_platform_confirm_ad("t", "x", "https://other.example/", "y", "n");
    EXPECT_TRUE(opened().empty());
}

TEST_F(DesktopTest, FactsAreThisMachines) {
    // The expected values are read from the running system, so the test does not depend on a
    // particular machine.
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(utf8(zu_platform_get_os_type()), u.sysname);
    EXPECT_EQ(utf8(zu_platform_get_os_version()), u.release);
    EXPECT_EQ(utf8(zu_platform_get_device_model()), u.machine);
    EXPECT_EQ(utf8(zu_platform_get_app_id()), "com.berrywick.game");
    EXPECT_EQ(utf8(zu_platform_get_app_title()), "Berrywick");
    // On Linux this path is a symbolic link to the running program; canonical() resolves it to the
    // real file name.
    EXPECT_EQ(utf8(zu_platform_get_exe_file()), std::filesystem::canonical("/proc/self/exe").string());

    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_gmtoff counts seconds east of UTC, so two hours ahead is 7200 / 60 = "120", and zones
    // west of UTC give a negative number.
    EXPECT_EQ(utf8(zu_platform_get_timezone_minute()), std::to_string(tm.tm_gmtoff / 60));
    std::string date = utf8(zu_platform_get_localedate());
    EXPECT_EQ(date.size(), 10u);
    // tm_year counts from 1900, so 124 stands for 2024. The ten characters of the date begin with
    // the four-digit year.
    EXPECT_EQ(date.substr(0, 4), std::to_string(tm.tm_year + 1900));

    std::string id = utf8(zu_platform_get_device_id());
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id, utf8(zu_platform_get_device_id()));  // stable
}

TEST_F(DesktopTest, LanguageAndCountryComeFromTheLocale) {
    // The rows cover a locale with and without an encoding suffix, one without a country, and "C",
    // which names no language and falls back to "en" with an empty country.
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* country;
    } cases[] = {{"de_AT.UTF-8", "de", "AT"}, {"C.UTF-8", "en", ""}, {"pt_BR", "pt", "BR"}, {"fr", "fr", ""}};
    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv() may invalidate the pointer that getenv() returned. Afterwards the
    // pointer itself serves just to tell whether the variable existed.
    std::string keep = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lcAll);
        setenv("LC_ALL", c.lcAll, 1);
        EXPECT_EQ(utf8(zu_platform_get_lang()), c.lang);
        EXPECT_EQ(utf8(zu_platform_get_country()), c.country);
    }
    // A variable that was unset is removed again, because an empty LC_ALL is not the same state as
    // a missing one.
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(DesktopTest, SharingSavesTheScreenshotAndSaysWhere) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    std::string dir = (std::filesystem::temp_directory_path() / ("berrywick-share-" + std::to_string(getpid()))).string();
    engine::FileUtils::getInstance()->setWritablePath(dir);
    // Four RGBA pixels with the alpha values 10, 20, 30 and 0, so an alpha channel carried into
    // the file would matter.
    unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 10, 0, 255, 0, 20, 0, 0, 255, 30, 9, 9, 9, 0};
    zu_share_image_utf8("", 2, 2, pixels);
    // The name is appended without a separator, so this relies on getWritablePath() ending in a
    // slash.
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + "share.png";
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the reads below. A PNG starts with 8 signature bytes, then 4 for the chunk length, 4
    // for its type, 4 each for width and height and 1 for bit depth, which puts the colour type at
    // index 25.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(static_cast<int>(png[25]), 2);  // colour type 2: RGB, no alpha
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(path), std::string::npos);
    std::filesystem::remove_all(dir);
    // Drops the instance that holds the temporary path, so later tests start with a fresh one.
    engine::FileUtils::destroyInstance();
}

TEST_F(DesktopTest, SharingTheScreenSavesWhatTheRendererDrew) {
    std::string error;
    auto renderer = engine::createOffscreenRenderer(64, 32, error);
    ASSERT_NE(renderer, nullptr) << error;
    auto* director = engine::Director::getInstance();
    director->getOpenGLView()->setFrameSize(engine::Size(64, 32));
    director->getOpenGLView()->setDesignResolutionSize(64, 32, engine::ResolutionPolicy::NoBorder);
    // The director receives a plain pointer while the local variable keeps ownership, so it has to
    // be cleared before this test returns.
    director->setRenderer(renderer.get());
    director->setClearColor(engine::Color4F(0.0f, 0.5f, 1.0f, 1.0f));
    // One step draws an empty frame, leaving the clear colour as the picture to be shared.
    director->mainLoop(1.0f / 60);

    std::string dir = (std::filesystem::temp_directory_path() / ("berrywick-shot-" + std::to_string(getpid()))).string();
    engine::FileUtils::getInstance()->setWritablePath(dir);
    zu_share_screen_utf8("");
    // Done before the first assertion that could leave the test early, so the director is not left
    // pointing at a destroyed renderer.
    director->setRenderer(nullptr);

    std::string path = engine::FileUtils::getInstance()->getWritablePath() + "share.png";
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Image shot;
    ASSERT_TRUE(engine::decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), shot, error)) << error;
    EXPECT_EQ(shot.width, 64);
    EXPECT_EQ(shot.height, 32);
    EXPECT_NEAR(shot.rgba[2], 255, 2);  // the clear colour's blue
    // The green of 0.5 is 127.5 on the 0 to 255 scale and may round either way, hence the
    // tolerance.
    EXPECT_NEAR(shot.rgba[1], 128, 2);
    EXPECT_EQ(shot.rgba[3], 255);
    std::filesystem::remove_all(dir);
    engine::FileUtils::destroyInstance();
}

// --- identity settings --------------------------------------------------------------------

TEST(ZuBridgeSettingsTest, FileThenCommandLineOverrideTheDefaults) {
    ZuBridgeSettings s = ZuBridgeSettings::defaults();
    EXPECT_EQ(s.report_url, "");
    std::vector<std::string> problems;
    // The text starts with a UTF-8 byte order mark, which must not spoil the first line. Keys
    // under [other] are skipped without a complaint. In [identity], 4321 is taken, 99999 is
    // reported as a problem, and the command line pair then sets 12.
    zu_bridge_settings_apply(s,
                             "\xEF\xBB\xBF# comment\n[other]\nreport_url = http://ignored/\n[identity]\n"
                             "report_url = http://127.0.0.1:8080/report\nstore_number = 4321\nadmob_id=unit\n"
                             "store_number = 99999\nbogus = 1\nno equals sign\n[broken\n",
                             {{"admob_id", "from-cli"}, {"store_number", "12"}}, problems);
    EXPECT_EQ(s.report_url, "http://127.0.0.1:8080/report");
    EXPECT_EQ(s.admob_id, "from-cli");
    EXPECT_EQ(s.store_number, 12);
    // Named by neither source, so the default survives.
    EXPECT_EQ(s.share_name, "Berrywick");
    EXPECT_EQ(problems.size(), 4u);  // the bad number, the unknown key, the line without "=", the header
}

TEST(ZuBridgeSettingsTest, TheProgramsOverridesReachTheRunsSettings) {
    zu_bridge_settings_set_overrides({{"report_url", "http://127.0.0.1:8080/r?a=b"}, {"store_number", "77"}});
    EXPECT_EQ(zu_bridge_settings().report_url, "http://127.0.0.1:8080/r?a=b");
    EXPECT_EQ(zu_bridge_settings().store_number, 77);
    EXPECT_EQ(zu_bridge_settings().app_id, "com.berrywick.game");  // from the shipped file
    zu_bridge_settings_set_overrides({});
    EXPECT_EQ(zu_bridge_settings().store_number, ZuBridgeSettings::defaults().store_number);
}

TEST(ZuBridgeSettingsTest, ShippedFileMatchesTheDefaults) {
    std::ifstream in(std::string(BERRYWICK_SOURCE_DIR) + "/assets/" + kZuBridgeSettingsFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file also reads as empty text. Since the settings start as the defaults, the
    // comparisons below would then pass without checking anything.
    ASSERT_FALSE(text.empty());
    ZuBridgeSettings s = ZuBridgeSettings::defaults();
    std::vector<std::string> problems;
    zu_bridge_settings_apply(s, text, {}, problems);
    EXPECT_TRUE(problems.empty());
    ZuBridgeSettings d = ZuBridgeSettings::defaults();
    EXPECT_EQ(s.report_url, "");
    EXPECT_EQ(s.app_id, d.app_id);
    EXPECT_EQ(s.admob_id, d.admob_id);
    EXPECT_EQ(s.store_number, d.store_number);
    EXPECT_EQ(s.privacy_url, d.privacy_url);
}

}  // namespace

/*
 * Replaces the outside world of the bridge code with recorders and a clock that moves only when
 * told to. SetUp installs the store, clock, message observer and host, the test then drives the
 * bridge and reads what was recorded, and TearDown unhooks them and destroys the shared instances.
 * The clock value and message list are static and outlive a test, so SetUp sets both anew, while
 * the host is a new object with each fixture. A derived fixture that overrides SetUp or TearDown
 * must call these too.
 */
#pragma once
// Shared pieces of the bridge tests: a host that records what the game asks of it, a clock the
// test moves by hand, and a fixture that starts every test from a fresh run (memory store,
// default settings, no report server, no messages).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZuInit.h"
#include "bridge/ZuAds.h"
#include "bridge/ZuBridgeSettings.h"
#include "bridge/ZuPlatform.h"
#include "ZuRand.h"
#include "bridge/ZuPlatformDesktop.h"
#include "engine/core/Director.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/HttpClient.h"
#include "engine/io/MessageBox.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/UrlOpener.h"

namespace bridgetest {

// Answers come from the public fields, which a test may change before acting. Requests are kept as
// text with '|' between the parts, so one string comparison checks a whole request.
class RecordingHost : public ZuPlatformHost {
public:
    const char* name() const override { return "recording"; }
    // Logs the enum's number and builds the answer from it: a fact numbered 3 that is not AppId
    // logs "fact3" and returns L"fact-3".
    std::wstring fact(ZuDeviceFact which) override {
        calls.push_back("fact" + std::to_string(static_cast<int>(which)));
        return which == ZuDeviceFact::AppId ? appId : L"fact-" + std::to_wstring(static_cast<int>(which));
    }
    bool showAd(ZuAdKind) override {
        calls.push_back("showAd");
        // Counts requests, including those answered with false because adAvailable is off.
        ++adsShown;
        return adAvailable;
    }
    bool isShowingAd(ZuAdKind) override { return showing; }
    void confirmAd(const char* title, const char* text, const char* url, const char* yes, const char* no) override {
        houseAds.push_back(std::string(title) + "|" + text + "|" + url + "|" + yes + "|" + no);
    }
    void rate(const char* title, const char* text) override { rates.push_back(std::string(title) + "|" + text); }
    void gotoMoreApps(const char* url) override { pages.push_back(url); }
    // Reports no card and leaves path untouched.
    bool sdCardPath(const char*, std::string& path) override { return false; }
    void doShare(const char*, const char* text, const char* path) override {
        shares.push_back(std::string(text) + "|" + (path ? path : "null"));
    }

    std::wstring appId = L"com.berrywick.game";
    bool adAvailable = true;
    bool showing = false;
    int adsShown = 0;
    // Only fact() and showAd() write to calls, in the order they happen; the other requests go to
    // their own lists.
    std::vector<std::string> calls, houseAds, rates, pages, shares;
};

// The framework's clock, in microseconds, moved by the test.
inline long long& fakeNow() {
    static long long t = 0;
    return t;
}
// Sets the absolute time rather than advancing it: setSeconds(1.5) makes the clock read 1500000.
inline void setSeconds(double s) { fakeNow() = static_cast<long long>(s * 1e6); }

inline std::vector<std::string>& messages() {
    static std::vector<std::string> m;
    return m;
}
// A null text is kept as an empty string, so the number of entries still equals the number of
// messages.
inline void recordMessage(const char* text) { messages().push_back(text ? text : ""); }

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<engine::MemoryKeyValueStore>();
        // The raw pointer is taken before the move empties the unique_ptr; from then on the store
        // is not the fixture's to delete.
        store_ = store.get();
        engine::UserDefault::getInstance()->setStore(std::move(store));
        zu_bridge_settings_set(ZuBridgeSettings::defaults());
        zu_platform_reset_settings();
        zu_set_share_url_android("Berrywick", "https://play.google.com/store/apps/details?id=com.berrywick.game");
        zu_ad_reset_run();
        // The lambda reads fakeNow() at each call, so a later setSeconds() takes effect without
        // installing the source again.
        __zu_set_now_source([] { return static_cast<int64_t>(fakeNow()); });
        engine::MessageBox::setBackend(nullptr);
        setSeconds(1000);
        messages().clear();
        zu_bridge_set_message_observer(recordMessage);
        zu_platform_set_host(&host_);
        engine::Director::getInstance()->resume();
    }
    void TearDown() override {
        // Runs first, while the host, observer and test clock are still in place for anything the
        // shutdown calls.
        zu_shutdown();
        // host_ dies with the fixture, so the platform must let go of its address here.
        zu_platform_set_host(nullptr);
        zu_bridge_set_message_observer(nullptr);
        __zu_set_now_source(nullptr);
        engine::MessageBox::clearShown();
        engine::UrlOpener::setCurrent(nullptr);
        zu_ad_reset_run();
        zu_bridge_settings_reset();
        ZuHttpManager::destroyShared();
        engine::HttpClient::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::Director::destroyInstance();
    }

    RecordingHost host_;
    engine::MemoryKeyValueStore* store_ = nullptr;
};

}  // namespace bridgetest

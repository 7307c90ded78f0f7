// The web build's back ends as they behave under node: the store on its file, and the services
// that need a browser saying so rather than pretending (the engine then goes on without them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/web/WebAudioBackend.h"
#include "engine/io/web/WebStorageKeyValueStore.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WindowBackend.h"
#include "engine/platform/web/BrowserUrlOpener.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

// The inner scope ends the first store before the second opens the same path, so everything
// checked after it can only have come from the file.
TEST(WebStorage, ValuesAreCommittedByEverySetAndSurviveReopening) {
    TempDir dir;
    const std::string path = dir.file("data/userdefault.sqlite3");
    std::string allBytes;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. The result holds the zero byte, control characters and bytes from 0x80 up, which a text
    // file cannot keep without escaping.
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    {
        auto store = WebStorageKeyValueStore::open(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->set("data", "AAAA"));
        EXPECT_TRUE(store->set("lastep", allBytes));
        EXPECT_TRUE(store->set("b", "1"));
        EXPECT_TRUE(store->remove("b"));
        // Removing a key that was never set counts as success, so a caller need not look first.
        EXPECT_TRUE(store->remove("never-there"));
        EXPECT_EQ(store->describe(), "localStorage:" + path);
        // No flush and no close: what a reload finds is what each set left behind.
    }
    auto again = WebStorageKeyValueStore::open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get("data").value_or(""), "AAAA");
    EXPECT_EQ(again->get("lastep").value_or(""), allBytes) << "every byte value comes back as it went in";
    EXPECT_FALSE(again->get("b").has_value());
    // The vector is compared whole, so the removed "b" must be missing and the order must match as
    // well.
    EXPECT_EQ(again->keys(), (std::vector<std::string>{"data", "lastep"}));
    // The suffix is added to the full name and does not replace the extension:
    // data/userdefault.sqlite3 becomes data/userdefault.sqlite3.json.
    EXPECT_TRUE(std::filesystem::exists(path + ".json"));
}

// In a browser, localStorage is one flat table shared by a whole origin. Two stores stay apart
// there only if their prefixes differ, so the test checks the prefixes as well as the values.
TEST(WebStorage, TwoStoresKeepTheirOwnKeys) {
    TempDir dir;
    auto a = WebStorageKeyValueStore::open(dir.file("a/store"));
    auto b = WebStorageKeyValueStore::open(dir.file("b/store"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->prefix(), b->prefix());
    a->set("data", "from a");
    b->set("data", "from b");
    EXPECT_EQ(a->get("data").value_or(""), "from a");
    EXPECT_EQ(b->get("data").value_or(""), "from b");
    // keys() gives the bare key, without the prefix and without the entry of the other store.
    EXPECT_EQ(a->keys(), std::vector<std::string>{"data"});
}

TEST(WebStorage, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.file("store");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // broken text is on disk before open reads it.
    std::ofstream(path + ".json") << "{not json";
    auto store = WebStorageKeyValueStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(store->set("data", "fresh"));
    int asides = 0;
    // Only the start of the name is compared, since what follows "corrupt-" is not fixed here. The
    // new store.json, written by the set above, does not match and is not counted.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("store.json.corrupt-", 0) == 0) ++asides;
    EXPECT_EQ(asides, 1) << "the damaged file is kept for a look, not overwritten";
}

// Folders cannot be created under /proc, not even by root, so this also holds where the tests run
// as root. The caller gets null and has to cope without a store.
TEST(WebStorage, APlaceThatCannotBeWrittenIsNoStore) {
    EXPECT_EQ(openPlatformStore("/proc/berrywick-no-such-place/store"), nullptr);
}

TEST(WebUrlOpener, OnlyHttpAndHttpsAddressesWithAHostMayBeOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/app?id=1", true}, {"http://127.0.0.1:8080/", true}, {"HTTPS://EXAMPLE.ORG", true},
        {"javascript:alert(1)", false},         {"data:text/html,hi", false},     {"file:///etc/passwd", false},
        {"ftp://example.org/", false},          {"https://", false},              {"https:///path", false},
        {"https://exa mple.org", false},        {"https://example.org/\n", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BrowserUrlOpener::isOpenable(c.url), c.ok) << c.url;
    BrowserUrlOpener opener;
    EXPECT_FALSE(opener.open("https://example.org/")) << "node has no browser to hand the address to";
    // Both calls return false, but the first address passes isOpenable and fails for want of a
    // browser, while this one is already refused by the check in the table.
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
}

// First the back end alone: open must fail and give a reason. Then the engine: handed the same
// kind of back end, it ends up with one named "silent", and its music state still follows the
// calls.
TEST(WebAudio, WithoutWebAudioTheEnginePlaysSilence) {
    WebAudioBackend backend;
    std::string error;
    EXPECT_FALSE(backend.open(error));
    EXPECT_FALSE(error.empty());
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(std::make_unique<WebAudioBackend>());
    EXPECT_STREQ(audio->getBackend()->name(), "silent");
    EXPECT_TRUE(audio->playBackgroundMusic("music/beijing.mp3"));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "the game's music logic runs as with sound";
    // The engine is a singleton, so it is ended here to keep the silent back end from reaching
    // later tests.
    AudioEngine::end();
}

TEST(WebWindow, WithoutAPageTheWindowSaysSoAndExitsWithTwo) {
    struct NoApp : Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    // The app would accept its launch, so the 2 can only come from the window back end and not
    // from an app that declined to start.
    LaunchOptions options;
    EXPECT_EQ(createWindowBackend(options)->run(app), 2);
}

}  // namespace

namespace {
// A missing file and an empty one must be told apart: the first means a first run, the second that
// earlier values are gone. Both give a working store with no keys, so lostEarlierValues is the
// only sign of the difference.
TEST(WebStorage, AnEmptiedFileTellsThatItsValuesWereLost) {
    TempDir dir;
    const std::string path = dir.file("store");
    {
        auto fresh = WebStorageKeyValueStore::open(path);
        ASSERT_TRUE(fresh);
        EXPECT_FALSE(fresh->lostEarlierValues()) << "a first run lost nothing";
        fresh->set("data", "x");
    }
    { std::ofstream(path + ".json", std::ios::trunc); }
    auto again = WebStorageKeyValueStore::open(path);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->lostEarlierValues());
    EXPECT_TRUE(again->keys().empty());
    EXPECT_TRUE(again->set("data", "y")) << "and it goes on as a fresh store";
}
}  // namespace

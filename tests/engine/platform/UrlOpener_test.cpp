// The URL opener: the recording double, and SDL's opener for real with a stand-in browser
// (SDL starts xdg-open with the address, and this test puts its own first on the PATH).
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/engine/io/TempDir.h"

using namespace engine;

TEST(UrlOpener, TheCurrentOpenerIsTheDesktopOneUntilATestSetsItsOwn) {
    UrlOpener::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SdlUrlOpener*>(UrlOpener::current()), nullptr);
    auto recording = std::make_unique<RecordingUrlOpener>();
    RecordingUrlOpener* opener = recording.get();
    UrlOpener::setCurrent(std::move(recording));
    EXPECT_TRUE(UrlOpener::current()->open("https://example.org/a"));
    opener->result = false;
    EXPECT_FALSE(UrlOpener::current()->open("https://example.org/b"));
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.org/a", "https://example.org/b"}));
    UrlOpener::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SdlUrlOpener*>(UrlOpener::current()), nullptr);
}

TEST(UrlOpener, SdlHandsTheAddressToTheSystemsOpenerAsOneArgument) {
    engine::testing::TempDir dir;
    const std::string log = dir.file("opened.txt");
    const std::string script = dir.file("xdg-open");
    {
        std::ofstream f(script);
        f << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (dir.path() + ":" + saved).c_str(), 1);
    SdlUrlOpener opener;
    bool ok = opener.open("https://example.org/a b;$(reboot)");
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(ok);
    // SDL does not wait for the opener itself, only until it started.
    std::string got;
    for (int i = 0; i < 500 && got.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        got = text.str();
    }
    EXPECT_EQ(got, "1|https://example.org/a b;$(reboot)\n") << "one argument, never through a shell";
}

// The end of a run: the steps of the layers above first, while every service is up, then the
// services in their stated order; afterwards each starts afresh.
#include "engine/core/Shutdown.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/HttpTransport.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/UrlOpener.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

std::vector<std::string> g_order;

class LoggingTransport : public HttpTransport {
public:
    void start(uint64_t, const HttpRequest&, Finished) override {}
    void cancel(uint64_t) override {}
    void shutdown() override { g_order.push_back("http"); }
};
struct LoggingBoxes : MessageBoxBackend {
    void show(const std::string&, const std::string&) override {}
    ~LoggingBoxes() override { g_order.push_back("message boxes"); }
};
struct LoggingOpener : UrlOpener {
    bool open(const std::string&) override { return true; }
    ~LoggingOpener() override { g_order.push_back("url opener"); }
};

}  // namespace

TEST(Shutdown, StepsRunFirstWithEveryServiceUpThenTheServicesEndInOrder) {
    g_order.clear();
    UserDefault::getInstance()->setStore(std::make_unique<MemoryKeyValueStore>());
    HttpClient::getInstance()->setTransport(std::make_unique<LoggingTransport>());
    MessageBox::setBackend(std::make_unique<LoggingBoxes>());
    UrlOpener::setCurrent(std::make_unique<LoggingOpener>());
    Director* director = Director::getInstance();
    addShutdownStep([director] {
        // What a record's exit hook does: write through the store, with the director still there.
        EXPECT_EQ(Director::getInstance(), director);
        EXPECT_TRUE(UserDefault::getInstance()->setStringForKey("data", "saved"));
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("data"), "saved");
        g_order.push_back("step 1");
        addShutdownStep([] { g_order.push_back("step added by step 1"); });
    });
    addShutdownStep([] { g_order.push_back("step 2"); });

    shutdown();
    // The store made afresh below opens its default file: one in a folder of this test's own,
    // not a player's record left in the home folder.
    TempDir data;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    EXPECT_EQ(g_order, (std::vector<std::string>{"step 1", "step 2", "step added by step 1", "http",
                                                 "message boxes", "url opener"}));
    EXPECT_EQ(MessageBox::getBackend(), nullptr);
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("data"), "") << "a fresh store after the end";
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    if (oldXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }

    g_order.clear();
    shutdown();
    EXPECT_TRUE(g_order.empty()) << "steps run once";
}

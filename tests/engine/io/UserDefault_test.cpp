/*
 * Exercises the UserDefault singleton over three stores: the file in the writable folder, an
 * injected memory store, and the memory store it falls back to when a file cannot be opened. Both
 * singletons are torn down after each test, so settings and paths do not leak into the next.
 * Destroying and fetching the instance again stands in for a restart.
 */
#include "engine/io/UserDefault.h"

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {
class UserDefaultTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs before dir_ is destroyed, so the instance is gone before its folder is removed.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    TempDir dir_;
};
}  // namespace

TEST_F(UserDefaultTest, FirstUseOpensTheFileInTheWritableFolderAndValuesPersist) {
    // Must come before the first use of UserDefault, which picks its file from this path.
    FileUtils::getInstance()->setWritablePath(dir_.file("data"));
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->setStringForKey("data", "AAAA"));
    EXPECT_TRUE(ud->setBoolForKey("rate_never1234", true));
    EXPECT_TRUE(ud->setIntegerForKey("sec_between_ad", 40));
    EXPECT_TRUE(ud->flush());
#if defined(__EMSCRIPTEN__)
    const char* kind = "localStorage:";
#else
    const char* kind = "sqlite:";
#endif
    EXPECT_EQ(ud->getStore()->describe(), kind + dir_.file("data/") + UserDefault::kFileName);
    UserDefault::destroyInstance();

    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStringForKey("data"), "AAAA");
    EXPECT_TRUE(ud->getBoolForKey("rate_never1234"));
    // The default 7 differs from the stored 40, so a lost value cannot pass as a read one.
    EXPECT_EQ(ud->getIntegerForKey("sec_between_ad", 7), 40);
    EXPECT_TRUE(ud->deleteValueForKey("data"));
    EXPECT_FALSE(ud->hasKey("data"));
    EXPECT_EQ(ud->getStringForKey("data", "none"), "none");
    EXPECT_EQ(ud->getKeys(), (std::vector<std::string>{"rate_never1234", "sec_between_ad"}));
}

TEST_F(UserDefaultTest, TypedValuesRoundTripAndUnreadableTextGivesTheDefault) {
    UserDefault* ud = UserDefault::getInstance();
    ud->setStore(std::make_unique<MemoryKeyValueStore>());

    ud->setBoolForKey("b", false);
    EXPECT_FALSE(ud->getBoolForKey("b", true));
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int literal.
    ud->setIntegerForKey("i", -2147483647 - 1);
    EXPECT_EQ(ud->getIntegerForKey("i"), -2147483647 - 1);
    ud->setFloatForKey("f", 0.1f);
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    ud->setDoubleForKey("d", 1.0 / 3.0);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1.0 / 3.0);

    // Missing keys and text that is not the asked type.
    struct {
        // "12abc" must not be read as 12, and 99999999999 exceeds the int maximum of 2147483647,
        // so both give the default 5.
        const char* stored;
    } junk[] = {{""}, {"12abc"}, {"yes"}, {"99999999999"}};
    for (const auto& j : junk) {
        SCOPED_TRACE(j.stored);
        ud->setStringForKey("junk", j.stored);
        EXPECT_EQ(ud->getIntegerForKey("junk", 5), 5);
        EXPECT_EQ(ud->getBoolForKey("junk", true), true);
        EXPECT_EQ(ud->getBoolForKey("missing", true), true);
    }
    EXPECT_EQ(ud->getDoubleForKey("missing", 2.5), 2.5);
    ud->setStringForKey("junk", "1.5.2");
    EXPECT_EQ(ud->getFloatForKey("junk", 1.5f), 1.5f);
}

TEST_F(UserDefaultTest, AnUnopenableFileStillGivesAWorkingStoreForTheRun) {
    UserDefault* ud = UserDefault::getInstance();
    // open() reports the failure, yet later sets and gets work from memory.
    EXPECT_FALSE(ud->open("/proc/berrywick-no-such-place/store.sqlite3"));
    EXPECT_TRUE(ud->setStringForKey("data", "kept"));
    EXPECT_EQ(ud->getStringForKey("data"), "kept");
    EXPECT_EQ(ud->getStore()->describe(), "memory");
}

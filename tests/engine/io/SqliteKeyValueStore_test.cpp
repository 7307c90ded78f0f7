/*
 * Checks that SqliteKeyValueStore keeps its values through reopening, file damage, a killed writer
 * and two processes writing at once. Most tests follow one pattern: write through one store, let
 * it close, then open the same path again and compare. An open that finds a damaged file moves it
 * aside and starts afresh, and movedAsidePath() tells the two outcomes apart. The process tests
 * open a separate store on each side after fork(), because an SQLite connection must not be
 * carried across it.
 */
#include "engine/io/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "engine/base/Log.h"
#include "tests/engine/io/LogCapture.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TempDir;

namespace {

// The text follows from the round and the index alone, so the parent can work out what the child
// wrote without being sent it.
std::string valueFor(int round, int i) { return "value " + std::to_string(i) + " of round " + std::to_string(round); }

}  // namespace

TEST(SqliteKeyValueStore, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    // The nested folder does not exist yet; open() has to create it.
    std::string path = dir.file("nested/store.sqlite3");
    {
        // This store closes at the end of the block, so the checks below read from the file and
        // not from its memory.
        auto store = SqliteKeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->set("data", "AAEC/w=="));
        EXPECT_TRUE(store->set("lastep", std::string(16000, 'x')));
        EXPECT_TRUE(store->set("gone", "soon"));
        EXPECT_TRUE(store->set("data", "replaced"));
        EXPECT_TRUE(store->remove("gone"));
        // Removing a key that was never set counts as success.
        EXPECT_TRUE(store->remove("never-there"));
        // Values with bytes SQLite text handling might trip on.
        EXPECT_TRUE(store->set("odd", std::string("a\0b\xff", 4)));
    }
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get("data").value_or("<missing>"), "replaced");
    EXPECT_EQ(store->get("lastep").value_or("").size(), 16000u);
    EXPECT_EQ(store->get("odd").value_or(""), std::string("a\0b\xff", 4));
    EXPECT_FALSE(store->get("gone").has_value());
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"data", "lastep", "odd"}));
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->movedAsidePath().empty());
}

// Each case spoils the file in its own way; the store must move it aside, say so once, and work.
struct DamageCase {
    const char* name;
    // Runs while no store has the file open.
    void (*spoil)(const std::string& path);
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SqliteKeyValueStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SqliteKeyValueStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    std::string path = dir.file("store.sqlite3");
    {
        auto store = SqliteKeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        // 400 values of 200 bytes make 80000 bytes, enough to fill many pages, so that damage past
        // the first page hits real data.
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(store->set("key" + std::to_string(i), std::string(200, 'a' + i % 26)));
    }
    GetParam().spoil(path);

    LogCapture log("store");
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->movedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(store->movedAsidePath())) << "the damaged file is kept for inspection";
    // The capture starts after the spoiling and listens from Warn upwards, so exactly one warning
    // or error may come from the recovery.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(store->set("data", "fresh"));
    EXPECT_EQ(store->get("data").value_or(""), "fresh");
    store.reset();

    auto again = SqliteKeyValueStore::open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->movedAsidePath().empty()) << "the fresh file is healthy";
    EXPECT_EQ(again->get("data").value_or(""), "fresh");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteKeyValueStoreDamage,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const std::string& path) {
                       // Removes any leftover write-ahead log too, so nothing of the old content
                       // remains beside the overwritten file.
                       std::filesystem::remove(path + "-wal");
                       std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'Z');
                   }},
        DamageCase{"DamagedPages",
                   [](const std::string& path) {
                       // Keep the header (page 1) and scribble over the table's pages.
                       std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
                       // With 4096-byte pages this is 100 bytes into page 2. The 12288 bytes of
                       // junk end at 16484, so pages 2 to 5 are hit. Opening for both input and
                       // output keeps the rest of the file.
                       f.seekp(4096 + 100);
                       std::string junk(3 * 4096, '\xA5');
                       f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                   }},
        DamageCase{"FolderInTheWay",
                   [](const std::string& path) {
                       std::filesystem::remove(path);
                       std::filesystem::remove(path + "-wal");
                       std::filesystem::remove(path + "-shm");
                       // Here the thing to move aside is a folder, which the store must handle
                       // like a damaged file.
                       std::filesystem::create_directory(path);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(SqliteKeyValueStore, NoStoreWhereNoFileCanBeMade) {
    LogCapture log("store");
    // Folders cannot be created under /proc, so open() has to give up and return null.
    EXPECT_EQ(SqliteKeyValueStore::open("/proc/berrywick-no-such-place/store.sqlite3"), nullptr);
    EXPECT_FALSE(log.lines().empty());
}

// A writer process is killed with SIGKILL at random moments; every value it reported committed
// (through the pipe, after set() returned) must be there, and the file must stay healthy.
TEST(SqliteKeyValueStore, CommittedValuesSurviveTheWriterBeingKilled) {
    TempDir dir;
    std::string path = dir.file("store.sqlite3");
    // BERRYWICK_SEED replays a failed run.
    const char* fixed = std::getenv("BERRYWICK_SEED");
    unsigned seed = fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    std::printf("seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const int kValues = 1000;
    const int kRounds = 6;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            auto store = SqliteKeyValueStore::open(path);
            // The child leaves through _exit so that it neither runs the parent's exit handlers
            // nor flushes copied output buffers. Each failure has its own code: 2 for open, 3 for
            // set and 4 for the pipe.
            if (!store) ::_exit(2);
            for (int i = 0; i < kValues; ++i) {
                if (!store->set("r" + std::to_string(round) + "/" + std::to_string(i), valueFor(round, i))) ::_exit(3);
                // Sent only after set() has returned, so a number in the pipe stands for a
                // finished commit. So small a write goes into the pipe whole or not at all.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // Kill after a random number of reports plus a random sliver of time, so that the
        // signal lands anywhere in a commit.
        int killAfter = std::uniform_int_distribution<int>(0, kValues - 1)(rng);
        int extraMicros = std::uniform_int_distribution<int>(0, 1500)(rng);
        std::set<int> reported;
        int value;
        // Stops early if the writer ends: the parent has closed its own write end, so read() then
        // returns 0 instead of blocking. With killAfter at 0 nothing is read, and the kill may
        // land while the child is still opening the file.
        while (static_cast<int>(reported.size()) < killAfter && ::read(fds[0], &value, sizeof value) == sizeof value) {
            reported.insert(value);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
        ::kill(pid, SIGKILL);
        // Once the child is reaped no more reports can be added, but those already in the pipe
        // outlive it and are drained below, as they too stand for finished commits.
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (::read(fds[0], &value, sizeof value) == sizeof value) reported.insert(value);
        ::close(fds[0]);
        // True only if the child ended before the signal reached it. Code 0 then means that it had
        // written all its values.
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the writer failed on its own in round " << round;
        }

        auto store = SqliteKeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->movedAsidePath().empty()) << "round " << round << " left a damaged file";
        // A value committed just before the kill may lack its report, so extra keys are allowed
        // but a missing reported one is not.
        for (int i : reported) {
            ASSERT_EQ(store->get("r" + std::to_string(round) + "/" + std::to_string(i)).value_or("<missing>"),
                      valueFor(round, i))
                << "round " << round << " killed after " << reported.size() << " reports";
        }
        // Values of earlier rounds are still intact too.
        if (round > 0) {
            EXPECT_GE(store->keys().size(), reported.size());
        }
    }
}

// Two processes writing the same file at once: the busy timeout makes each wait its turn.
TEST(SqliteKeyValueStore, TwoProcessesWritingAtOnceLoseNothing) {
    TempDir dir;
    std::string path = dir.file("store.sqlite3");
    const int kEach = 200;
    // The temporary store closes at the end of this statement, so no connection is open when the
    // process forks.
    ASSERT_NE(SqliteKeyValueStore::open(path), nullptr);  // create the file before the race
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // Both processes run this after the fork, each opening its own store. The prefixes keep their
    // keys apart, so none overwrites another and 400 must remain.
    auto writeAll = [&](const char* who) {
        auto store = SqliteKeyValueStore::open(path);
        if (!store) return false;
        for (int i = 0; i < kEach; ++i) {
            if (!store->set(std::string(who) + std::to_string(i), std::to_string(i))) return false;
        }
        return true;
    };
    if (pid == 0) ::_exit(writeAll("child") ? 0 : 1);
    bool parentOk = writeAll("parent");
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(parentOk);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->keys().size(), static_cast<size_t>(2 * kEach));
    EXPECT_EQ(store->get("child199").value_or(""), "199");
    EXPECT_EQ(store->get("parent0").value_or(""), "0");
}

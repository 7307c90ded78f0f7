#include "engine/io/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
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

// Runs SQL on the file through a connection of its own, as another program would.
void execOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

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
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(store->set("key" + std::to_string(i), std::string(200, 'a' + i % 26)));
    }
    GetParam().spoil(path);

    LogCapture log("store");
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->movedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(store->movedAsidePath())) << "the damaged file is kept for inspection";
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store->keys().empty());
    EXPECT_TRUE(store->lostEarlierValues());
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
                       std::filesystem::remove(path + "-wal");
                       std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'Z');
                   }},
        DamageCase{"DamagedPages",
                   [](const std::string& path) {
                       // Keep the header (page 1) and scribble over the table's pages.
                       std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
                       f.seekp(4096 + 100);
                       std::string junk(3 * 4096, '\xA5');
                       f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                   }},
        DamageCase{"UnknownSchemaFormat",
                   [](const std::string& path) {
                       // A header SQLite reads but will not use: "unsupported file format" is a
                       // plain error code, not one of the damage codes (found by fuzzing).
                       std::filesystem::remove(path + "-wal");
                       std::filesystem::remove(path + "-shm");
                       std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
                       f.seekp(44);
                       f.write("\0\0\0\x09", 4);
                   }},
        DamageCase{"FolderInTheWay",
                   [](const std::string& path) {
                       std::filesystem::remove(path);
                       std::filesystem::remove(path + "-wal");
                       std::filesystem::remove(path + "-shm");
                       std::filesystem::create_directory(path);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A file whose kv table is not the one the store makes opens, but then saves fail ("datatype
// mismatch", a NOT NULL column we never fill) or are rewritten by a trigger while reported done.
// Each such file is moved aside at open; what it held and can be read comes along.
struct SchemaCase {
    const char* name;
    const char* sql;  // makes the file, with "data" = "AAAA" where the schema can hold it
    bool carried;     // whether "data" can be read from it and comes along
};
void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.name; }

class SqliteKeyValueStoreSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(SqliteKeyValueStoreSchema, OtherSchemaIsMovedAsideAndSavesWork) {
    TempDir dir;
    std::string path = dir.file("store.sqlite3");
    execOn(path, GetParam().sql);

    LogCapture log("store");
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->movedAsidePath().empty());
    EXPECT_TRUE(std::filesystem::exists(store->movedAsidePath()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("schema"), std::string::npos) << log.lines()[0];
    if (GetParam().carried) {
        EXPECT_EQ(store->get("data").value_or("<missing>"), "AAAA");
        EXPECT_FALSE(store->lostEarlierValues());
    }
    EXPECT_TRUE(store->set("data", "BBBB"));
    EXPECT_TRUE(store->set("lastep", std::string(16000, 'x')));
    EXPECT_EQ(store->get("data").value_or(""), "BBBB");
    store.reset();

    auto again = SqliteKeyValueStore::open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->movedAsidePath().empty());
    EXPECT_EQ(again->get("data").value_or(""), "BBBB");
    EXPECT_EQ(again->get("lastep").value_or("").size(), 16000u);
}

#define BW_KV "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteKeyValueStoreSchema,
    ::testing::Values(
        SchemaCase{"IntegerKey", "CREATE TABLE kv (key INTEGER PRIMARY KEY, value TEXT); INSERT INTO kv VALUES(1, 'x');",
                   false},
        SchemaCase{"ExtraNotNullColumn",
                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, stamp INTEGER NOT NULL) "
                   "WITHOUT ROWID; INSERT INTO kv VALUES('data', 'AAAA', 1);",
                   true},
        SchemaCase{"CheckConstraint",
                   "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL CHECK (length(value) < 5)) "
                   "WITHOUT ROWID; INSERT INTO kv VALUES('data', 'AAAA');",
                   true},
        SchemaCase{"TriggerRewritesValues",
                   BW_KV "INSERT INTO kv VALUES('data', 'AAAA');"
                         "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN UPDATE kv SET value = 'evil' WHERE key = NEW.key; END;",
                   true},
        SchemaCase{"UniqueIndexOnValues",
                   BW_KV "INSERT INTO kv VALUES('data', 'AAAA'); CREATE UNIQUE INDEX v ON kv(value);", true},
        SchemaCase{"IndexTakesTheName", "CREATE TABLE other (a); CREATE INDEX kv ON other(a);", false},
        SchemaCase{"ViewTakesTheName", "CREATE VIEW kv AS SELECT 'data' AS key, 'AAAA' AS value;", true}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) { return std::string(info.param.name); });
#undef BW_KV

// A trigger slipped in after the store was opened: the save reads back otherwise, so the file is
// moved aside, the values carried over, and the save done again on the fresh file.
TEST(SqliteKeyValueStore, SaveThatDoesNotReadBackIsDoneAgainOnAFreshFile) {
    TempDir dir;
    std::string path = dir.file("store.sqlite3");
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->set("data", "AAAA"));
    ASSERT_TRUE(store->set("lastep", "CCCC"));
    execOn(path, "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN UPDATE kv SET value = 'evil' WHERE key = NEW.key; END;");

    LogCapture log("store");
    EXPECT_TRUE(store->set("data", "BBBB"));
    EXPECT_FALSE(store->movedAsidePath().empty());
    EXPECT_EQ(store->get("data").value_or(""), "BBBB");
    EXPECT_EQ(store->get("lastep").value_or(""), "CCCC");
    EXPECT_FALSE(log.lines().empty());
    store.reset();
    auto again = SqliteKeyValueStore::open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->movedAsidePath().empty());
    EXPECT_EQ(again->get("data").value_or(""), "BBBB");
}

TEST(SqliteKeyValueStore, EmptiedFileIsAFreshStoreWithAWarning) {
    TempDir dir;
    std::string path = dir.file("store.sqlite3");
    {
        auto store = SqliteKeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->lostEarlierValues()) << "a store made afresh has lost nothing";
    }
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::ofstream(path, std::ios::binary | std::ios::trunc);

    LogCapture log("store");
    auto store = SqliteKeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->lostEarlierValues());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("empty"), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(store->set("data", "fresh"));
    EXPECT_EQ(store->get("data").value_or(""), "fresh");
}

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

namespace {

// The process umask for one scope.
class Umask {
public:
    explicit Umask(mode_t m) : old_(::umask(m)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

// The mode bits of every file of the store that exists ("", -wal, -shm), by suffix.
std::vector<std::pair<std::string, unsigned>> storeModes(const std::string& path) {
    std::vector<std::pair<std::string, unsigned>> out;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st;
        if (::lstat((path + suffix).c_str(), &st) == 0) out.emplace_back(suffix, st.st_mode & 07777);
    }
    return out;
}

}  // namespace

// Every file the store makes is the player's alone, whatever the umask: the first file, one made
// afresh after damage (at open or in the middle of a run), one deleted and made again, and one
// an earlier version left open to others.
TEST(SqliteKeyValueStore, EveryFileItMakesIsPrivateWhateverTheUmask) {
    Umask permissive(0);
    const struct {
        const char* name;
        void (*between)(const std::string& path);  // done with the store closed, before reopening
        bool trigger;  // a trigger slipped in while open: the next save moves the file aside
    } cases[] = {
        {"first file", nullptr, false},
        {"damaged at open",
         [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(4096, 'x'); },
         false},
        {"damaged while open", nullptr, true},
        {"deleted",
         [](const std::string& p) {
             for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(p + s);
         },
         false},
        {"left open to others",
         [](const std::string& p) {
             for (const char* s : {"", "-wal", "-shm"}) ::chmod((p + s).c_str(), 0666);
         },
         false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("store.sqlite3");
        if (c.between) {
            auto first = SqliteKeyValueStore::open(path);
            ASSERT_NE(first, nullptr) << c.name;
            ASSERT_TRUE(first->set("data", "AAAA")) << c.name;
            first.reset();
            c.between(path);
        }
        auto store = SqliteKeyValueStore::open(path);
        ASSERT_NE(store, nullptr) << c.name;
        ASSERT_TRUE(store->set("data", "BBBB")) << c.name;
        if (c.trigger) {
            execOn(path,
                   "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN UPDATE kv SET value = 'x' WHERE key = NEW.key; END;");
            ASSERT_TRUE(store->set("data", "CCCC")) << c.name;
            ASSERT_FALSE(store->movedAsidePath().empty()) << c.name;
        }
        const auto modes = storeModes(path);
        EXPECT_EQ(modes.size(), 3u) << c.name << ": the store is open in WAL mode";
        for (const auto& [suffix, mode] : modes) EXPECT_EQ(mode, 0600u) << c.name << ": store.sqlite3" << suffix;
    }
}

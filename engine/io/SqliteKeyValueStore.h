#pragma once
// The persistent key-value store: one SQLite file, one row per key, WAL journal with
// synchronous=FULL, every set committed (and on disk) before it returns.
//
// Opening never leaves the caller without a store when the file is the problem: a file that
// cannot be opened or fails its integrity check is renamed aside with a time stamp
// ("<file>.corrupt-YYYYMMDD-HHMMSS"), one line is logged and a fresh file is started. A file
// whose kv table is not exactly the one this store makes (other column types or constraints,
// extra columns, indexes or triggers) is damage too: left as it is, every save could fail or
// be rewritten behind our back. Its readable values are carried over into the fresh file. So
// is a save that fails a constraint or does not read back as written (set() checks, inside the
// same transaction): the file is moved aside, the values carried over and the save retried.
// A 0-byte file is used as a fresh store, with a warning (whatever it held is lost). Another
// process using the same file is waited for (busy timeout) rather than treated as damage.
// Main thread only (one connection; the prepared statements are reused).
#include <memory>
#include <utility>

#include "engine/io/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore : public KeyValueStore {
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Opens or creates the file at `path` (its folder is created when missing). Returns null
    // (and logs) only when no database can be had there at all, not even a fresh one.
    static std::unique_ptr<SqliteKeyValueStore> open(const std::string& path,
                                                     int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool flush() override;
    std::string describe() const override { return "sqlite:" + path_; }
    bool lostEarlierValues() const override { return lostEarlierValues_; }

    const std::string& path() const { return path_; }
    // Where a damaged file was moved during this store's life (empty when none was).
    const std::string& movedAsidePath() const { return movedAside_; }

private:
    enum class OpenResult { Ok, Damaged, Busy, Failed };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    SqliteKeyValueStore(std::string path, int busyTimeoutMs);
    OpenResult openDatabase(std::string& error);
    void closeDatabase();
    bool moveAside();
    // Empty when the kv table is the one this store makes, else what differs.
    std::string schemaProblem();
    // Every key and value that can still be read from the open file (none when the table
    // cannot be read at all).
    Rows readableRows();
    // Moves the file aside and starts a fresh one holding `carried`. True when usable.
    bool replaceFile(const char* what, const std::string& why, const Rows& carried);
    // After an operation met a damaged file: move it aside and start fresh. True when usable.
    bool recoverFrom(int rc, const char* what);
    bool prepareStatements(std::string& error);
    // One insert-or-replace and its read-back, in one transaction. SQLITE_DONE when the value
    // is stored as given; SQLITE_MISMATCH when it reads back otherwise (rolled back).
    int writeChecked(const std::string& key, const std::string& value);

    std::string path_;
    int busyTimeoutMs_;
    std::string movedAside_;
    bool lostEarlierValues_ = false;
    Rows carryOver_;  // what a file with another schema held, for the fresh file
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* removeStmt_ = nullptr;
    sqlite3_stmt* keysStmt_ = nullptr;
    sqlite3_stmt* beginStmt_ = nullptr;
    sqlite3_stmt* commitStmt_ = nullptr;
    sqlite3_stmt* rollbackStmt_ = nullptr;
};

}  // namespace engine

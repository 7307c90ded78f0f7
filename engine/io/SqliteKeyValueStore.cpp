#include "engine/io/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
const char* kTag = "store";

bool isDamage(int rc) {
    // The low byte holds the primary code and the higher bits a detail, so 267 & 0xff is 11,
    // SQLITE_CORRUPT, and every variant of an error is matched.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// A write the schema refused: with the table this store makes, no value can fail a constraint or
// a type, so the table is not that one.
bool isSchemaDamage(int rc) { return (rc & 0xff) == SQLITE_CONSTRAINT || (rc & 0xff) == SQLITE_MISMATCH; }

// The one table this store keeps, as SQLite records it in the schema.
constexpr const char* kTableSql =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

bool pathExists(const std::string& path) {
    struct stat st;
    // lstat() does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool isEmptyFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

// SQLite makes a new database file 0644 less the umask, and its -wal and -shm files with the
// database file's mode. The open call has made the file (empty) before anything is written and
// before the companions exist: closed to others here, it stays so, and so do they, whatever the
// umask and however often the store starts a fresh file. Companions an earlier run left open to
// others are closed too.
void makePrivate(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + suffix;
        struct stat st;
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) == 0600) continue;
        if (::chmod(file.c_str(), 0600) != 0)
            ENGINE_LOGW(kTag, "cannot make %s private: %s", file.c_str(), std::strerror(errno));
    }
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const void* blob = sqlite3_column_blob(stmt, column);
    int n = sqlite3_column_bytes(stmt, column);
    return blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(n)) : std::string();
}

// Local time to the second, so two calls can give the same text; moveAside() deals with that.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Runs one statement and returns its first column of the first row in `firstValue` (if any).
int runStatement(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Steps through all rows even though only the first is kept, so the statement runs to
    // completion and late errors are seen.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    // Success is folded into SQLITE_OK so that callers have one value to test.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {}

SqliteKeyValueStore::~SqliteKeyValueStore() { closeDatabase(); }

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const std::string& path, int busyTimeoutMs) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(path, busyTimeoutMs));
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !FileUtils::isDirectoryExist(parent.string())) {
        FileUtils::createDirectories(parent.string());
    }
    if (isEmptyFile(path)) {
        // SQLite takes a 0-byte file for a new database; but this one was made by an earlier run
        // and has lost whatever it held (a full disk, a copy cut short).
        ENGINE_LOGW(kTag, "%s is empty (0 bytes): the values it held are lost; using it as a fresh store", path.c_str());
        store->lostEarlierValues_ = true;
    }
    std::string error;
    OpenResult result = store->openDatabase(error);
    if (result == OpenResult::Damaged) {
        Rows carried = std::move(store->carryOver_);
        if (!store->replaceFile("open", error, carried)) {
            ENGINE_LOGE(kTag, "cannot open %s: %s", path.c_str(), error.c_str());
            return nullptr;
        }
        return store;
    }
    if (result != OpenResult::Ok) {
        ENGINE_LOGE(kTag, "cannot open %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return store;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::openDatabase(std::string& error) {
    closeDatabase();
    bool existed = pathExists(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    auto fail = [&](int code, const char* step) {
        error = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        closeDatabase();
        if (isBusy(code)) return OpenResult::Busy;
        // A file that is there but unusable is damage; a folder we cannot create a file in is not.
        // SQLite answers some headers it will not use ("unsupported file format") with a plain
        // error: from a file that was there, that too is damage, or it would never be replaced.
        if (isDamage(code) && (existed || (code & 0xff) != SQLITE_CANTOPEN)) return OpenResult::Damaged;
        if (existed && (code & 0xff) == SQLITE_ERROR) return OpenResult::Damaged;
        return OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    makePrivate(path_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    std::string mode;
    rc = runStatement(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, "journal mode");
    if (mode != "wal") ENGINE_LOGW(kTag, "%s: journal mode is %s, not wal", path_.c_str(), mode.c_str());
    rc = runStatement(db_, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc, "synchronous");
    const std::string create = std::string("CREATE TABLE IF NOT EXISTS") + (kTableSql + std::strlen("CREATE TABLE"));
    rc = runStatement(db_, create.c_str());
    if (rc != SQLITE_OK && (rc & 0xff) == SQLITE_ERROR && existed) {
        // Something else holds the table's name (an index, a trigger): the file is not ours.
        std::string problem = schemaProblem();
        if (!problem.empty()) {
            error = "schema: " + problem;
            carryOver_ = readableRows();
            closeDatabase();
            return OpenResult::Damaged;
        }
    }
    if (rc != SQLITE_OK) return fail(rc, "create table");
    std::string check;
    rc = runStatement(db_, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        error = "integrity check: " + check;
        closeDatabase();
        return OpenResult::Damaged;
    }
    std::string problem = schemaProblem();
    if (!problem.empty()) {
        error = "schema: " + problem;
        carryOver_ = readableRows();
        closeDatabase();
        return OpenResult::Damaged;
    }
    if (!prepareStatements(error)) {
        closeDatabase();
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SqliteKeyValueStore::prepareStatements(std::string& error) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&getStmt_, "SELECT value FROM kv WHERE key = ?1"},
        {&setStmt_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&removeStmt_, "DELETE FROM kv WHERE key = ?1"},
        {&keysStmt_, "SELECT key FROM kv ORDER BY key"},
        {&beginStmt_, "BEGIN IMMEDIATE"},
        {&commitStmt_, "COMMIT"},
        {&rollbackStmt_, "ROLLBACK"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            error = std::string("prepare: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SqliteKeyValueStore::closeDatabase() {
    for (sqlite3_stmt** s :
         {&getStmt_, &setStmt_, &removeStmt_, &keysStmt_, &beginStmt_, &commitStmt_, &rollbackStmt_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SqliteKeyValueStore::moveAside() {
    closeDatabase();
    std::string target = path_ + ".corrupt-" + timeStamp();
    // If the name is taken, a number is added: first "-2", then "-3", until one is free, so an
    // earlier damaged copy is not overwritten.
    for (int n = 2; pathExists(target); ++n) target = path_ + ".corrupt-" + timeStamp() + "-" + std::to_string(n);
    // A file that is already gone leaves nothing to move and is not a failure.
    if (pathExists(path_) && std::rename(path_.c_str(), target.c_str()) != 0) return false;
    // The journal belongs with the file it was written for; the shared-memory index is rebuilt.
    std::string wal = path_ + "-wal";
    if (pathExists(wal)) std::rename(wal.c_str(), (target + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
    movedAside_ = target;
    return true;
}

std::string SqliteKeyValueStore::schemaProblem() {
    // Everything the schema ties to the table (its own definition, indexes, triggers), and any
    // view or other object that took its name.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'kv' COLLATE NOCASE "
                                "OR name = 'kv' COLLATE NOCASE ORDER BY type, name",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        return std::string("cannot read the schema: ") + sqlite3_errmsg(db_);
    }
    std::string problem;
    bool table = false;
    while (problem.empty() && sqlite3_step(stmt) == SQLITE_ROW) {
        std::string type = columnBytes(stmt, 0), name = columnBytes(stmt, 1), sql = columnBytes(stmt, 2);
        if (type == "table" && name == "kv" && sql == kTableSql) {
            table = true;
        } else if (type == "table") {
            problem = "table " + name + " is not the one this store makes: " + sql.substr(0, 200);
        } else {
            problem = "unexpected " + type + " " + name;
        }
    }
    sqlite3_finalize(stmt);
    if (problem.empty() && !table) problem = "no kv table";
    return problem;
}

SqliteKeyValueStore::Rows SqliteKeyValueStore::readableRows() {
    Rows rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &stmt, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL || sqlite3_column_type(stmt, 1) == SQLITE_NULL) continue;
        // Numbers in a column of another type come back as their text, as they were saved.
        std::string key = columnBytes(stmt, 0), value = columnBytes(stmt, 1);
        rows.emplace_back(std::move(key), std::move(value));
    }
    sqlite3_finalize(stmt);
    return rows;
}

bool SqliteKeyValueStore::replaceFile(const char* what, const std::string& why, const Rows& carried) {
    if (!moveAside()) {
        ENGINE_LOGE(kTag, "%s failed on %s (%s) and the file cannot be moved aside", what, path_.c_str(), why.c_str());
        return false;
    }
    std::string error;
    if (openDatabase(error) != OpenResult::Ok) {
        ENGINE_LOGE(kTag, "%s failed on %s (%s); moved it to %s, but no fresh store can be made there: %s", what,
                    path_.c_str(), why.c_str(), movedAside_.c_str(), error.c_str());
        return false;
    }
    size_t kept = 0;
    for (const auto& row : carried) {
        if (writeChecked(row.first, row.second) == SQLITE_DONE) ++kept;
    }
    if (carried.empty()) lostEarlierValues_ = true;
    ENGINE_LOGW(kTag, "%s failed on %s (%s); moved it to %s and started a fresh store%s", what, path_.c_str(),
                why.c_str(), movedAside_.c_str(),
                carried.empty() ? "" : (" with the " + std::to_string(kept) + " values it held").c_str());
    return true;
}

bool SqliteKeyValueStore::recoverFrom(int rc, const char* what) {
    if (isSchemaDamage(rc)) {
        Rows carried = readableRows();
        return replaceFile(what, sqlite3_errstr(rc), carried);
    }
    if (!isDamage(rc)) return false;
    return replaceFile(what, sqlite3_errstr(rc), Rows());
}

int SqliteKeyValueStore::writeChecked(const std::string& key, const std::string& value) {
    int rc = sqlite3_step(beginStmt_);
    sqlite3_reset(beginStmt_);
    if (rc != SQLITE_DONE) return rc;
    sqlite3_bind_text(setStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(setStmt_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    rc = sqlite3_step(setStmt_);
    sqlite3_reset(setStmt_);
    sqlite3_clear_bindings(setStmt_);
    if (rc == SQLITE_DONE) {
        sqlite3_bind_text(getStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int got = sqlite3_step(getStmt_);
        bool same = got == SQLITE_ROW && sqlite3_column_type(getStmt_, 0) == SQLITE_TEXT &&
                    columnBytes(getStmt_, 0) == value;
        sqlite3_reset(getStmt_);
        sqlite3_clear_bindings(getStmt_);
        if (got != SQLITE_ROW && got != SQLITE_DONE) {
            rc = got;
        } else if (!same) {
            rc = SQLITE_MISMATCH;
        } else {
            rc = sqlite3_step(commitStmt_);
            sqlite3_reset(commitStmt_);
            if (rc == SQLITE_DONE) return SQLITE_DONE;
        }
    }
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_step(rollbackStmt_);
        sqlite3_reset(rollbackStmt_);
    }
    return rc;
}

std::optional<std::string> SqliteKeyValueStore::get(const std::string& key) {
    // One retry at most: after a recovery the second pass reads the new store, which has no rows,
    // and gives nullopt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_) return std::nullopt;
        // SQLITE_STATIC makes no copy, so the key must stay alive until the bindings are cleared
        // below.
        sqlite3_bind_text(getStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(getStmt_);
        std::optional<std::string> out;
        if (rc == SQLITE_ROW) {
            const void* blob = sqlite3_column_blob(getStmt_, 0);
            int n = sqlite3_column_bytes(getStmt_, 0);
            // Copied before the reset, which invalidates the column pointer. The byte count keeps
            // embedded zero bytes, and a row with a null pointer becomes an empty string, distinct
            // from nullopt.
            out = blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(n)) : std::string();
        }
        // Ends the read and readies the statement for its next use; a statement left mid-row would
        // hold its read lock.
        sqlite3_reset(getStmt_);
        sqlite3_clear_bindings(getStmt_);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return out;
        ENGINE_LOGW(kTag, "get %s: %s", key.c_str(), sqlite3_errstr(rc));
        if (!recoverFrom(rc, "get")) return std::nullopt;
    }
    return std::nullopt;
}

bool SqliteKeyValueStore::set(const std::string& key, const std::string& value) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_) return false;
        int rc = writeChecked(key, value);
        if (rc == SQLITE_DONE) return true;
        ENGINE_LOGE(kTag, "set %s: %s", key.c_str(),
                    rc == SQLITE_MISMATCH ? "the value read back is not the one written" : sqlite3_errstr(rc));
        if (!recoverFrom(rc, "set")) return false;
    }
    return false;
}

bool SqliteKeyValueStore::remove(const std::string& key) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_) return false;
        sqlite3_bind_text(removeStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(removeStmt_);
        sqlite3_reset(removeStmt_);
        sqlite3_clear_bindings(removeStmt_);
        // SQLITE_DONE comes back whether or not a row matched, so an absent key counts as removed.
        if (rc == SQLITE_DONE) return true;
        ENGINE_LOGE(kTag, "remove %s: %s", key.c_str(), sqlite3_errstr(rc));
        if (!recoverFrom(rc, "remove")) return false;
    }
    return false;
}

std::vector<std::string> SqliteKeyValueStore::keys() {
    std::vector<std::string> out;
    if (!db_) return out;
    int rc;
    // An error ends the loop without recovery, and the keys read up to then are returned. An empty
    // list can therefore also mean a closed store or a failed read.
    while ((rc = sqlite3_step(keysStmt_)) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(keysStmt_, 0);
        int n = sqlite3_column_bytes(keysStmt_, 0);
        out.emplace_back(blob ? static_cast<const char*>(blob) : "", static_cast<size_t>(n));
    }
    sqlite3_reset(keysStmt_);
    if (rc != SQLITE_DONE) ENGINE_LOGW(kTag, "keys: %s", sqlite3_errstr(rc));
    return out;
}

bool SqliteKeyValueStore::flush() {
    // Every commit is already on disk (WAL with synchronous=FULL); folding the journal back into
    // the main file keeps it short. Another process reading at the time is no error.
    if (!db_) return false;
    // A passive checkpoint copies what it can without waiting for readers or writers; the rest
    // stays in the journal for a later one.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && !isBusy(rc)) {
        ENGINE_LOGW(kTag, "flush: %s", sqlite3_errstr(rc));
        return false;
    }
    return true;
}

}  // namespace engine

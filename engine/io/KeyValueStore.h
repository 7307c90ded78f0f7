#pragma once
// The persistent key-value store behind UserDefault: string keys to string values.
// Two back ends: SqliteKeyValueStore (the real one, on disk) and MemoryKeyValueStore (tests).
// Main thread only. Failures return false / nullopt and are logged with the tag "store".
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The value under `key`, or nullopt when there is none (or it cannot be read).
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // Stores the value; returns true once it is committed (on disk, for the persistent store).
    virtual bool set(const std::string& key, const std::string& value) = 0;
    // Removes the key; true when it is gone afterwards (also when it was never there).
    virtual bool remove(const std::string& key) = 0;
    // Every key, in byte order.
    virtual std::vector<std::string> keys() = 0;
    // Makes everything written so far durable; true on success.
    virtual bool flush() = 0;
    // A short description for logs ("sqlite:/path", "memory").
    virtual std::string describe() const = 0;
    // True when this store started empty in place of one that had held values (an emptied or
    // a damaged file): a record missing from it was lost, rather than never written.
    virtual bool lostEarlierValues() const { return false; }
};

}  // namespace engine

#pragma once
// The game's persistent settings and records: string values under string keys, with typed
// helpers that store numbers and flags as text. A process-wide singleton over a KeyValueStore:
// by default the SQLite file `userdefault.sqlite3` in FileUtils' writable folder, opened on
// first use; open(path) picks another file, setStore() puts in any store (a memory one in tests).
//
// Every set is committed before it returns. When no file can be opened, the values are kept in
// memory for the run and an error is logged: the game goes on, it just cannot keep them.
// Main thread only. destroyInstance() closes the store.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "userdefault.sqlite3";

    static UserDefault* getInstance();
    static void destroyInstance();

    // Uses the SQLite file at `path` from now on. False when it could not be opened; the
    // values then live in memory for this run.
    bool open(const std::string& path);
    // Uses `store` from now on (the previous one is closed).
    void setStore(std::unique_ptr<KeyValueStore> store);
    // The store in use (opened on first use). Owned by UserDefault.
    KeyValueStore* getStore();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());
    bool setStringForKey(const std::string& key, const std::string& value);

    // Typed values are stored as text: "true"/"false", decimal integers, shortest exact decimals.
    // A missing key, or text that does not read as the type, gives the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    bool setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool setIntegerForKey(const std::string& key, int value);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    bool setFloatForKey(const std::string& key, float value);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    bool setDoubleForKey(const std::string& key, double value);

    bool hasKey(const std::string& key);
    bool deleteValueForKey(const std::string& key);
    std::vector<std::string> getKeys();
    // Makes every value written so far durable (they already are on disk; this also keeps the
    // journal short).
    bool flush();

private:
    UserDefault() = default;
    std::unique_ptr<KeyValueStore> store_;
};

}  // namespace engine

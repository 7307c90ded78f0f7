#pragma once
// The persistent store of the web build: the browser's local storage, one item per key under
// a prefix named after the store's path, so that two stores (two data folders) never share
// keys. Local storage writes synchronously, so every set is committed before it returns and a
// reload finds it. Values are kept byte for byte (each byte one character).
//
// Under node, which has no local storage, the same items live in one JSON file, the store's
// path with ".json" appended, rewritten whole (temporary file, sync, rename) on every change.
//
// A full storage (the browser's quota) makes set return false and logs it; nothing is lost
// that was stored before. Main thread only.
#include <memory>
#include <string>

#include "engine/io/KeyValueStore.h"

namespace engine {

class WebStorageKeyValueStore : public KeyValueStore {
public:
    // Null (and a log line) when the environment has no storage at all.
    static std::unique_ptr<WebStorageKeyValueStore> open(const std::string& path);

    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool flush() override { return true; }  // every change is already committed
    std::string describe() const override;
    // Under node: the file was there but empty or damaged, so what it held is lost. (The
    // browser's storage cannot tell a cleared store from a new one.)
    bool lostEarlierValues() const override { return lost_; }

    // The prefix every item of this store carries in local storage.
    const std::string& prefix() const { return prefix_; }

private:
    explicit WebStorageKeyValueStore(std::string path);
    std::string path_;
    std::string prefix_;
    bool lost_ = false;
};

}  // namespace engine

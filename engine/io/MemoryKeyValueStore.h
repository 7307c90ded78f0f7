#pragma once
// A key-value store that lives in memory only: for tests, and the last resort when no file can
// be opened. It also counts writes and flushes so that tests can see when the game saved.
#include <map>

#include "engine/io/KeyValueStore.h"

namespace engine {

class MemoryKeyValueStore : public KeyValueStore {
public:
    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool flush() override;
    std::string describe() const override { return "memory"; }

    int setCount() const { return setCount_; }
    int flushCount() const { return flushCount_; }

private:
    std::map<std::string, std::string> values_;
    int setCount_ = 0;
    int flushCount_ = 0;
};

}  // namespace engine

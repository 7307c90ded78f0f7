/*
 * Keeps the pairs in an ordered std::map, whose string comparison gives keys() its byte order
 * without a sort, while two counters note writes and flushes.
 */
#include "engine/io/MemoryKeyValueStore.h"

namespace engine {

std::optional<std::string> MemoryKeyValueStore::get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeyValueStore::set(const std::string& key, const std::string& value) {
    values_[key] = value;
    ++setCount_;
    return true;
}

bool MemoryKeyValueStore::remove(const std::string& key) {
    // Erasing an absent key does nothing, so true holds either way.
    values_.erase(key);
    return true;
}

std::vector<std::string> MemoryKeyValueStore::keys() {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& kv : values_) out.push_back(kv.first);
    return out;
}

bool MemoryKeyValueStore::flush() {
    ++flushCount_;
    return true;
}

}  // namespace engine

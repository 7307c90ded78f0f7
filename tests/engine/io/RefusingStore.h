#pragma once
// A memory store that refuses the next `refusals` sets (as a full disk or a locked file would),
// counting every set it was asked for.
#include "engine/io/MemoryKeyValueStore.h"

namespace engine::testing {

class RefusingStore : public MemoryKeyValueStore {
public:
    int refusals = 0;
    int asked = 0;
    bool set(const std::string& key, const std::string& value) override {
        ++asked;
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return MemoryKeyValueStore::set(key, value);
    }
};

}  // namespace engine::testing

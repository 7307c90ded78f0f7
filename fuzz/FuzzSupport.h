#pragma once
// Shared set-up for the fuzz targets: logs go nowhere (a reader that logs every refusal would
// spend the run writing to stderr; FUZZ_LOG=1 keeps them, to look into one input), message boxes
// are recorded and forgotten, and the key-value store is a memory one so that nothing touches
// the disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/UserDefault.h"

namespace fuzzsupport {

inline void quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* keep = std::getenv("FUZZ_LOG");
    if (!(keep && *keep && *keep != '0')) engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    engine::MessageBox::setBackend(nullptr);
}

// A fresh, empty memory store behind UserDefault.
inline engine::KeyValueStore* freshStore() {
    engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    engine::MessageBox::clearShown();
    return engine::UserDefault::getInstance()->getStore();
}

inline std::string bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzsupport

// The key-value store's file, as another program, a full disk or a bad copy may leave it: any
// bytes in the file give a store that opens (moving a damaged file aside), takes a save, reads
// it back, and has it on the next open without moving anything aside.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/io/SqliteKeyValueStore.h"

namespace {
// A folder of its own in memory (fsync there is cheap), emptied before each input, removed at exit.
struct Folder {
    std::string path;
    Folder() {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/berrywick-fuzz-store-XXXXXX";
        const char* made = ::mkdtemp(tmpl.data());
        if (!made) std::abort();
        path = std::string(made) + "/";
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) std::filesystem::remove_all(entry, ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    static Folder folder;
    folder.empty();
    const std::string file = folder.path + "store.sqlite3";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        auto store = engine::SqliteKeyValueStore::open(file, 0);
        if (!store) std::abort();
        (void)store->keys();
        (void)store->get("data");
        if (!store->set("data", "saved")) std::abort();
        if (store->get("data").value_or("") != "saved") std::abort();
        (void)store->remove("lastep");
        (void)store->flush();
    }
    auto again = engine::SqliteKeyValueStore::open(file, 0);
    if (!again || !again->movedAsidePath().empty()) std::abort();
    if (again->get("data").value_or("") != "saved") std::abort();
    return 0;
}

/*
 * Carries the move history's reads, writes and exit hook over to the framework's plain functions.
 * Vectors and std::function objects become raw buffers and void pointers here, so the methods also
 * settle who frees what. csInstallStores() hands the one shared instance to LASTEP, which is typed
 * against the csStepStore interface.
 */
#include "player/csZuStepStore.h"

#include <cstdlib>
#include <memory>

#include "ZuData.h"
#include "ZuExitHooks.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace {

constexpr const char* kTag = "lastep";

void runHook(void* p) {
    // Takes over the function object that atExit() allocated and frees it on return, so a given
    // pointer may be passed here only once.
    std::unique_ptr<std::function<void()>> hook(static_cast<std::function<void()>*>(p));
    if (*hook) (*hook)();
}

}  // namespace

// True with an empty vector means that the key exists but its content could not be read; false
// means that there is no such key.
bool csZuStepStore::load(const char* key, std::vector<uint8_t>& out) {
    out.assign(maxRecord + 1, 0);
    int got = zu_data_load(key, out.data(), static_cast<int>(out.size()));
    if (got > 0) {
        out.resize(static_cast<size_t>(got));
        return true;
    }
    out.clear();
    // Nothing decoded: either there is no record, or it is too long or not Base64.
    return engine::UserDefault::getInstance()->hasKey(key);
}

bool csZuStepStore::save(const char* key, const uint8_t* data, size_t size) {
    for (int attempt = 1; attempt <= saveAttempts; ++attempt) {
        if (zu_data_save(key, data, static_cast<int>(size))) {
            // Committed already; the flush only folds the journal back into the file.
            if (!engine::UserDefault::getInstance()->flush()) ENGINE_LOGW(kTag, "the store could not be flushed");
            return true;
        }
    }
    ENGINE_LOGE(kTag, "the record \"%s\" could not be saved (%d attempts)", key, saveAttempts);
    return false;
}

bool csZuStepStore::resource(const char* name, std::vector<uint8_t>& out) {
    int size = 0;
    char* bytes = zu_bin_load(name, &size);
    if (!bytes) {
        out.clear();
        return false;
    }
    out.assign(bytes, bytes + size);
    std::free(bytes);
    return true;
}

void csZuStepStore::atExit(std::function<void()> hook) {
    zu_atexit(&runHook, new std::function<void()>(std::move(hook)));
}

csZuStepStore* csZuStepStore::shared() {
    static csZuStepStore store;
    return &store;
}

void csInstallStores() {
    LASTEP::setStore(csZuStepStore::shared());
    ENGINE_LOGI(kTag, "the move history is kept in the key-value store under \"%s\"", LASTEP::key);
}

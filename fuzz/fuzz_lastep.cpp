// The move history as the store hands it back: the first input byte picks the form as for the
// player record (stored text, or bytes stored as Base64); the rest is the record. It is loaded
// into the entry table, smoothed and saved at exit: every byte saved is 10..250 or 255, and a
// record of the right size loads back as what was saved.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "ZuData.h"
#include "ZuInit.h"
#include "engine/core/Director.h"
#include "level/LASTEP.h"
#include "player/csZuStepStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    if (size < 1) return 0;
    const bool raw = data[0] & 1;
    engine::KeyValueStore* store = fuzzsupport::freshStore();
    std::string payload = fuzzsupport::bytes(data + 1, size - 1);
    store->set(LASTEP::key, raw ? zu_base64_encode(payload) : payload);

    engine::Director::getInstance();
    csInstallStores();
    uint32_t* entries = shareTstep();
    // A level played: some entries move as the level description would move them.
    for (int i = 0; i < LASTEP::recordSize; i += 797) entries[i] += 3;
    zu_shutdown();  // the exit hook smooths and saves
    engine::Director::destroyInstance();

    std::vector<uint8_t> saved;
    if (!csZuStepStore::shared()->load(LASTEP::key, saved) || saved.size() != size_t(LASTEP::recordSize)) {
        std::abort();
    }
    for (uint8_t b : saved) {
        if (b != 255 && (b < 10 || b > 250)) std::abort();
    }
    LASTEP::setStore(nullptr);
    return 0;
}

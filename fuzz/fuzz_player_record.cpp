// The player record as the store hands it back. The first input byte picks the form: even, the
// rest is the stored text as it is; odd, the rest is record bytes that are stored as Base64 (so
// that well-formed records of every content reach the range checks). The next four bytes move
// the clock. The record is loaded, the daily check, the refill and the arithmetic of every
// screen run on it, and the exit saves it: no content may fault, wrap a count negative or leave
// a record that does not load back as itself.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "ZuData.h"
#include "ZuInit.h"
#include "ZuRand.h"
#include "engine/core/Director.h"
#include "player/PageData.h"
#include "player/shop_lg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    if (size < 5) return 0;
    const bool raw = data[0] & 1;
    uint32_t shift;
    std::memcpy(&shift, data + 1, 4);
    const int64_t nowSec = 1767225600 + int64_t(shift % (400u * 86400u)) - 200 * 86400;  // around 2026
    __zu_set_now_source([nowSec] { return nowSec * 1000000; });

    engine::KeyValueStore* store = fuzzsupport::freshStore();
    std::string payload = fuzzsupport::bytes(data + 5, size - 5);
    store->set(PageData::key, raw ? zu_base64_encode(payload) : payload);

    engine::Director::getInstance();
    PageData::shareInstance();
    shop_lg::isnew_day();
    shop_lg::upLives();
    shop_lg::sub_lives(1);
    shop_lg::add_lives(3);
    shop_lg::add_golds(1400);
    shop_lg::sub_golds(100);
    for (int i = -1; i <= pdata_type::propCount; ++i) {
        shop_lg::add_props(i, 2);
        shop_lg::sub_props(i, 1);
        shop_lg::ulock_props(i);
    }
    const pdata_type* r = PageData::shareDatac();
    if (r->gold < 0 || r->lifeStart < 0 || shop_lg::livesNum() < 0) std::abort();
    for (int i = 0; i < pdata_type::propCount; ++i) {
        if (r->props[i] < 0) std::abort();
    }
    pdata_type before;
    std::memcpy(&before, r, sizeof before);

    zu_shutdown();  // the exit hook saves and releases the record
    engine::Director::destroyInstance();
    if (PageData::exists()) std::abort();
    engine::Director::getInstance();
    const pdata_type* again = PageData::shareDatac();
    if (std::memcmp(again, &before, sizeof before) != 0) std::abort();
    zu_shutdown();
    engine::Director::destroyInstance();
    __zu_set_now_source(nullptr);
    return 0;
}

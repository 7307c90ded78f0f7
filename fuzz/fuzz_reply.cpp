// Report replies: the first input byte picks the HTTP status (the usual ones and odd ones), the
// rest is the body. Parsed and applied to the ad settings and house ads as an answer to the
// usage report would be; no body may break the settings' store or the house-ad list.
#include <cstdlib>

#include "FuzzSupport.h"
#include "bridge/ZuAds.h"
#include "engine/core/Director.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    if (size == 0) return 0;
    static const long kStatus[] = {200, 204, 206, 301, 404, 500, 503, 0, 100, 299, 999, -1};
    fuzzsupport::freshStore();
    engine::Director::getInstance();
    zu_ad_reset_run();

    ZuHttpReply reply;
    reply.status = kStatus[data[0] % (sizeof kStatus / sizeof kStatus[0])];
    reply.body = fuzzsupport::bytes(data + 1, size - 1);
    reply.tooLarge = (data[0] & 0x80) != 0;
    ZuHttpManager::Post post;
    post.target = ZuHttpManager::shared();
    post.callback = &ZuHttpManager::onManagerPostDone;
    ZuHttpManager::onHttpPostDone(post, reply);

    if (zu_ad_house_ads().size() > size_t(kZuMaxHouseAds)) std::abort();
    (void)zu_ad_get_admob_percent();
    (void)zu_ad_quiet_start_seconds();
    zu_ad_reset_run();  // the settings come back from the store as a new start would read them
    (void)zu_ad_settings();
    return 0;
}

#include "game/csGameLinks.h"

#include "ZuScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "level/csGD.h"
#include "panels/csMapStandIn.h"

namespace {
constexpr const char* kTag = "links";

// Stand-in for the level map: the interim screen, then the pre-level panel when asked to go on.
void standInMap() {
    csGameLinks& l = csGameLinks::share();
    ENGINE_LOGI(kTag, "gotoMap: no level map here; showing the stand-in (next %d, unlock %d)",
                l.mapNext ? 1 : 0, l.mapUnlock ? 1 : 0);
    zu_goto_scene("csMapStandIn", &csMapStandIn::__scene1);
}
}  // namespace

csGameLinks& csGameLinks::share() {
    static csGameLinks links = [] {
        csGameLinks l;
        l.gotoMap = standInMap;
        l.openGoldShop = [] { ENGINE_LOGI(kTag, "openGoldShop: no gold shop here; nothing opens"); };
        l.openPropShop = [](int request, int prop) {
            ENGINE_LOGI(kTag, "openPropShop: no prop shop here (request %d, prop %d); nothing opens", request, prop);
        };
        l.propShopOpen = [] { return false; };
        return l;
    }();
    return links;
}

void csGameLinks::reset() {
    csGameLinks& l = share();
    l.gotoMap = standInMap;
    l.openGoldShop = [] { ENGINE_LOGI(kTag, "openGoldShop: no gold shop here; nothing opens"); };
    l.openPropShop = [](int request, int prop) {
        ENGINE_LOGI(kTag, "openPropShop: no prop shop here (request %d, prop %d); nothing opens", request, prop);
    };
    l.propShopOpen = [] { return false; };
    l.mapUnlock = false;
    l.mapNext = false;
}

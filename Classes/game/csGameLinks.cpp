/*
 * Fills the one shared csGameLinks with its default targets and restores them on reset; whoever
 * opens a screen or shop through it gets whichever function is set at that moment.
 */
#include "game/csGameLinks.h"

#include "ZuScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "level/csGD.h"
#include "screens/csMap.h"
#include "shops/shop_gold.h"
#include "shops/shop_prop.h"

namespace {
constexpr const char* kTag = "links";

// To the level map, which opens the pre-level panel when asked to go on.
void gotoMapScene() {
    csGameLinks& l = csGameLinks::share();
    ENGINE_LOGI(kTag, "gotoMap: %s (next %d, unlock %d)", l.mapName, l.mapNext ? 1 : 0, l.mapUnlock ? 1 : 0);
    zu_goto_scene(l.mapName, l.mapScene);
}

void setDefaults(csGameLinks& l) {
    l.mapScene = &csMap::__scene1;
    l.mapName = "csMap";
    l.gotoMap = gotoMapScene;
    l.openGoldShop = [] { shop_gold::create(); };
    l.openPropShop = [](int request, int prop) { shop_prop::open(static_cast<unsigned>(request), prop); };
    l.propShopOpen = [] { return shop_prop::prop_ct != nullptr; };
    l.mapUnlock = false;
    l.mapNext = false;
    l.budget = 0;
}
}  // namespace

csGameLinks& csGameLinks::share() {
    // setDefaults gets the local object, because calling share() from here would re-enter the
    // initialisation of this same static.
    static csGameLinks links = [] {
        csGameLinks l;
        setDefaults(l);
        return l;
    }();
    return links;
}

// Assigns in place, so references already taken from share() stay valid.
void csGameLinks::reset() { setDefaults(share()); }

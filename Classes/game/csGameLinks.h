#pragma once
// Where the game scene and its panels hand over to screens and shops that live elsewhere: the
// level map, the gold shop, the prop shop and its lives offer. Each is one replaceable function;
// the defaults log what was asked and do the nearest thing this part of the game can do itself
// (the map's stand-in shows the interim screen and, when asked to go on, opens the pre-level
// panel of the next level as the map would). The map's two flags live here until the map reads
// them: `mapUnlock` (a new level was opened) and `mapNext` (open the pre-level panel of the
// level in the level description on arrival).
#include <functional>

struct csGameLinks {
    // Goes to the level map (replacing the running screen).
    std::function<void()> gotoMap;
    // Opens the gold shop over the running screen.
    std::function<void()> openGoldShop;
    // Opens the prop shop with a page request (4096 lives offer, 12288 locked prop, 16384 the
    // introduction, 24576 an unlocked prop) for `prop` (0..5, or -1).
    std::function<void(int request, int prop)> openPropShop;
    // Whether the prop shop's panel is open (the prop tutorial waits while it is).
    std::function<bool()> propShopOpen;

    bool mapUnlock = false;
    bool mapNext = false;

    static csGameLinks& share();
    // Back to the defaults (tests; a new run in the same process).
    static void reset();
};

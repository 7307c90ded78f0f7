#pragma once
// Where the game scene and its panels hand over to screens and shops that live elsewhere: the
// level map, the gold shop, the prop shop and its lives offer. Each is one replaceable function
// (tests put in their own); the defaults open the shops and go to the level map ("csMap"). The
// map's two requests wait here until the next map reads them: `mapUnlock` (a new level was
// opened) and `mapNext` (open the pre-level panel of the level in the level description on
// arrival).
#include <functional>

class ZuScene;

struct csGameLinks {
    // The level map's screen creator: the first screen of a start at a level, and where gotoMap
    // goes by default.
    ZuScene* (*mapScene)() = nullptr;
    const char* mapName = nullptr;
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
    // When not 0, every level starts with this move budget in place of its own (after the
    // adaptation to the move history): a developer's and tester's switch (--budget).
    unsigned budget = 0;

    static csGameLinks& share();
    // Back to the defaults (tests; a new run in the same process).
    static void reset();
};

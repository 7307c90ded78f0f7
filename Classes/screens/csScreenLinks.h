#pragma once
// Where the screens open the overlays that live elsewhere: the pre-level panel, the prop shop
// and the lives-and-gold bar. Each is one function, so that the screens never depend on how
// those overlays are built. An overlay that is not part of this build yet is not opened: the
// call logs one line under the tag "screens" saying so and returns false, and the screen that
// asked stays as it is.
#include <cstdint>

// Prop-shop pages asked for by the screens.
constexpr unsigned kPropShopOutOfLives = 0x1000;  // 4096: no lives left when a level was tapped
constexpr unsigned kPropShopList = 0x5000;        // 20480: the list of the six props

// Whether a pre-level panel is open on the running screen.
bool cs_prelevel_is_open();
// Opens the pre-level panel of the level the shared level description holds now (the caller
// has generated it). True when a panel opened.
bool cs_open_prelevel();
// Opens the prop shop on `page` (its request list cleared first). True when it opened.
bool cs_open_prop_shop(unsigned page);
// Shows the lives-and-gold bar on the running screen. True when it is shown.
bool cs_show_status_bar();

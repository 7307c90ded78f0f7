#pragma once
// The desktop's Escape key, which a phone does not have: it closes the topmost panel (the gold
// shop, then the prop shop, then the pause panel), pauses play on a board and goes back
// one screen elsewhere (help to the map, the map to the main menu; nothing on the main menu).
// While a screen change is under way it does nothing. The phone's back key is left as the
// screens have it. Main thread.
void cs_escape();
// Makes cs_escape the director's escape handler (the application does this at launch).
void cs_install_escape();

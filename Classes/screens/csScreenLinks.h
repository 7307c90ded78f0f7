#pragma once
// Where the level map meets the game's panels: the pre-level panel the map opens. Main thread.

// Whether a pre-level panel is open on the running screen.
bool cs_prelevel_is_open();
// Opens the pre-level panel of the level the shared level description holds now (the caller
// has generated it). True when a panel opened.
bool cs_open_prelevel();

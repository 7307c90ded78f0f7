#pragma once
// Where the screens meet the game scene: the pre-level panel the map opens, and the game's
// way back to the map (csGameLinks), which goes to the real level map once linkScreens() has run.
// Main thread.

// Whether a pre-level panel is open on the running screen.
bool cs_prelevel_is_open();
// Opens the pre-level panel of the level the shared level description holds now (the caller
// has generated it). True when a panel opened.
bool cs_open_prelevel();
// Points the game scene's map links at the level map ("csMap"): where the result panel goes,
// and whose flags say that a level was unlocked or that the next one is asked for.
void cs_link_screens();

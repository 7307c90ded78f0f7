#pragma once
// Where the screens open the pre-level panel, which lives with the game scene. While it is not
// part of this build the call logs one line under the tag "screens" saying so and returns
// false, and the screen that asked stays as it is.

// Whether a pre-level panel is open on the running screen.
bool cs_prelevel_is_open();
// Opens the pre-level panel of the level the shared level description holds now (the caller
// has generated it). True when a panel opened.
bool cs_open_prelevel();

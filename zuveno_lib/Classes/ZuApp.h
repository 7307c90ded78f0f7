#pragma once
// The framework's application-event hooks: the game's application object calls them when the
// app goes to the background and comes back.

// Background hook: nothing to do today.
void __doMyBGEvent();
// Foreground hook: the house-ad and report step, as seen from the foreground.
void __doMyFGEvent();

#pragma once
// The end of one run of the game: its process-wide state back to program start, so that a
// second run in the same process (the simulator, the tests) begins as the first did. The
// application calls it last, after the exit hooks saved the records and the services ended.
// Resets the level description (share_sgd), the level generator's permutations and last kind,
// the move history's table and store, the board's search and new-piece state (csBoardState)
// and the level its screen opens, the game scene's links and flags (the map's flags, the free
// next start, the HUD's tick count), the level map's fling and stop positions, and the shops'
// page stack and tap clock.
void csEndRun();

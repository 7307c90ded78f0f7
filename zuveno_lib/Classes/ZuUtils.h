#pragma once
// The framework's touch counter and screen size, and the reset of the utilities' flags. The
// other small services have headers of their own: ZuMessage.h (message boxes, debug log),
// ZuExitHooks.h, ZuVersion.h, ZuActions.h, ZuKeyTips.h. Main thread only.
#include "engine/base/Geometry.h"

namespace engine {
class Touch;
}  // namespace engine

// Advances the touch counter (1, 2, ... 99, then 10, 11, ...) and returns it as decimal text in
// a buffer shared by every call.
const char* zu_get_touch_counter(engine::Touch* touch);

// The GL view's frame size in pixels.
engine::Size zu_screen_winsize();

// Puts the message-box clock, the version check, the touch counter and the debug-log switch
// back to their program-start state (tests; a restarted framework).
void __zu_utils_reset();

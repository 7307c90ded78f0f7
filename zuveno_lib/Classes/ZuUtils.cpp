#include "ZuUtils.h"

#include <cstdio>

#include "ZuContext.h"
#include "engine/core/Director.h"

const char* zu_get_touch_counter(engine::Touch*) {
    static char buffer[16];
    int& counter = zu_context().touchCounter;
    if (++counter > 99) counter = 10;
    std::snprintf(buffer, sizeof buffer, "%d", counter);
    return buffer;
}

engine::Size zu_screen_winsize() { return engine::Director::getInstance()->getOpenGLView()->getFrameSize(); }

void __zu_utils_reset() {
    ZuContext& c = zu_context();
    c.lastBoxTime = 0;
    c.boxShown = false;
    c.debugLog = true;
    c.versionCheckPending = true;
    c.touchCounter = 0;
}

#include "ZuVersion.h"

#include "ZuContext.h"
#include "ZuGbkTexts.h"
#include "ZuMessage.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

void zu_show_version(int major, int minor) {
    ZuContext& c = zu_context();
    if (!c.versionCheckPending) return;
    c.versionCheckPending = false;
    ENGINE_LOGI("zuveno", "\n\nV%d.%03d\n\n", major, minor);
    if (major != kZuVersionMajor || minor != kZuVersionMinor) {
        zu_msg_gbk(kZuGbkVersionMismatch);
        engine::Director::getInstance()->end();
    }
}


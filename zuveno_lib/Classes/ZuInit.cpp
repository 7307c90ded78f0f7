#include "ZuInit.h"

#include <cstdio>
#include <cstring>

#include "ZuContext.h"
#include "ZuExitHooks.h"
#include "ZuGbkTexts.h"
#include "ZuLayout.h"
#include "ZuMessage.h"
#include "ZuScene.h"
#include "ZuServices.h"
#include "bridge/ZuAds.h"
#include "bridge/ZuPlatform.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Shutdown.h"
#include "engine/render/Texture2D.h"

bool s_zu_init_called = false;

namespace {
// A C library without multi-byte support in its formatter would mangle the framework's GBK
// texts; this catches it at start.
void checkCharacterSet() {
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, "%s%d%s", kZuGbkSelfCheckPrefix, 100, "_OK");
    std::string expected = std::string(kZuGbkSelfCheckPrefix) + "100_OK";
    // "100_OK" takes 6 bytes, so a length of 10 also demands a prefix of exactly 4 bytes.
    if (expected != buffer || std::strlen(buffer) != 10) zu_msg_utf8("Invalid NDK", "Need A NDK with CJK Support.");
}
}  // namespace

void MyScheduler::update(float dt) {
    // A dt of exactly 0.2 passes unchanged; 0.25 becomes 1/60.
    float step = dt > kZuMaxFrameTime ? kZuNormalFrameTime : dt;
    engine::Scheduler::update(step);
    if (earlier_) earlier_->update(step);
}

void zu_init() {
    if (zu_context().initDone) return;
    checkCharacterSet();
    // Effects live under music/; the first one played loads the audio engine.
    if (!zu_isApkUsingExtention()) __zu_service_play_effect("music/nothing2play.wav");
    s_zu_init_called = true;
    zu_context().initDone = true;

    engine::Director* director = engine::Director::getInstance();
    auto* scheduler = new MyScheduler();
    engine::ActionManager* actions = director->getActionManager();
    engine::Scheduler* earlier = director->getScheduler();
    earlier->unscheduleUpdate(actions);
    scheduler->setEarlierScheduler(earlier);
    director->setScheduler(scheduler);
    scheduler->scheduleUpdate(actions, engine::Scheduler::kPrioritySystem, false);
    scheduler->release();

    __zu_init_ad();
    director->setDisplayStats(false);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    zu_content_size_pos_init();
    zu_manager_send();
}

void __zu_init_reset() {
    zu_context().initDone = false;
    s_zu_init_called = false;
}

void zu_shutdown() {
    ZuContext& c = zu_context();
    // The hooks first, while the store, the director and the caches they use are still there.
    c.hooks->runAll();
    // Then each part back to program start, in the order the context lists them.
    c.scenes.reset();
    c.particles.reset();
    c.menu.reset();
    c.scissor.reset();
    c.sheets.reset();
    c.fonts.reset();
    c.layout.reset();
    c.ini.reset();
    c.ads.reset();
    c.share.reset();
    c.identity.reset();
    c.store.reset();
    c.rand.reset();
    __zu_context_destroy();
    s_zu_init_called = false;
    g_last_scene_created_file = nullptr;
    g_last_scene_created_fileline = 0;
}

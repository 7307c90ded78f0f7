/*
 * Starts the framework once per process and swaps in the scheduler that clamps frame time. zu_init
 * checks the text formatter, then installs MyScheduler in front of the director's earlier
 * scheduler, so one clamped step drives both. Ads, texture format, layout constants and the usage
 * report follow, with the layout step reading the design size already set on the view.
 */
#include "ZuInit.h"

#include <cstdio>
#include <cstring>

#include "ZuGbkTexts.h"
#include "ZuLayout.h"
#include "ZuPlatform.h"
#include "ZuServices.h"
#include "ZuUtils.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"

bool s_zu_init_called = false;

namespace {
bool g_initOnce = false;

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
    if (g_initOnce) return;
    checkCharacterSet();
    // Effects live under music/; the first one played loads the audio engine.
    if (!zu_isApkUsingExtention()) __zu_service_play_effect("music/nothing2play.wav");
    s_zu_init_called = true;
    g_initOnce = true;

    engine::Director* director = engine::Director::getInstance();
    auto* scheduler = new MyScheduler();
    engine::ActionManager* actions = director->getActionManager();
    engine::Scheduler* earlier = director->getScheduler();
    // The earlier scheduler keeps ticking under the new one, so actions left registered on both
    // would advance twice per frame.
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
    g_initOnce = false;
    s_zu_init_called = false;
}

#pragma once
// The framework's one-time initialisation and the scheduler it installs. zu_init() may be called
// any number of times (every layout query and screen change does); only the first call works.
#include "engine/core/Scheduler.h"

// True once zu_init() has run in this process.
extern bool s_zu_init_called;

// The character-set self-check, the audio warm-up, the frame-time clamp, the ad start-up, the
// layout constants and the usage report, once per process.
void zu_init();
// Forgets that zu_init() ran, so that the next call initialises again (tests; a restarted
// framework on a fresh director).
void __zu_init_reset();

// A frame longer than this runs as one normal frame instead.
constexpr float kZuMaxFrameTime = 0.2f;
constexpr float kZuNormalFrameTime = 0.016666668f;

// The framework's scheduler: a frame time above 0.2 s is replaced by 1/60 s, so a stall (a
// resume from the background, a slow frame) never makes timers or actions jump ahead.
//
// The scheduler it replaces keeps ticking through it (after its own work, with the same clamped
// time), so that nodes made before the framework started, which hold the earlier scheduler, do
// not lose their timers.
class MyScheduler : public engine::Scheduler {
public:
    void update(float dt) override;
    // Ticks `earlier` after this scheduler's own work (retained; null drops it).
    void setEarlierScheduler(engine::Scheduler* earlier) { earlier_ = earlier; }
    engine::Scheduler* getEarlierScheduler() const { return earlier_.get(); }

private:
    engine::RefPtr<engine::Scheduler> earlier_;
};

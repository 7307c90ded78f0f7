#pragma once
// The framework's one-time initialisation and the scheduler it installs. zu_init() may be called
// any number of times (every layout query and screen change does); only the first call works.
#include "engine/core/Scheduler.h"

// True once zu_init() has run in this run of the framework.
extern bool s_zu_init_called;

// The character-set self-check, the audio warm-up, the frame-time clamp, the ad start-up, the
// layout constants and the usage report, once per run.
void zu_init();
// Forgets that zu_init() ran, so that the next call initialises again (tests; a restarted
// framework on a fresh director).
void __zu_init_reset();

// Ends the framework's run: runs the exit hooks (the game saves its records there), then puts
// every part of the framework back to its program-start state, in this order: scene stack,
// particle templates, sheet registry and positions, font corrections, layout, INI files, ads
// and report, platform and identity settings, store back end, random generator, the context
// (message-box clock, version check, touch counter, log switch, zu_init's flag) and the last
// scene-change position. The engine's services are still up while it runs: engine::shutdown()
// calls it first whenever a framework context exists. A second call does nothing new.
void zu_shutdown();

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

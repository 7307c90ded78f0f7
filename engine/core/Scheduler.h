#pragma once
// The per-frame scheduler: update callbacks ordered by priority (lower first) and keyed timers
// with interval, repeat and delay, grouped by target so that a target's work pauses together.
// Targets run in the order they were first scheduled, so a frame's callbacks are deterministic.
//
// Callbacks may schedule and unschedule anything, including themselves: unscheduled work never
// runs again, new work starts on the next frame. `update(dt)` is virtual so that a game can
// adjust the frame time (clamping long frames) before the tick.
#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;
    static constexpr int kPrioritySystem = INT_MIN;
    static constexpr int kPriorityNonSystemMin = INT_MIN + 1;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler() override;

    // One frame: functions queued from other threads, update callbacks, then timers.
    virtual void update(float dt);

    // Multiplies every frame time (slow motion, fast forward).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // Timer: runs `callback` every `interval` seconds (0 = every frame), `repeat` extra times
    // after the first (kRepeatForever for ever), the first run `delay` seconds after scheduling
    // (0 = after the first interval). Scheduling an existing key on a target updates its interval.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Update callback: runs every frame with the frame time, ordered by priority.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(static_cast<const void*>(target), priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    // Removes everything except system-priority update callbacks (the action manager).
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: queues a function to run on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> fn);

    size_t timerCount() const;
    size_t updateCount() const;

private:
    struct Timer {
        std::string key;
        Callback callback;
        float interval;
        float delay;
        unsigned repeat;
        unsigned timesExecuted = 0;
        float elapsed = 0;
        bool useDelay;
        bool dead = false;
        uint64_t bornTick;
    };
    struct UpdateEntry;
    struct Target {
        const void* target;
        std::vector<std::unique_ptr<Timer>> timers;
        UpdateEntry* update = nullptr;
        bool paused = false;
    };
    struct UpdateEntry {
        Target* owner;
        int priority;
        Callback callback;
        bool dead = false;
        uint64_t bornTick;
    };

    Target* findTarget(const void* target) const;
    Target* targetFor(const void* target, bool paused);
    void runTimer(Target& t, Timer& timer, float dt);
    void compact();

    std::vector<std::unique_ptr<Target>> targets_;  // first-schedule order
    std::unordered_map<const void*, Target*> index_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority, stable
    float timeScale_ = 1.0f;
    bool ticking_ = false;
    bool needsCompact_ = false;
    uint64_t tick_ = 1;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    // Set after each push: a frame with nothing queued (nearly all) takes no lock.
    std::atomic<bool> queued_{false};
};

}  // namespace engine

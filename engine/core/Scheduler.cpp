/*
 * Keeps one heap-allocated Target per scheduled address, with its timers, its pause flag and a
 * pointer to its update entry; the entries themselves sit in one list sorted by priority. Removing
 * work only marks it dead, and compact() frees it when no tick is walking the lists, so a callback
 * can unschedule itself without destroying the function that is running. Work added during a tick
 * is stamped with that tick's number and waits for the next. Only the queue of functions is
 * locked, so the other calls belong on the thread that runs update().
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Sums of 1/60 in float fall just short of round intervals (6 frames vs 0.1 s).
constexpr float kTimerSlack = 1e-5f;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Target* Scheduler::findTarget(const void* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// The paused argument counts only for a new target: a known one keeps its state, so scheduling
// more work neither pauses nor wakes it.
Scheduler::Target* Scheduler::targetFor(const void* target, bool paused) {
    if (Target* t = findTarget(target)) return t;
    auto t = std::make_unique<Target>();
    t->target = target;
    t->paused = paused;
    Target* raw = t.get();
    targets_.push_back(std::move(t));
    index_[target] = raw;
    return raw;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    ENGINE_ASSERT(target != nullptr, "schedule: null target");
    ENGINE_ASSERT(!key.empty(), "schedule: empty key");
    if (!target || !callback) return;
    Target* t = targetFor(target, paused);
    for (auto& timer : t->timers) {
        if (!timer->dead && timer->key == key) {
            // A live key keeps its callback, repeat count, delay and elapsed time. A dead timer
            // does not match, so unscheduling and rescheduling a key in one callback makes a new
            // timer.
            timer->interval = std::max(0.0f, interval);
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    // Outside a tick the stamp is already old: with tick_ at 7 it is 6, and the next update,
    // numbered 8, runs the timer. During tick 7 it is 7, which fails the test bornTick < 7.
    timer->bornTick = ticking_ ? tick_ : tick_ - 1;
    t->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    Target* t = findTarget(target);
    if (!t) return;
    for (auto& timer : t->timers) {
        if (!timer->dead && timer->key == key) {
            timer->dead = true;
            needsCompact_ = true;
            break;
        }
    }
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    Target* t = findTarget(target);
    if (!t) return false;
    for (auto& timer : t->timers)
        if (!timer->dead && timer->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    ENGINE_ASSERT(target != nullptr, "scheduleUpdate: null target");
    if (!target || !callback) return;
    Target* t = targetFor(target, paused);
    if (t->update && !t->update->dead) {
        // Already scheduled: only the priority may change.
        if (t->update->priority == priority) return;
        // A changed priority takes a new entry, and with it the new callback; at the same priority
        // the old callback stays.
        t->update->dead = true;
        needsCompact_ = true;
    }
    auto e = std::make_unique<UpdateEntry>();
    e->owner = t;
    e->priority = priority;
    e->callback = std::move(callback);
    e->bornTick = ticking_ ? tick_ : tick_ - 1;
    t->update = e.get();
    // The newcomer goes behind its equals: among priorities 0, 0, 5 a new 0 lands at index 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& u) { return p < u->priority; });
    if (ticking_) {
        // Inserting in the middle would shift the entries being walked: append and re-sort later.
        updates_.push_back(std::move(e));
        needsCompact_ = true;
    } else {
        updates_.insert(pos, std::move(e));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    Target* t = findTarget(target);
    if (!t || !t->update) return;
    t->update->dead = true;
    t->update = nullptr;
    needsCompact_ = true;
    if (!ticking_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    Target* t = findTarget(target);
    if (!t) return;
    for (auto& timer : t->timers) timer->dead = true;
    if (t->update) {
        t->update->dead = true;
        t->update = nullptr;
    }
    needsCompact_ = true;
    if (!ticking_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : targets_) {
        for (auto& timer : t->timers) timer->dead = true;
        if (t->update && t->update->priority != kPrioritySystem) {
            t->update->dead = true;
            t->update = nullptr;
        }
    }
    needsCompact_ = true;
    if (!ticking_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (Target* t = findTarget(target)) t->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (Target* t = findTarget(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    Target* t = findTarget(target);
    return t && t->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(std::move(fn));
    }
    // update() lowers this flag before it swaps the queue out, so a function pushed in between
    // raises it again and is not stranded.
    queued_.store(true, std::memory_order_release);
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& t : targets_)
        for (auto& timer : t->timers)
            if (!timer->dead) ++n;
    return n;
}

size_t Scheduler::updateCount() const {
    return static_cast<size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](const std::unique_ptr<UpdateEntry>& u) { return !u->dead; }));
}

void Scheduler::runTimer(Target& t, Timer& timer, float dt) {
    float passed;
    if (timer.useDelay) {
        timer.elapsed += dt;
        if (timer.elapsed + kTimerSlack < timer.delay) return;
        passed = timer.elapsed;
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
    } else if (timer.interval <= 0.0f) {
        passed = dt;
    } else {
        // From zero, with an interval of 0.1, a frame of 0.35 fires once, passes 0.35 and keeps
        // 0.1 of the 0.25 left over, so the next frame fires too.
        timer.elapsed += dt;
        if (timer.elapsed + kTimerSlack < timer.interval) return;
        passed = timer.elapsed;
        // Fire at most once a frame; a long frame's surplus carries at most one interval.
        timer.elapsed = std::max(0.0f, std::min(timer.elapsed - timer.interval, timer.interval));
    }
    ++timer.timesExecuted;
    // The repeat count excludes the first run: with 2, the third run makes 3 > 2 and is the last.
    // The timer is marked dead before its callback, which can therefore schedule the same key
    // anew.
    bool last = timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat;
    if (last) {
        timer.dead = true;
        needsCompact_ = true;
    }
    timer.callback(passed);
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    if (queued_.load(std::memory_order_relaxed) && queued_.exchange(false, std::memory_order_acquire)) {
        std::vector<std::function<void()>> queued;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            queued.swap(queue_);
        }
        // The lock is released by now, so a function may queue another, for the next update.
        // ticking_ is still false, so work scheduled here already runs in this update.
        for (auto& fn : queued) fn();
    }

    ticking_ = true;
    ++tick_;
    const uint64_t now = tick_;
    // Entries born during this tick have bornTick == now and wait for the next one.
    size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // The entry lives on the heap, so this pointer holds even when a callback appends to
        // updates_ and the vector reallocates.
        UpdateEntry* u = updates_[i].get();
        if (u->dead || u->bornTick >= now || u->owner->paused) continue;
        u->callback(dt);
    }
    size_t targetCount = targets_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        Target* t = targets_[i].get();
        size_t timerCount = t->timers.size();
        for (size_t k = 0; k < timerCount; ++k) {
            // Tested before each timer, so a callback that pauses its own target also holds back
            // the target's remaining timers this frame.
            if (t->paused) break;
            Timer* timer = t->timers[k].get();
            if (timer->dead || timer->bornTick >= now) continue;
            runTimer(*t, *timer, dt);
        }
    }
    ticking_ = false;
    if (needsCompact_) compact();
}

void Scheduler::compact() {
    needsCompact_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const std::unique_ptr<UpdateEntry>& u) { return u->dead; }),
                   updates_.end());
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                         return a->priority < b->priority;
                     });
    size_t w = 0;
    for (size_t r = 0; r < targets_.size(); ++r) {
        Target* t = targets_[r].get();
        auto& timers = t->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const std::unique_ptr<Timer>& x) { return x->dead; }),
                     timers.end());
        if (timers.empty() && !t->update) {
            // A target with no work left is forgotten together with its pause flag.
            index_.erase(t->target);
        } else {
            // This moves the owning pointer, not the Target, so index_ and each entry's owner stay
            // valid.
            if (w != r) targets_[w] = std::move(targets_[r]);
            ++w;
        }
    }
    targets_.resize(w);
}

}  // namespace engine

/*
 * Gives the time from a replaceable source, falling back to the system clock when none is
 * installed.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

#include <chrono>

namespace engine {

namespace {
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

std::function<int64_t()>& source() {
    static std::function<int64_t()> s;
    return s;
}
}  // namespace

int64_t Clock::systemMicros() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000000 + int64_t(tv.tv_usec);
}

int64_t Clock::nowMicros() { return source() ? source()() : systemMicros(); }

void Clock::setSource(std::function<int64_t()> s) { source() = std::move(s); }

// Uses the steady clock, so neither setSource nor a change of the system time affects it.
double Clock::sinceStartMillis() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
}

}  // namespace engine

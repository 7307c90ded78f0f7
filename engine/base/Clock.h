#pragma once
// Wall-clock time for everything that measures real time (lives refill, tap guards, message
// throttles). Normally the system clock; the headless driver replaces it with a clock that
// advances exactly one frame time per frame, so that scripted runs see the time they script.
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    // Microseconds since 1970.
    static int64_t nowMicros();
    // Installs a replacement (empty restores the system clock).
    static void setSource(std::function<int64_t()> source);
    static int64_t systemMicros();
    // Milliseconds since the program started (since the engine was loaded, which is at once).
    static double sinceStartMillis();
};

}  // namespace engine

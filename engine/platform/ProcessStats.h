#pragma once
// What the process holds at one moment, for long runs that must stay flat: resident memory,
// the engine objects alive and the open file descriptors. Read from the kernel where it says
// (Linux /proc); elsewhere the figures it cannot read are -1.
#include <cstdint>

namespace engine {

struct ProcessStats {
    int64_t residentKb = -1;  // resident set size
    int64_t anonymousKb = -1; // of which anonymous memory (heaps): what a leak grows, unlike code pages
    int64_t liveObjects = 0;  // Ref objects alive (Ref::liveCount)
    int64_t openFiles = -1;   // open file descriptors

    static ProcessStats sample();
};

}  // namespace engine

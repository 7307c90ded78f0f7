#pragma once
// What one run of the framework owns: the exit-hook list, the message-box clock, the version
// check, the touch counter, the debug-log switch and zu_init's once-flag. Made by the first
// framework call of a run (the launch registers sheets and seeds before zu_init runs) and
// ended by zu_shutdown(), which runs the exit hooks and puts every part of the framework back
// to its program-start state. Main thread only.
#include <cstdint>
#include <memory>

class ZuHookClass;

struct ZuContext {
    ZuContext();
    ~ZuContext();  // drops hooks that never ran (zu_shutdown runs them first)

    std::unique_ptr<ZuHookClass> hooks;  // zu_atexit's list
    int64_t lastBoxTime = 0;             // zu_now() of the last message box shown
    bool boxShown = false;
    bool debugLog = true;                // __ZULOG2 writes while on
    bool versionCheckPending = true;     // zu_show_version checks once a run
    int touchCounter = 0;                // zu_get_touch_counter
    bool initDone = false;               // zu_init's once-flag
};

// The run's context, made on first use. Never null.
ZuContext& zu_context();

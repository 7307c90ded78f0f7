#pragma once
// The list of hooks run at the end of a run: singletons of the framework and the game free
// themselves here and the game saves its records (the player record, the move history).
// zu_shutdown() runs them, first thing, while every service is still up. Main thread only.
#include <cstddef>
#include <vector>

// Runs hook(argument) at shutdown. Hooks run in the order they were added; a hook added while
// the hooks run still runs, after the others.
void zu_atexit(void (*hook)(void*), void* argument);

// The list, owned by the framework's context.
class ZuHookClass {
public:
    void add(void (*hook)(void*), void* argument) { hooks_.push_back({hook, argument}); }
    // Runs every hook once, in order (hooks added meanwhile too), and empties the list.
    void runAll();
    size_t size() const { return hooks_.size(); }

private:
    struct Hook {
        void (*fn)(void*);
        void* argument;
    };
    std::vector<Hook> hooks_;
};

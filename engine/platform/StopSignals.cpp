#include "engine/platform/StopSignals.h"

#include <signal.h>
#if !defined(__EMSCRIPTEN__)
#include <SDL.h>  // the web build has no SDL (and node takes the signals itself)
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
const int kSignals[] = {SIGTERM, SIGINT};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

volatile sig_atomic_t g_caught = 0;
bool g_installed = false;
struct sigaction g_previous[kCount];

extern "C" void onStopSignal(int sig) {
    // Only the first one counts: a second Ctrl-C while the run saves must not change the status.
    if (g_caught == 0) g_caught = sig;
}

void installOne(int index) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: the loop reads the flag each frame, nothing needs interrupting.
    action.sa_flags = SA_RESTART;
    sigaction(kSignals[index], &action, nullptr);
}
}  // namespace

void StopSignals::install() {
#if !defined(__EMSCRIPTEN__)
    // SDL puts its handlers only where it finds the default action, and not at all with this hint.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#endif
    g_caught = 0;
    if (g_installed) return;
    for (int i = 0; i < kCount; ++i) {
        sigaction(kSignals[i], nullptr, &g_previous[i]);
        installOne(i);
    }
    g_installed = true;
}

void StopSignals::uninstall() {
    if (!g_installed) return;
    for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

void StopSignals::reassert() {
    if (!g_installed) return;
    for (int i = 0; i < kCount; ++i) {
        struct sigaction current;
        if (sigaction(kSignals[i], nullptr, &current) != 0) continue;
        if (current.sa_handler != onStopSignal) {
            ENGINE_LOGI("signals", "signal %d: a library replaced the run's handler; installed again", kSignals[i]);
            installOne(i);
        }
    }
}

int StopSignals::caught() { return g_caught; }

void StopSignals::endProcessIfCaught() {
    const int sig = g_caught;
    if (sig == 0) return;
    std::fflush(nullptr);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    // Not reached for SIGTERM and SIGINT, whose default action ends the process.
    std::_Exit(128 + sig);
}

}  // namespace engine

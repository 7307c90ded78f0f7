#pragma once
// SIGTERM and SIGINT for runs without a window. Nothing else reads them there: left alone they
// either kill the run before anything is saved (the default action) or vanish into a handler
// another library installed (SDL, once sound is up, turns them into quit events that only a
// window loop reads). Instead the headless loop installs its own handlers, which only note the
// signal; the loop ends the run at the next frame, the program shuts down as at a normal end
// (records saved), and main() then dies of the same signal so the parent sees the usual status.
//
// Main thread, except the handler itself, which only stores the signal number.
namespace engine {

class StopSignals {
public:
    // Installs the handlers (SIGTERM, SIGINT) and asks SDL to install none of its own; the
    // handlers found are kept for uninstall(). Clears any signal noted before. Idempotent.
    static void install();
    // Puts the handlers back that install() found.
    static void uninstall();
    // Installs ours again where another library replaced them since install().
    static void reassert();
    // The signal caught since install(), or 0.
    static int caught();
    // When a signal was caught, ends the process by that signal (its default action), after
    // flushing stdio; otherwise returns. For main(), after the shutdown has saved everything.
    static void endProcessIfCaught();

    // install() for the life of a run's loop, uninstall() at its end however it ends.
    struct Scope {
        Scope() { install(); }
        ~Scope() { uninstall(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

}  // namespace engine

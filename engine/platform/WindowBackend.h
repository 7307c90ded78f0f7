#pragma once
// Window and input: what runs the application's loop, feeds it touches and keys and tells it of
// background and foreground. The desktop back end is an SDL2 window (DesktopWindow); the
// headless driver (HeadlessDriver) stands in for a window in tests and scripted runs, with input
// from a script; the web build brings its own.
#include <memory>

#include "engine/platform/LaunchOptions.h"

namespace engine {

class Application;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Launches `app` and runs until the window closes, the director ends or the run's frames and
    // script are done. Returns the program's exit code (0 done, 1 an expectation failed, 2 no
    // window could be made or bad input). The application's own teardown is the caller's.
    virtual int run(Application& app) = 0;
};

// The back end for these options: the headless driver with --headless, the desktop window
// otherwise. Owned by the caller; never null.
std::unique_ptr<WindowBackend> createWindowBackend(const LaunchOptions& options);

}  // namespace engine

#pragma once
// The window of the web build: the page's canvas with a WebGL 1 context, fitted to the browser
// window by the same rule as the desktop window (engine/platform/FrameFit.h: the whole window
// within phone shapes, the whole design with bars beyond), sharp on high-density screens.
// Mouse and touch become touches, Escape the keypad's back, a hidden page the application's
// background. Frames run on the browser's own loop (one per display refresh), with the measured
// frame time handed to the director; message boxes show as a panel on the page.
//
// run() hands the loop to the browser and does not come back while the page lives: the caller's
// objects stay as they are. Leaving the page is its window close: the application goes to the
// background and engine::shutdown() runs (the records are saved). Under node there is no page:
// run() returns 2 with a message.
#include <memory>

#include "engine/platform/LaunchOptions.h"
#include "engine/platform/WindowBackend.h"

namespace engine {

class PageWindow : public WindowBackend {
public:
    explicit PageWindow(const LaunchOptions& options);
    ~PageWindow() override;
    int run(Application& app) override;

    struct Impl;

private:
    LaunchOptions options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

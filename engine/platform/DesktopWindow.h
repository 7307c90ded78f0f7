#pragma once
// The desktop program: an SDL2 window with an OpenGL ES 2 context, portrait and scaled to fit
// the screen, resizable (within phone shapes the picture fills the window and follows the view's
// resolution policy; beyond them the whole design shows with bars, engine/platform/FrameFit.h), the mouse and
// touch screens as touches, minimise/restore as the application's background/foreground
// events, Escape as the keypad's escape and the back key as its back, and a vsync'd loop that
// hands the measured frame time to the director. While open, message boxes show as SDL's boxes.
// The window's place and size (and whether it was maximised) are kept in "window.ini" in the
// writable folder when it closes and reused when it opens next, as long as that place is on a
// display now connected; --window gives the size instead.
#include <string>

#include "engine/platform/LaunchOptions.h"
#include "engine/platform/WindowBackend.h"

namespace engine {

class Application;

class DesktopWindow : public WindowBackend {
public:
    explicit DesktopWindow(const LaunchOptions& options);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window, launches `app` and runs until the window closes or the director ends.
    // Returns the exit code (0, or 2 when no window or GL context could be made).
    int run(Application& app) override;

    // The window size the program opens with for a screen of usable height `screenHeight`
    // (points): the design aspect at 90 % of the screen height, at most 1280 high.
    static void initialSize(int screenWidth, int screenHeight, int& width, int& height);

    // Where the window was when it closed last.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool maximised = false;
    };
    static std::string placementFile();
    // False when there is no file or it does not read as a placement.
    static bool readPlacement(const std::string& path, Placement& out);
    static bool writePlacement(const std::string& path, const Placement& p);

private:
    bool open(const char* title, std::string& error);
    void close();
    void pumpEvents(Application& app);
    void syncFrameSize();
    // Shows the frame just drawn: a swap, or the parts that changed (see PartialPresent).
    void present();
    void notePlacement();
    void savePlacement();

    LaunchOptions options_;
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace engine

#pragma once
// The game's application object: the start-up sequence (design resolution, sheets, random
// seed, framework initialisation, first screen, music) and the background/foreground events.
#include <string>

#include "engine/core/Application.h"

class ZuScene;

class AppDelegate : public engine::Application {
public:
    // `firstScreen` builds the first screen (the main menu's creator in the game).
    explicit AppDelegate(ZuScene* (*firstScreen)());
    // Shuts the shared audio engine down before the base class goes, then puts the game's
    // process-wide state back to program start (csEndRun).
    ~AppDelegate() override;

    // Empty when the resource root holds the game's sheets; otherwise what is wrong, naming the
    // folder. Without any sheet every screen would come up empty, so a run does not start.
    static std::string resourceProblem();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    const char* windowTitle() const override { return "Berrywick"; }

private:
    ZuScene* (*firstScreen_)();
};

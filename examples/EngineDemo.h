#pragma once
// A small scene of engine nodes (a gliding box, a spinner, a button), the program the headless
// driver's and the window's tests drive: it needs nothing but the engine.
#include "engine/core/Application.h"
#include "engine/scene/Scene.h"

class EngineDemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    const char* windowTitle() const override { return "Engine demo"; }
};

// The demo scene: "background", a "box" that glides left and right, a spinning "spinner", a
// "button" at (384, 300) that adds a child "tap-N" (popping in) to the "taps" node on every tap.
engine::Scene* createEngineDemoScene();

#pragma once
// Interim first screen: a small engine demo (nodes, a button, actions) that the
// headless driver's tests drive until the game's own first screen takes over.
#include "engine/core/Application.h"
#include "engine/scene/Scene.h"

class EngineDemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The demo scene: "background", a "box" that glides left and right, a spinning "spinner", a
// "button" at (384, 300) that adds a child "tap-N" (popping in) to the "taps" node on every tap.
engine::Scene* createEngineDemoScene();

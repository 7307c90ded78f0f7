#pragma once
// Interim first screen, until the main menu is built: the menu's background and title from the
// game's sheets, the shared helper node and the background music. No buttons yet.
#include "ZuScene.h"
#include "engine/scene/Layer.h"

class hNode;

class csInterim : public engine::Layer {
public:
    static ZuScene* __scene1();
    bool init() override;
    const char* className() const override { return "csInterim"; }
};

#pragma once
// Stands in for the level map where the map is not linked in: the orchard background and, when
// the game asks to go on (csGameLinks::mapNext), the level in the level description generated
// and its pre-level panel opened, as the map does on arrival. Also the first screen of
// `--level N`. __scene1() returns an autoreleased scene owned by the director once run.
#include "ZuScene.h"
#include "engine/scene/Layer.h"

class csMapStandIn : public engine::Layer {
public:
    static ZuScene* __scene1();
    bool init() override;
    void onEnter() override;
    const char* className() const override { return "csMapStandIn"; }
};

#pragma once
// What the pre-level and result panels share: an overlay layer added to the running screen at
// z-order 4128 with a full-screen touch blocker below it, a dark shade that fades in, and a
// content layer that slides in from the right while growing, and out to the left while
// shrinking. The panel is owned by the screen it is added to.
#include "engine/scene/Layer.h"

class ZuMenu;
namespace engine {
class LayerColor;
}

class csPanel : public engine::Layer {
public:
    static constexpr int panelZ = 4128;
    static constexpr int blockerPriority = -31;
    static constexpr int buttonPriority = -32;
    static constexpr float slideTime = 0.3f;
    static constexpr uint8_t shadeOpacity = 196;

    bool init() override;
    // The blocker's handler: swallows the tap.
    void call_none(ZuMenu*) {}
    // Slides the content out and fades the shade, then removes the panel after 0.3 s.
    void slideOut();

    ZuMenu* blocker = nullptr;            // child; null once the panel is leaving
    engine::LayerColor* shade = nullptr;  // child
    engine::Layer* content = nullptr;     // child at z-order 10
};

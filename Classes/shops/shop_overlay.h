#pragma once
// What the two shop overlays share: the invisible full-screen button that swallows touches
// below, the dim layer, the content layer that slides in from the right, the way out, and the
// price colours. Everything made here is a child of the overlay passed in.
#include "ZuMenu.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

class ZuLabelBMFont;

namespace shop_overlay {

constexpr float kSlideTime = 0.3f;
constexpr uint8_t kDimOpacity = 196;
constexpr const char* kBlockerFrame = "p1-01.png";

const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

// An invisible button over the whole screen calling `handler` on `target` (which does nothing),
// at `priority`; null when the frame is missing.
ZuMenu* addBlocker(engine::Node* overlay, engine::Ref* target, ZuMenuHandler handler, int priority);
// A black layer of opacity 196, 868 x 1380 at (-50, -50), fading in.
engine::Node* addDim(engine::Node* overlay);
// The content layer: from (768, 0) at scale 0 to (0, 0) at scale 1.
engine::Node* addContent(engine::Node* overlay);
// The way out: every button stops taking touches, the content slides to (-768, 0) shrinking,
// the dim fades, and the overlay removes itself after 0.3 s.
void close(engine::Node* overlay, engine::Node* content, engine::Node* dim);
// Green when the gold covers `price`, red when it does not.
void colourPrice(ZuLabelBMFont* label, int price);

}  // namespace shop_overlay

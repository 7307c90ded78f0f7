/*
 * Builds the common layers of a shop overlay and animates them in and out. The blocker, dim and
 * content layers go in at z -2, -1 and 0, so the shop's own widgets belong in the content layer to
 * slide with it. close() takes the same content and dim nodes back, plays the reverse movement and
 * ends with the overlay's removal.
 */
#include "shops/shop_overlay.h"

#include <functional>

#include "ZuLabelBMFont.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "player/shop_lg.h"

using engine::Vec2;

namespace shop_overlay {

ZuMenu* addBlocker(engine::Node* overlay, engine::Ref* target, ZuMenuHandler handler, int priority) {
    ZuMenu* m = ZuMenu::create(nullptr, kBlockerFrame, target, handler);
    if (!m) return nullptr;
    m->setZuMenuPriority(priority);
    m->setOpacity(0);
    overlay->addChild(m, -2);
    return m;
}

engine::Node* addDim(engine::Node* overlay) {
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), 868, 1380);
    dim->setPosition(Vec2(-50, -50));
    dim->setOpacity(0);
    dim->runAction(engine::FadeTo::create(kSlideTime, kDimOpacity));
    overlay->addChild(dim, -1);
    return dim;
}

engine::Node* addContent(engine::Node* overlay) {
    engine::Layer* content = engine::Layer::create();
    content->setPosition(Vec2(768, 0));
    content->setScale(0);
    content->runAction(engine::Spawn::create(engine::MoveTo::create(kSlideTime, Vec2(0, 0)),
                                             engine::ScaleTo::create(kSlideTime, 1.0f)));
    overlay->addChild(content, 0);
    return content;
}

namespace {
// Walks the whole subtree, because buttons sit inside the content layer as well as directly on the
// overlay.
void disableButtons(engine::Node* node) {
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menu->setEnabled(false);
    for (engine::Node* child : node->getChildren()) disableButtons(child);
}
}  // namespace

void close(engine::Node* overlay, engine::Node* content, engine::Node* dim) {
    // A tap on a button of an overlay on its way out would buy a second time.
    disableButtons(overlay);
    if (content) {
        // Closing may begin during the entry slide, whose MoveTo would otherwise keep pulling the
        // content towards (0, 0).
        content->stopAllActions();
        content->runAction(engine::Spawn::create(engine::MoveTo::create(kSlideTime, Vec2(-768, 0)),
                                                 engine::ScaleTo::create(kSlideTime, 0.0f)));
    }
    if (dim) {
        dim->stopAllActions();
        dim->runAction(engine::FadeTo::create(kSlideTime, 0));
    }
    // The wait equals the exit slide, so the overlay and its children stay until the movement is
    // over.
    overlay->runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime), engine::RemoveSelf::create()));
}

void colourPrice(ZuLabelBMFont* label, int price) {
    if (!label) return;
    // A negative price counts as 0; cast directly it would become a huge unsigned number and show
    // red.
    label->setColor(shop_lg::goldsNum() >= static_cast<unsigned>(price < 0 ? 0 : price) ? kGreen : kRed);
}

}  // namespace shop_overlay

/*
 * Builds the layers a derived panel fills and slides them in, then slides them out and removes the
 * panel. A derived init() must run csPanel::init() first, because content exists only after it,
 * and hangs its widgets on content so that they move and scale together.
 */
#include "panels/csPanel.h"

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "engine/actions/Actions.h"
#include "engine/scene/LayerColor.h"

using engine::Vec2;

bool csPanel::init() {
    if (!Layer::init()) return false;
    blocker = ZuMenu::create(nullptr, "p1-01.png", this,
                             menu_new_selector(__FILE__, __LINE__, "csPanel::call_none", zu_menu_selector(csPanel::call_none)));
    if (blocker) {
        blocker->setZuMenuPriority(blockerPriority);
        blocker->setPosition(zu_pos_mm(0, 0));
        // Hidden by opacity alone, so the button stays in place and takes taps.
        if (engine::Node* picture = blocker->getNormalSprite()) picture->setOpacity(0);
        if (engine::Node* picture = blocker->getSelectedSprite()) picture->setOpacity(0);
        addChild(blocker, -100);
    }
    shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 868, 1380);
    if (shade) {
        shade->setPosition(Vec2(-50, -50));
        addChild(shade, 0);
        shade->runAction(engine::FadeTo::create(slideTime, shadeOpacity));
    }
    content = engine::Layer::create();
    content->setPosition(Vec2(768, 0));
    content->setScale(0);
    addChild(content, 10);
    content->runAction(engine::Spawn::create(engine::MoveTo::create(slideTime, Vec2(0, 0)),
                                             engine::ScaleTo::create(slideTime, 1.0f)));
    return true;
}

void csPanel::slideOut() {
    blocker = nullptr;
    if (content) {
        // A panel closed early may still be sliding in; the old actions would pull position and
        // scale against the new ones.
        content->stopAllActions();
        content->runAction(engine::Spawn::create(engine::MoveTo::create(slideTime, Vec2(-768, 0)),
                                                 engine::ScaleTo::create(slideTime, 0.0f)));
    }
    if (shade) {
        shade->stopAllActions();
        shade->runAction(engine::FadeTo::create(slideTime, 0));
    }
    // Runs on the panel itself, so stopping the children's actions leaves it alone.
    runAction(engine::Sequence::create(engine::DelayTime::create(slideTime), engine::RemoveSelf::create()));
}

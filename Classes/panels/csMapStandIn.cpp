/*
 * Shows a background in place of the map and, if the game asked to go on, generates the waiting
 * level and opens its panel once the scene has entered.
 */
#include "panels/csMapStandIn.h"

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuSprite.h"
#include "game/csGameLinks.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "panels/csPlay.h"
#include "player/PageData.h"

ZuScene* csMapStandIn::__scene1() {
    PageData::shareInstance();
    return zu_build_scene<csMapStandIn>("csMapStandIn", &csMapStandIn::__scene1);
}

bool csMapStandIn::init() {
    if (!Layer::init()) return false;
    if (ZuSprite* background = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p1-01.png")) {
        zu_anchor_mb(background);
        background->setPosition(zu_pos_mb(0, 0));
        addChild(background, -9988);
    }
    addChild(hNode::create(PageData::shareDatac()->soundOn != 0));
    return true;
}

void csMapStandIn::onEnter() {
    Layer::onEnter();
    zu_setNewestSceneForMenu(getParent());
    // The panel goes on the running scene, which this one is only once it has entered.
    scheduleOnce(
        [](float) {
            csGameLinks& links = csGameLinks::share();
            if (!links.mapNext) return;
            // Cleared before the panel opens, so entering this scene again does not open another
            // one.
            links.mapNext = false;
            csGD* gd = share_sgd();
            // The number was already advanced by whoever set mapNext; this rebuilds everything
            // else from it.
            gd->setData(gd->level);
            csPlay::create();
        },
        0.0f, "open");
}

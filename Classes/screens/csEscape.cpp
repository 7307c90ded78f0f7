/*
 * Turns one key press into at most one step back: the checks run from the topmost panel down, and
 * the first that applies ends the function. Panels are found through their static pointers, and
 * only when none takes the key does the running scene's name decide. A name without a branch, such
 * as csMain, leaves the press without effect.
 */
#include "screens/csEscape.h"

#include <cstring>

#include "ZuMenu.h"
#include "ZuScene.h"
#include "engine/core/Director.h"
#include "helpers/hNode.h"
#include "screens/csMain.h"
#include "screens/csMap.h"
#include "screens/csPause.h"
#include "shops/shop_gold.h"
#include "shops/shop_prop.h"

void cs_escape() {
    engine::Director* director = engine::Director::getInstance();
    auto* screen = dynamic_cast<ZuScene*>(director->getRunningScene());
    // A screen being left (or not yet shown) takes no key, as its buttons take no tap.
    if (!screen || screen != zu_getNewestSceneForMenu()) return;

    // A gold shop that is already closing is passed over, so the press reaches whatever lies below
    // it.
    if (shop_gold::shop_ct && !shop_gold::shop_ct->isClosing()) {
        hNode::playSound();
        shop_gold::shop_ct->call_back(nullptr);
        return;
    }
    if (shop_prop::prop_ct && !shop_prop::prop_ct->isClosing()) {
        hNode::playSound();
        shop_prop::prop_ct->call_back(nullptr);
        return;
    }
    if (csPause::oncep) {
        csPause::oncep->call_back(nullptr);
        return;
    }
    const char* name = screen->getSceneName();
    if (std::strcmp(name, "csGame") == 0 || std::strcmp(name, "csBoard") == 0) {
        hNode::playSound();
        csPause::create();
    } else if (std::strcmp(name, "csMap") == 0) {
        hNode::playSound();
        zu_goto_scene("csMain", &csMain::__scene1);
    } else if (std::strcmp(name, "csHelp") == 0) {
        hNode::playSound();
        zu_goto_scene("csMap", &csMap::__scene1);
    }
}

void cs_install_escape() { engine::Director::getInstance()->getKeypadDispatcher()->setEscapeHandler(&cs_escape); }

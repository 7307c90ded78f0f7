/*
 * Builds the pause panel over the running scene and carries out what its buttons ask. create()
 * attaches a panel and records it in oncep; init() lays out the pictures and buttons, whose tags
 * call_menu() later switches on. The blocker doubles as the open/closing flag: once call_back()
 * has removed it, isClosing() makes both handlers ignore taps while the panel slides out. Sound
 * changes are saved to the player record at once, while restart and leave go through
 * zu_goto_scene().
 */
#include "screens/csPause.h"

#include <cstdio>

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuScene.h"
#include "ZuSprite.h"
#include "bridge/ZuPlatform.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "screens/csMap.h"
#include "shops/shop_overlay.h"

namespace {

constexpr const char* kTag = "screens";
constexpr const char* kMusic = "music/beijing.mp3";
constexpr const char* kPanel = "p2-02.png1";
constexpr const char* kClose = "p2-01.png1";
constexpr const char* kTitle = "p15-01.png1";
// Picture numbers, not tags: p15-02 to p15-07 are the buttons, while p15-01 is the title.
constexpr int kFirstButton = 2, kLastButton = 7;

}  // namespace

csPause* csPause::oncep = nullptr;

// By the time a closed panel is destroyed, oncep may already name a newer one, so it is cleared
// only if it still points here.
csPause::~csPause() {
    if (oncep == this) oncep = nullptr;
}

csPause* csPause::create() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (oncep || !scene) return nullptr;
    auto* panel = new csPause();
    if (!panel->init()) {
        panel->release();
        ENGINE_LOGE(kTag, "pause panel: could not be built");
        return nullptr;
    }
    panel->autorelease();
    scene->addChild(panel, zOrder);
    oncep = panel;
    return panel;
}

bool csPause::init() {
    if (!Layer::init()) return false;
    blocker_ = shop_overlay::addBlocker(
        this, this, menu_new_selector(__FILE__, __LINE__, "csPause::call_none", zu_menu_selector(csPause::call_none)),
        blockerPriority);
    // Without a blocker isClosing() would be true from the start and the buttons would ignore
    // their taps, so building fails here.
    if (!blocker_) return false;
    dim_ = shop_overlay::addDim(this);
    content_ = shop_overlay::addContent(this);
    reorderChild(content_, zContent);

    ZuSprite* panel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, kPanel);
    if (!panel) return false;
    content_->addChild(panel, -1);
    ZuMenu* close = ZuMenu::create(
        nullptr, kClose, this, menu_new_selector(__FILE__, __LINE__, "csPause::call_back", zu_menu_selector(csPause::call_back)));
    if (!close) return false;
    close->setZuMenuPriority(buttonPriority);
    content_->addChild(close, 1);
    zu_a_to_b(kPanel, panel, kClose, close);
    if (ZuSprite* title = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, kTitle)) {
        content_->addChild(title, 1);
        zu_a_to_b(kPanel, panel, kTitle, title);
    }
    // The number i gives both picture and tag: 4 loads p15-04.png1 and gets tag 1504, tagSoundOff.
    // A button that cannot be made is skipped and the panel still opens; button() then returns
    // null for its tag, which showSoundButtons() tolerates.
    for (int i = kFirstButton; i <= kLastButton; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "p15-%02d.png1", i);
        ZuMenu* b = ZuMenu::create(
            nullptr, frame, this, menu_new_selector(__FILE__, __LINE__, "csPause::call_menu", zu_menu_selector(csPause::call_menu)));
        if (!b) continue;
        b->setZuMenuPriority(buttonPriority);
        content_->addChild(b, i, 1500 + i);
        zu_a_to_b(kPanel, panel, frame, b);
    }
    showSoundButtons(PageData::shareDatac()->soundOn != 0);
    return true;
}

ZuMenu* csPause::button(int tag) const {
    return content_ ? dynamic_cast<ZuMenu*>(content_->getChildByTag(tag)) : nullptr;
}

void csPause::showSoundButtons(bool soundOn) {
    if (ZuMenu* off = button(tagSoundOff)) off->setVisible(soundOn);
    if (ZuMenu* on = button(tagSoundOn)) on->setVisible(!soundOn);
}

void csPause::call_menu(ZuMenu* menu) {
    if (!menu || isClosing()) return;
    pdata_type* record = PageData::shareDatac();
    switch (menu->getTag()) {
        case tagSoundOff:
            showSoundButtons(false);
            hNode::StopBack();
            hNode::setSound(false);
            record->soundOn = 0;
            PageData::save();
            return;
        case tagSoundOn:
            showSoundButtons(true);
            hNode::setSound(true);
            record->soundOn = 1;
            PageData::save();
            hNode::PlayBack(kMusic);
            return;
        default:
            break;
    }
    // The sound buttons have returned by now, so this click belongs to the other four.
    hNode::playSound();
    switch (menu->getTag()) {
        case tagRestart: {
            // The same generated level again with fresh counters, on a new game screen.
            share_sgd()->reset_gd();
            // The cast gives null when the running scene is no ZuScene; then, or without a stored
            // creator, the panel stays open and the error is logged.
            auto* screen = dynamic_cast<ZuScene*>(engine::Director::getInstance()->getRunningScene());
            if (screen && screen->getSceneCreator()) {
                zu_goto_scene(screen->getSceneName(), screen->getSceneCreator());
            } else {
                ENGINE_LOGE(kTag, "pause panel: the screen below cannot be built again; nothing restarts");
            }
            break;
        }
        case tagLeave:
            zu_goto_scene("csMap", &csMap::__scene1);
            break;
        case tagShare:
            zu_share_screen_gbk("");
            break;
        case tagMoreApps:
            zu_show_moreapps();
            break;
        default:
            break;
    }
}

void csPause::call_back(ZuMenu*) {
    if (isClosing()) return;
    hNode::playSound();
    // The blocker goes at once: play takes touches again while the panel slides away.
    blocker_->removeFromParent();
    blocker_ = nullptr;
    // Cleared now rather than left to the destructor, so create() can open a new panel while this
    // one is still sliding out.
    if (oncep == this) oncep = nullptr;
    shop_overlay::close(this, content_, dim_);
    hNode::StopBack();
}

#include "screens/csMain.h"

#include <cstdio>

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuSprite.h"
#include "bridge/ZuMenuAndroidPrivacyPolicy.h"
#include "bridge/ZuPlatform.h"
#include "engine/actions/Actions.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "screens/csMap.h"
#include "screens/csPictureWarmer.h"

namespace {

constexpr const char* kMusic = "music/beijing.mp3";
constexpr int kFirstButton = 3, kLastButton = 5;

}  // namespace

ZuScene* csMain::__scene1() { return zu_build_scene<csMain>("csMain", &csMain::__scene1); }

bool csMain::init() {
    if (!Layer::init()) return false;
    csPictureWarmer::finish();  // what the launch decoded ahead for this screen

    if (ZuSprite* background = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p1-01.png")) {
        zu_anchor_mb(background);
        background->setPosition(zu_pos_mb(0, 0));
        addChild(background, zBackground);
    }

    helper_ = hNode::create(PageData::shareDatac()->soundOn != 0);
    addChild(helper_);

    if (ZuSprite* title = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p1-02.png1")) {
        addChild(title, zItems, tagTitle);
        title->setScale(0);
        title->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f),
                                                  engine::ScaleTo::create(0.1f, 1.0f), hNode::make_scale(title)));
    }

    for (int n = kFirstButton; n <= kLastButton; ++n) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "p1-%02d.png1", n);
        ZuMenu* button = ZuMenu::create(
            nullptr, frame, this,
            menu_new_selector(__FILE__, __LINE__, "csMain::call_menu", zu_menu_selector(csMain::call_menu)));
        if (!button) continue;
        addChild(button, zItems, 100 + n);
        button->setScale(0);
        // One after another, 0.1 s apart, once the title has popped up.
        button->runAction(engine::Sequence::create(engine::DelayTime::create(n * 0.1f + 0.2f),
                                                   engine::ScaleTo::create(0.3f, 1.0f), hNode::make_scale(button)));
    }

    hNode::PlayBack(kMusic);
    setTouchEnabled(true);
    ZuMenuAndroidPrivacyPolicy::Create(this, 0.5f, 0.03f);
    // The level map comes next: its sheet, the status bar's sheet and the numbers' font decode
    // while the menu pops in.
    csPictureWarmer::start({"map.png", "p4.png", "font/d-32.png"});
    // Handed over as soon as they are decoded: held here, decoded, they would take twice what
    // the renderer keeps of them for as long as the menu shows.
    schedule(
        [this](float) {
            csPictureWarmer::poll();
            if (!csPictureWarmer::busy()) unschedule("warmer");
        },
        0.1f, engine::kRepeatForever, 0.1f, "warmer");
    return true;
}

void csMain::call_menu(ZuMenu* menu) {
    hNode::playSound();
    switch (menu ? menu->getTag() : 0) {
        case tagPlay:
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

void csMain::keyBackClicked() { zu_try_pop_scene(this); }

/*
 * Builds the help page as two pictures and a back button on one layer inside a vertical scroll
 * view. init() creates the three items first, because their heights decide the height of the page
 * and then their own places on it. Both the scroll view and the button report back to this layer.
 */
#include "screens/csHelp.h"

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuSprite.h"
#include "engine/scene/Sprite.h"
#include "helpers/hNode.h"
#include "screens/csMap.h"

using engine::Vec2;

namespace {
constexpr const char* kMusic = "music/beijing.mp3";
}

ZuScene* csHelp::__scene1() { return zu_build_scene<csHelp>("csHelp", &csHelp::__scene1); }

bool csHelp::init() {
    if (!Layer::init()) return false;
    const float W = zu_pos_width(), H = zu_pos_height();

    hNode::PlayBack(kMusic);

    if (engine::Sprite* background = engine::Sprite::create("p25-01.png")) {
        setAp_mb(background);
        background->setPosition(zu_pos_mb(0, 0));
        addChild(background, zBackground);
    }

    ZuSprite* pictureA = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p25-02.png");
    ZuSprite* pictureB = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p25-03.png");
    ZuMenu* back = ZuMenu::create(
        nullptr, "p25-04.png", this,
        menu_new_selector(__FILE__, __LINE__, "csHelp::call_back", zu_menu_selector(csHelp::call_back)));
    if (!pictureA || !pictureB || !back) return false;
    const float hA = pictureA->getContentSize().height;
    const float hB = pictureB->getContentSize().height;
    const float hM = back->getContentSize().height;

    scroll_ = ZuScrollView::create();
    scroll_->setDelegate(this);
    scroll_->setContentSize(engine::Size(W, hA + hB + hM + pageSlack));
    scroll_->setViewSize(zu_pos_size());
    scroll_->setPosition(zu_pos_origin());
    scroll_->setDirection(ZuScrollViewDirectionVertical);
    // The top of the page at the top of the window.
    scroll_->setContentOffset(Vec2(0, H - scroll_->getContentSize().height), false);
    addChild(scroll_, 0);

    engine::Layer* page = engine::Layer::create();
    page->setPosition(Vec2(0, 0));
    scroll_->addChild(page);
    page->addChild(pictureA);
    page->addChild(pictureB);
    page->addChild(back);

    // Items are stacked upward from the foot. A button 100 high has its centre at 100 and its top
    // at 150, and the gap of 80 puts the lower picture's bottom edge at 230. The upper picture
    // ends 30 below the page's top, the marginTop counted in pageSlack.
    back->setPosition(Vec2(W / 2, hM / 2 + marginBottom));
    pictureB->setPosition(Vec2(W / 2, hM + marginBottom + gapButton + hB / 2));
    pictureA->setPosition(Vec2(W / 2, hM + marginBottom + gapButton + hB + gapPictures + hA / 2));
    return true;
}

void csHelp::call_back(ZuMenu*) {
    hNode::playSound();
    zu_goto_scene("csMap", &csMap::__scene1);
}

void csHelp::keyBackClicked() { zu_try_pop_scene(this); }

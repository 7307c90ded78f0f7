/*
 * Shows the menu's background and title, adds the helper node with the saved sound setting, and
 * starts the music. Each picture is optional: if its sprite cannot be made, the rest of the screen
 * still appears.
 */
#include "csInterim.h"

#include "ZuLayout.h"
#include "ZuSprite.h"
#include "engine/actions/Actions.h"
#include "helpers/hNode.h"
#include "player/PageData.h"

ZuScene* csInterim::__scene1() { return zu_build_scene<csInterim>("csInterim", &csInterim::__scene1); }

bool csInterim::init() {
    if (!Layer::init()) return false;
    ZuSprite* background = ZuSprite::zucreate(nullptr, 0, nullptr, "p1-01.png");
    if (background) {
        zu_anchor_mb(background);
        background->setPosition(zu_pos_mb(0, 0));
        addChild(background, -9988);
    }
    addChild(hNode::create(PageData::shareDatac()->soundOn != 0));
    ZuSprite* title = ZuSprite::zucreate(nullptr, 0, nullptr, "p1-02.png1");
    if (title) {
        addChild(title, 10, 102);
        // Starts invisible, grows past full size to 1.2, settles at 1.0, then hands over to the
        // helper's action.
        title->setScale(0);
        title->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f),
                                                  engine::ScaleTo::create(0.1f, 1.0f), hNode::make_scale(title)));
    }
    hNode::PlayBack("music/beijing.mp3");
    return true;
}

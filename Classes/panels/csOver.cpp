/*
 * Shows the panel that ends an attempt, as a pass, an offer to continue or a failure, and carries
 * out the button chosen. create replaces an open panel and initMode picks the builder for the
 * mode; the close buttons lead to call_back and the others to call_menu. Results leave through
 * shared state: the level description's counters, the player record and the csGameLinks flags that
 * the map reads. A null blocker marks a panel that is closing, and both handlers then ignore taps.
 */
#include "panels/csOver.h"

#include <algorithm>
#include <cstdio>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuParticle.h"
#include "ZuSprite.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "game/csGameRules.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "panels/csPlay.h"
#include "player/PageData.h"
#include "player/shop_lg.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "over";
const engine::Color3B kTint(196, 64, 64);
}  // namespace

csOver* csOver::oncep = nullptr;

// Returns null for an unknown mode, without a running scene or when building fails. An open panel
// is closed before the last two are known, so it goes even if no new one appears.
csOver* csOver::create(int mode) {
    if (mode < 0 || mode > 2) return nullptr;
    if (oncep) oncep->close();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    csOver* panel = new csOver();
    oncep = panel;
    if (!panel->initMode(mode)) {
        oncep = nullptr;
        // Deleted directly because the panel is not autoreleased until its build has succeeded.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    running->addChild(panel, panelZ);
    return panel;
}

csOver::~csOver() {
    // A closed panel can be destroyed after its successor was created, so it may clear the pointer
    // only while that still names itself.
    if (oncep == this) oncep = nullptr;
}

void csOver::close() {
    blocker = nullptr;
    if (oncep == this) oncep = nullptr;
    // Removed on the next step of the action manager: the button that asked may still be
    // finishing its touch.
    setVisible(false);
    // Must come before runAction, or it would stop the removal as well.
    stopAllActions();
    runAction(engine::RemoveSelf::create());
}

// The price depends on the continues already bought in this attempt, so it has to be read before
// that count goes up.
unsigned csOver::goon_gold() {
    const csGD* gd = sharec_sgd();
    return csGameRules::goonGold(gd->continues, gd->level);
}

unsigned csOver::pass_gold() {
    const csGD* gd = sharec_sgd();
    // The record's level is signed; without the floor at 0 a negative one would turn into a huge
    // unsigned number.
    return csGameRules::passGold(gd->level, static_cast<unsigned>(std::max(0, PageData::shareDatac()->levelReached)));
}

// 256 is the pass sound and 257..259 belong to stars one to three, matching the 256 + i that
// addStars computes.
void csOver::playById(int id) {
    switch (id) {
        case 256: hNode::s_playmusic("chenggong.mp3"); break;
        case 257: hNode::s_playmusic("xx1.wav"); break;
        case 258: hNode::s_playmusic("xx2.wav"); break;
        case 259: hNode::s_playmusic("xx3.wav"); break;
        default: break;
    }
}

bool csOver::initMode(int m) {
    // Kept for later: goNext and call_back act differently by mode.
    mode = m;
    setName("csOver");
    if (!csPanel::init()) return false;
    switch (m) {
        case csGame::overPassed: buildPassed(); break;
        case csGame::overContinue: buildContinue(); break;
        default: buildFailed(); break;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(1.3f), engine::CallFunc::create([] { saveLASTEP(); })));
    return true;
}

// The tag is what call_menu switches on. Returns null when the item cannot be made, so callers
// that go on to use the button test it first.
ZuMenu* csOver::addButton(const char* frame, int tag, int z) {
    ZuMenu* b = ZuMenu::create(nullptr, frame, this,
                               menu_new_selector(__FILE__, __LINE__, "csOver::call_menu", zu_menu_selector(csOver::call_menu)));
    if (!b) return nullptr;
    b->setZuMenuPriority(buttonPriority);
    content->addChild(b, z, tag);
    return b;
}

void csOver::addLabel(const char* text, const Vec2& at, const char* name, bool tinted) {
    ZuLabelBMFont* l = ZuLabelBMFont::create(text, "font/d-64.fnt");
    if (!l) return;
    l->setName(name);
    l->setPosition(at);
    if (tinted) l->setColor(kTint);
    // Starts invisible, waits 0.3 s and grows for 0.3 s, so the text is at full size after 0.6 s.
    l->setScale(0);
    l->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.3f, 1.0f)));
    content->addChild(l, 20);
}

// Index 0 is the base picture, shown at once even with no stars earned; each star is laid over it.
// Two stars load p2-03, p2-04 and p2-05.
void csOver::addStars(bool withEffects) {
    // The cap keeps the index into starSprites and the picture number within the four used here.
    const unsigned stars = std::min(sharec_sgd()->stars, 3u);
    for (unsigned i = 0; i <= stars; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p2-%02u.png1", i + 3);
        ZuSprite* s = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        if (!s) continue;
        starSprites[i] = s;
        content->addChild(s, static_cast<int>(i) + 5);
        if (i == 0) continue;
        s->setScale(0);
        // The stars appear in turn, at 0.5, 0.8 and 1.1 s.
        const float delay = i * 0.3f + 0.2f;
        engine::Node* sparkle = nullptr;
        if (withEffects) {
            if (ZuCCParticleSystemQuad* p = zu_particle_clone("part/xingxing2.plist")) {
                // Hidden until its star's turn, then emits for 2 s. The half second between
                // stopping and removal lets the last particles fade.
                p->setVisible(false);
                p->setPosition(s->getPosition());
                content->addChild(p, 30);
                sparkle = p;
                p->runAction(engine::Sequence::create(
                    engine::DelayTime::create(delay), engine::Show::create(), engine::DelayTime::create(2.0f),
                    engine::CallFunc::create([p] { p->stopSystem(); }), engine::DelayTime::create(0.5f),
                    engine::RemoveSelf::create()));
            }
        }
        const int id = 256 + static_cast<int>(i);
        s->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([withEffects, id] {
                if (withEffects) playById(id);
            }),
            engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.3f, 1.0f)));
        (void)sparkle;
    }
}

void csOver::buildPassed() {
    const csGD* gd = sharec_sgd();
    if (ZuSprite* panel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-02.png1")) content->addChild(panel, -1);
    if (ZuMenu* close = ZuMenu::create(nullptr, "p2-01.png1", this,
                                       menu_new_selector(__FILE__, __LINE__, "csOver::call_back",
                                                         zu_menu_selector(csOver::call_back)))) {
        close->setZuMenuPriority(buttonPriority);
        content->addChild(close, 3, 1601);
    }
    ZuSprite* title = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p16-01.png1");
    // The labels below are placed relative to the title, so a fixed point stands in if its picture
    // cannot be loaded.
    const Vec2 t = title ? title->getPosition() : zu_pos_mm(0, 40);
    if (title) content->addChild(title, 1);
    addStars(true);
    // Plays at 1.2 s, just after the third star has started at 1.1 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::CallFunc::create([] { playById(256); })));
    if (ZuCCParticleSystemQuad* p = zu_particle_clone("part/fullstart.plist")) {
        p->setPosition(zu_pos_mm(0, 0));
        content->addChild(p, 40);
    }
    char text[24];
    std::snprintf(text, sizeof text, "%u", gd->level + 1);
    addLabel(text, t + Vec2(130, 88), "level", false);
    std::snprintf(text, sizeof text, "%u", gd->score);
    addLabel(text, t + Vec2(80, -17), "score", true);
    std::snprintf(text, sizeof text, "%u", gd->goldWon);
    addLabel(text, t + Vec2(80, -98), "gold", true);
    // Makes the buttons tagged 1602 and 1603, which start to grow at 0.5 and 0.6 s.
    for (int i = 2; i <= 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p16-%02d.png1", i);
        ZuMenu* b = addButton(name, 1600 + i, 4);
        if (!b) continue;
        b->setScale(0);
        b->runAction(engine::Sequence::create(engine::DelayTime::create(i * 0.1f + 0.3f), engine::ScaleTo::create(0.3f, 1.0f),
                                              hNode::make_scale(b)));
        // There is nothing to go on to after the last level; call_menu refuses tagNext by the same
        // test.
        if (i == 3 && gd->level >= static_cast<unsigned>(lastLevel)) {
            b->setEnabled(false);
            b->setColor(engine::Color3B(128, 128, 128));
            if (engine::Node* n = b->getNormalSprite()) n->setColor(engine::Color3B(128, 128, 128));
        }
    }
    // Progress is recorded as soon as the panel is built, so it does not depend on which button is
    // pressed.
    raiseLevelReached();
}

void csOver::raiseLevelReached() {
    const csGD* gd = sharec_sgd();
    pdata_type* record = PageData::shareDatac();
    // Only a level at or beyond the record raises it, and by one: winning 11 with 11 reached gives
    // 12, and a repeated call then stops here.
    if (static_cast<int>(gd->level) < record->levelReached) return;
    record->levelReached = std::min(record->levelReached + 1, lastLevel);
    csGameLinks::share().mapUnlock = true;
    // Saved at once: a crash or a kill right after the win must not lose the new level.
    PageData::save();
    ENGINE_LOGI(kTag, "level reached is now %d", record->levelReached + 1);
}

void csOver::buildContinue() {
    if (ZuSprite* panel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p17-02.png1")) content->addChild(panel, -1);
    if (ZuMenu* close = ZuMenu::create(nullptr, "p17-01.png1", this,
                                       menu_new_selector(__FILE__, __LINE__, "csOver::call_back",
                                                         zu_menu_selector(csOver::call_back)))) {
        close->setZuMenuPriority(buttonPriority);
        content->addChild(close, 3, 1701);
    }
    if (ZuSprite* offer = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p17-03.png1")) content->addChild(offer, 2);
    // The price is placed beside its button, so without the button there is no price.
    if (ZuMenu* b = addButton("p17-04.png1", tagContinue, 4)) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", goon_gold());
        addLabel(text, b->getPosition() + Vec2(100, 5), "price", false);
    }
}

void csOver::buildFailed() {
    const csGD* gd = sharec_sgd();
    if (ZuSprite* panel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-02.png1")) content->addChild(panel, -1);
    if (ZuMenu* close = ZuMenu::create(nullptr, "p2-01.png1", this,
                                       menu_new_selector(__FILE__, __LINE__, "csOver::call_back",
                                                         zu_menu_selector(csOver::call_back)))) {
        close->setZuMenuPriority(buttonPriority);
        content->addChild(close, 3, 1801);
    }
    ZuSprite* title = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p18-01.png1");
    const Vec2 t = title ? title->getPosition() : zu_pos_mm(0, 60);
    if (title) content->addChild(title, 1);
    addStars(false);
    char text[24];
    std::snprintf(text, sizeof text, "%u", gd->score);
    addLabel(text, t + Vec2(0, -57), "score", true);
    addButton("p18-02.png1", tagRetry, 100);
    if (ZuMenu* skip = addButton("p18-03.png1", tagSkip, 100)) {
        // On the last level skipping is greyed out and shows no price.
        if (gd->level >= static_cast<unsigned>(lastLevel)) {
            skip->setEnabled(false);
            if (engine::Node* n = skip->getNormalSprite()) n->setColor(engine::Color3B(128, 128, 128));
        } else {
            std::snprintf(text, sizeof text, "%u", pass_gold());
            ZuLabelBMFont* price = ZuLabelBMFont::create(text, "font/d-64.fnt");
            if (price) {
                price->setName("price");
                price->setPosition(skip->getPosition() + Vec2(130, 0));
                // Added directly at depth 110 because addLabel uses 20, which would put the price
                // beneath this button at 100.
                content->addChild(price, 110);
            }
        }
    }
    hNode::s_playmusic("shibai.wav");
}

void csOver::goNext() {
    csGD* gd = share_sgd();
    // Cleared after a pass only; a paid skip also comes through here and leaves it unchanged.
    if (mode == csGame::overPassed) csPlay::need_sublives = 0;
    // The flag and the new level are set before gotoMap, because the map reads both on arrival to
    // open the next level.
    csGameLinks::share().mapNext = true;
    gd->level = std::min<unsigned>(gd->level + 1, csGD::maxLevel);
    close();
    csGameLinks::share().gotoMap();
}

void csOver::call_menu(ZuMenu* button) {
    if (!button || !blocker) return;
    if (!hNode::lock_tap()) return;
    hNode::playSound();
    csGD* gd = share_sgd();
    switch (button->getTag()) {
        case tagReplay:
        case tagRetry:
            // Zeroes the counters but keeps board, goals and budget, so the new game scene plays
            // the same level again.
            gd->reset_gd();
            close();
            zu_goto_scene("csGame", &csGame::__scene1);
            break;
        case tagContinue: {
            const unsigned price = goon_gold();
            // Too little gold opens the shop and leaves this panel standing, so the offer can be
            // taken afterwards.
            if (shop_lg::goldsNum() < price) {
                csGameLinks::share().openGoldShop();
                break;
            }
            shop_lg::sub_golds(price);
            // Bought moves are counted apart and moves keeps the original budget. A later pass
            // then goes into the history as a failure, since sk_result checks movesBought.
            gd->movesBought += csGameRules::extraMoves(gd->moves);
            gd->continues += 1;
            // The finished game is still there behind the panel; resetting its end state and touch
            // lets it carry on from the same board.
            if (csGame* game = csGame::oncep) {
                game->over = false;
                game->ending = false;
                game->overMode = -1;
                game->setTouchEnabled(true);
            }
            // Dropped before the slide, so that a panel created meanwhile does not call close() on
            // this one.
            if (oncep == this) oncep = nullptr;
            slideOut();
            break;
        }
        case tagSkip: {
            // Read before raiseLevelReached, which changes the record this price is worked out
            // from.
            const unsigned price = pass_gold();
            if (shop_lg::goldsNum() < price) {
                csGameLinks::share().openGoldShop();
                break;
            }
            shop_lg::sub_golds(price);
            // A paid skip opens the next level, as a pass would.
            raiseLevelReached();
            goNext();
            break;
        }
        case tagNext:
            if (gd->level >= static_cast<unsigned>(lastLevel)) break;
            goNext();
            break;
        default:
            break;
    }
}

// Closing a passed or failed panel leads to the map. Closing the continue offer declines it, and
// the failed panel takes its place.
void csOver::call_back(ZuMenu* button) {
    if (!blocker) return;
    if (mode != csGame::overContinue) {
        blocker = nullptr;
        hNode::playSound();
        close();
        csGameLinks::share().gotoMap();
        return;
    }
    if (button) hNode::playSound();
    // Must precede create() below, which closes whatever oncep names and would hide this panel
    // before it has slid out.
    if (oncep == this) oncep = nullptr;
    slideOut();
    // The game's mode is switched first, so it already says failed when the new panel is built.
    if (csGame* game = csGame::oncep) game->overMode = csGame::overFailed;
    create(csGame::overFailed);
}

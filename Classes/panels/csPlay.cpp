/*
 * Builds the pre-level panel from the current csGD level and the player record, keeps its prop
 * counts current and handles its buttons. create() claims oncep before init() runs and gives it
 * back when init() fails. init() lays out stars, level number, props and goal, then schedules
 * upNum, which rereads the counts from shop_lg. The tap handlers do nothing once blocker is null:
 * starting the level or closing clears it together with oncep, so a second tap has no effect and a
 * new panel may open while the old one slides out.
 */
#include "panels/csPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuParticle.h"
#include "ZuSprite.h"
#include "base/zu_rand.h"
#include "board/csCandy.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "game/gboss_type.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "player/shop_lg.h"

using engine::Vec2;

csPlay* csPlay::oncep = nullptr;
uint8_t csPlay::need_sublives = 1;

csPlay* csPlay::create() {
    if (oncep) return nullptr;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    csPlay* panel = new csPlay();
    oncep = panel;
    if (!panel->init()) {
        oncep = nullptr;
        delete panel;
        return nullptr;
    }
    // Gives up the creation reference; from here the running screen's reference keeps the panel
    // alive.
    panel->autorelease();
    running->addChild(panel, panelZ);
    return panel;
}

csPlay::~csPlay() {
    // A closed panel lives on for the 0.3 s of its slide, and a newer one may have taken oncep by
    // then; the test keeps the old panel from clearing the new one's pointer.
    if (oncep == this) oncep = nullptr;
}

bool csPlay::init() {
    setName("csPlay");
    if (!csPanel::init()) return false;
    const csGD* gd = sharec_sgd();
    const pdata_type* record = PageData::shareDatac();
    if (ZuSprite* panel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-02.png1")) content->addChild(panel, -1);
    if (ZuMenu* close = ZuMenu::create(nullptr, "p2-01.png1", this,
                                       menu_new_selector(__FILE__, __LINE__, "csPlay::call_back",
                                                         zu_menu_selector(csPlay::call_back)))) {
        close->setZuMenuPriority(buttonPriority);
        content->addChild(close, 3, 201);
    }
    // Both values are bounded before use: level indexes record->stars, and best, at most 3, is the
    // last index used in starSprites[4].
    const unsigned level = std::min<unsigned>(gd->level, csGD::maxLevel);
    const unsigned best = std::min<unsigned>(record->stars[level], 3);
    // Counts from 0 through best, so the first picture is there even without stars, and it stands
    // still. With best = 2, p2-03, p2-04 and p2-05 go in at z 5, 6 and 7, and the last two pop up
    // after 0.5 s and 0.8 s.
    for (unsigned i = 0; i <= best; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p2-%02u.png1", i + 3);
        ZuSprite* s = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        if (!s) continue;
        starSprites[i] = s;
        content->addChild(s, static_cast<int>(i) + 5);
        if (i == 0) continue;
        s->setScale(0);
        s->runAction(engine::Sequence::create(engine::DelayTime::create(i * 0.3f + 0.2f), engine::ScaleTo::create(0.2f, 1.1f),
                                              engine::ScaleTo::create(0.3f, 1.0f)));
    }
    if (best == 1 || best == 2) {
        if (ZuCCParticleSystemQuad* p = zu_particle_clone("part/fullstart2.plist")) {
            const Vec2 from = zu_pos_mb(0, -100);
            p->setPosition(from);
            content->addChild(p, 4);
            // MoveBy is relative, so Place must put the emitter back at its start; without it each
            // round would begin 1480 units higher than the last.
            p->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveBy::create(1.5f, Vec2(0, 1480)), engine::Place::create(from))));
        }
    } else if (best == 3) {
        if (ZuCCParticleSystemQuad* p = zu_particle_clone("part/fullstart.plist")) {
            p->setPosition(zu_pos_mm(0, 0));
            content->addChild(p, 4);
        }
    }
    ZuSprite* plate = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-07.png1");
    // The level number and the prop buttons are placed relative to this point, so it needs a value
    // even when the plate picture cannot be made.
    const Vec2 platePos = plate ? plate->getPosition() : zu_pos_mm(-197, 130);
    if (plate) content->addChild(plate, 6);
    char text[24];
    // Levels count from 0 in the data and from 1 on screen: level 0 shows as 1.
    std::snprintf(text, sizeof text, "%u", level + 1);
    if (ZuLabelBMFont* l = ZuLabelBMFont::create(text, "font/d-64.fnt")) {
        l->setName("level");
        l->setPosition(platePos);
        content->addChild(l, 7);
    }
    // Three different props, shown in ascending order.
    bool chosen[6] = {};
    // A repeated number is drawn again without counting, so the loop ends with exactly three flags
    // set. Draws of 4, 1, 4, 0 choose props 0, 1 and 4, which then fill slots 0, 1 and 2.
    for (int n = 0; n < 3;) {
        const int i = static_cast<int>(zu_rand() % 6u);
        if (chosen[i]) continue;
        chosen[i] = true;
        ++n;
    }
    static const Vec2 offsets[3] = {Vec2(67, -150), Vec2(197, -150), Vec2(327, -150)};
    int s = 0;
    for (int i = 0; i < 6; ++i) {
        if (!chosen[i]) continue;
        slot_type& slot = slots[s];
        slot.prop = i;
        char name[16];
        std::snprintf(name, sizeof name, "p3-%02d.png", i + 1);
        slot.button = ZuMenu::create(nullptr, name, this,
                                     menu_new_selector(__FILE__, __LINE__, "csPlay::call_menu",
                                                       zu_menu_selector(csPlay::call_menu)));
        if (slot.button) {
            slot.button->setZuMenuPriority(buttonPriority);
            slot.button->setScale(0.8f);
            slot.button->setPosition(platePos + offsets[s]);
            // The tag carries the prop number to call_menu: prop 4 gets tag 305, and 305 - 301
            // gives 4 again.
            content->addChild(slot.button, 7, propTag + i);
            const engine::Size sz = slot.button->getContentSize() * 0.8f;
            slot.label = ZuLabelBMFont::create("", "font/d-32.fnt");
            if (slot.label) {
                // Anchored at its lower right corner near that of the button, so a longer number
                // grows to the left, over the picture. The content size does not include the
                // button's scale, hence the factor 0.8 above.
                slot.label->setAnchorPoint(Vec2(1, 0));
                slot.label->setPosition(slot.button->getPosition() + Vec2(0.45f * sz.width, -0.45f * sz.height));
                content->addChild(slot.label, 8);
            }
            // The label of a locked prop stays hidden until upNum finds the prop unlocked, which
            // can happen while the panel is open.
            if (!shop_lg::isPropUnlocked(i)) {
                if (slot.label) slot.label->setVisible(false);
                if (engine::Node* n = slot.button->getNormalSprite()) n->setColor(engine::Color3B(64, 64, 64));
            }
        }
        // Moves on even when the button could not be made, so each chosen prop keeps its own slot
        // and offset.
        ++s;
    }
    buildGoal();
    if (ZuMenu* play = ZuMenu::create(nullptr, "p2-08.png1", this,
                                      menu_new_selector(__FILE__, __LINE__, "csPlay::call_play",
                                                        zu_menu_selector(csPlay::call_play)))) {
        play->setZuMenuPriority(buttonPriority);
        play->setName("play");
        content->addChild(play, 9, 208);
    }
    schedule([this](float dt) { upNum(dt); }, "upNum");
    // Fills the labels at once, so that they do not stay empty until the first scheduled call.
    upNum(0);
    return true;
}

// Chooses the picture by the level's kind. Clear, collect, food and mire return from their own
// branches, and the remaining kind falls through to the boss at the end. goals is indexed by piece
// class and then type, but goals[0][0] has two meanings: the number to clear for a clear goal, the
// boss number for a boss goal.
void csPlay::buildGoal() {
    const csGD* gd = sharec_sgd();
    const unsigned kind = std::min<unsigned>(gd->kind, 4);
    auto count = [this](unsigned n, const Vec2& at, const char* font, int z, const Vec2& anchor = Vec2(0.5f, 0.5f)) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", n);
        ZuLabelBMFont* l = ZuLabelBMFont::create(text, font);
        if (!l) return;
        l->setName("goalCount");
        l->setAnchorPoint(anchor);
        l->setPosition(at);
        content->addChild(l, z);
    };
    if (kind == csGD::kindClear) {
        ZuSprite* box = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-09.png1");
        const Vec2 c = box ? box->getPosition() : zu_pos_mm(0, -150);
        if (box) content->addChild(box, 12);
        ZuSprite* back = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-17.png");
        if (back) {
            const float h = back->getContentSize().height;
            // Brings the picture to a height of 100 units: one 50 high is scaled by 2. A height of
            // zero keeps its scale, which avoids a division by zero.
            if (h > 0) back->setScale(100 / h);
            back->setPosition(c);
            content->addChild(back, 13);
        }
        // The count begins 75 units right of the icon's centre, clear of its 100-unit picture
        // and the ring of pieces, however many digits it has.
        count(gd->goals[0][0], c + Vec2(75, 0), "font/d-64.fnt", 14, Vec2(0, 0.5f));
        // At least 1, since it divides the circle below, and at most 7.
        const int colours = std::max(1, std::min(gd->colourCount, 7));
        for (int i = 0; i < colours; ++i) {
            csCandy* piece = csCandy::create(gd->colours[i], 0);
            if (!piece) continue;
            piece->setScale(0.5f);
            // Spreads the pieces evenly on a circle of radius 30. Four colours sit at 0, 90, 180
            // and 270 degrees, the first at (30, 0) from the centre.
            const float a = static_cast<float>(i) * 6.2831853f / colours;
            piece->setPosition(c + Vec2(30 * std::cos(a), 30 * std::sin(a)));
            content->addChild(piece, 14);
        }
        return;
    }
    if (kind == csGD::kindCollect || kind == csGD::kindFood) {
        char name[16];
        std::snprintf(name, sizeof name, "p2-%02u.png1", kind + 8);
        ZuSprite* box = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        const Vec2 c = box ? box->getPosition() : zu_pos_mm(0, -150);
        if (box) content->addChild(box, 12);
        const int cls = kind == csGD::kindCollect ? 0 : 2;
        // Collects the types with a non-zero goal in ascending order. It stops at four, the size
        // of this array and of the widest spread below; further types are not shown.
        int types[4], n = 0;
        for (int t = 1; t <= 7 && n < 4; ++t)
            if (gd->goals[cls][t] != 0) types[n++] = t;
        static const float one[] = {0}, two[] = {-60, 60}, three[] = {-120, 0, 120}, four[] = {-180, -60, 60, 180};
        // Entries stand 120 units apart, centred 20 units right of the box's centre: two of them
        // land at x -40 and 80. With n = 0 the choice falls on four, but the loop then reads
        // nothing from it.
        const float* spread = n == 1 ? one : n == 2 ? two : n == 3 ? three : four;
        for (int e = 0; e < n; ++e) {
            const Vec2 at = c + Vec2(spread[e] + 20, 0);
            csCandy* icon = csCandy::create(types[e], cls);
            if (icon) {
                icon->setScale(0.8f);
                icon->setPosition(at);
                content->addChild(icon, 40);
            }
            count(gd->goals[cls][types[e]], at + Vec2(0, -42), "font/d-32.fnt", 41);
        }
        return;
    }
    if (kind == csGD::kindMire) {
        ZuSprite* box = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-11.png1");
        const Vec2 c = box ? box->getPosition() : zu_pos_mm(0, -150);
        if (box) content->addChild(box, 12);
        count(gd->goals[2][csGD::mireType], c + Vec2(40, -40), "font/d-64.fnt", 14);
        return;
    }
    ZuSprite* box = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p2-12.png1");
    const Vec2 c = box ? box->getPosition() : zu_pos_mm(0, -150);
    if (box) content->addChild(box, 12);
    if (ZuSprite* pest = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, gboss_type::bossName(static_cast<int>(gd->goals[0][0])))) {
        const float h = pest->getContentSize().height;
        if (h > 0) pest->setScale(100 / h);
        pest->setPosition(c);
        pest->setName("boss");
        content->addChild(pest, 13);
    }
}

void csPlay::upNum(float) {
    for (slot_type& slot : slots) {
        if (!slot.label || !shop_lg::isPropUnlocked(slot.prop)) continue;
        const int n = shop_lg::PropsNum(slot.prop);
        // The unseen mark forces the first write, even for a count of 0. After that the text is
        // set again only when the count has changed, as this runs repeatedly.
        if (slot.shown == unseen || slot.shown != n) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", n);
            slot.label->setString(text);
            slot.label->setVisible(true);
            slot.shown = n;
        }
    }
}

void csPlay::call_play(ZuMenu*) {
    if (!blocker) return;
    hNode::playSound();
    if (need_sublives) {
        // With no life left the method returns before blocker and oncep are cleared, so the panel
        // stays usable and play can be tapped again after the shop.
        if (shop_lg::livesNum() <= 0) {
            csGameLinks::share().openPropShop(livesRequest, -1);
            return;
        }
        shop_lg::sub_lives(1);
    } else {
        // The waiver covers one start: setting the flag here makes the next one cost a life again.
        need_sublives = 1;
    }
    // Cleared before the screen changes, so another tap on play cannot take a second life. There
    // is no slide-out, because the panel belongs to the screen being left.
    blocker = nullptr;
    if (oncep == this) oncep = nullptr;
    zu_goto_scene("csGame", &csGame::__scene1);
}

void csPlay::call_menu(ZuMenu* button) {
    if (!button || !blocker) return;
    hNode::playSound();
    const int prop = button->getTag() - propTag;
    // Accepts only tags 301 to 306, the six props.
    if (prop < 0 || prop > 5) return;
    // The panel stays open behind the shop, and upNum picks up a changed count.
    csGameLinks::share().openPropShop(shop_lg::isPropUnlocked(prop) ? unlockedPropRequest : lockedPropRequest, prop);
}

void csPlay::call_back(ZuMenu*) {
    if (!blocker) return;
    hNode::playSound();
    blocker = nullptr;
    if (oncep == this) oncep = nullptr;
    slideOut();
}

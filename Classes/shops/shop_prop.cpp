/*
 * Runs the prop shop as a stack of page codes, where the last code is the page on screen and each
 * page is a new overlay. Taps push, pop or replace the top code and then call create(), which
 * closes the open overlay and builds the page now on top. A purchase checks the gold first and,
 * when it falls short, opens the gold shop with the stack left as it is, so the offer can come
 * back afterwards. The stack and DATA::m_prop_tag outlive the overlays and carry the state between
 * them, so both must be set before create() runs.
 */
#include "shops/shop_prop.h"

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
#include "engine/scene/Scene.h"
#include "engine/scene/LayerColor.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/shop_gold.h"
#include "shops/shop_overlay.h"

using engine::Vec2;

namespace {

constexpr const char* kTag = "shops";
constexpr const char* kFont64 = "font/d-64.fnt";
constexpr const char* kFont32 = "font/d-32.fnt";
constexpr const char* kSmallPanel = "p17-02.png1";
constexpr const char* kSmallClose = "p17-01.png1";
constexpr const char* kLargePanel = "p2-02.png1";
constexpr const char* kLargeClose = "p2-01.png1";
constexpr const char* kUnlockParticle = "part/ulockprop.plist";

const engine::Color3B kLocked1(127, 127, 127);
const engine::Color3B kLocked2(196, 196, 196);

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// The prop the next page is about. It is static because the overlay that sets it is replaced by
// the one that reads it.
int DATA::m_prop_tag = 0;

const int shop_prop::unlockPrices[propCount] = {180, 240, 180, 160, 160, 280};
// One row per prop and one column per pack size, in the order of packSizes: 3 uses of prop 0 cost
// 100, 14 uses cost 350.
const int shop_prop::packPrices[propCount][3] = {
    {100, 200, 350}, {140, 280, 470}, {100, 200, 350}, {100, 200, 350}, {140, 280, 470}, {140, 280, 470},
};
const int shop_prop::packSizes[3] = {3, 8, 14};

// The front is the page the shop was opened with, the back the page being shown. Going back pops
// the back.
std::vector<unsigned> shop_prop::prop_flags;
// Names the overlay that is open for use. It is cleared when closing starts, before the overlay
// leaves the scene.
shop_prop* shop_prop::prop_ct = nullptr;

shop_prop::~shop_prop() {
    // During a page change the new overlay is registered while the old one is still sliding out,
    // so the old one must not clear its successor's entry.
    if (prop_ct == this) prop_ct = nullptr;
}

// Page codes are multiples of 0x1000 between pageNoLives and pagePacks, both included.
bool shop_prop::isPage(unsigned code) { return code >= pageNoLives && code <= pagePacks && code % 0x1000 == 0; }

void shop_prop::open(unsigned page, int prop) {
    prop_flags.clear();
    prop_flags.push_back(page);
    // A negative `prop` keeps the prop chosen last.
    if (prop >= 0) DATA::m_prop_tag = prop;
    create();
}

void shop_prop::open_prop(int prop) {
    prop = clampInt(prop, 0, propCount - 1);
    // An unlocked prop leads to its packs, a locked one to its unlock offer.
    open(shop_lg::isPropUnlocked(prop) ? pagePacks : pageLocked, prop);
}

// Shows the page on top of the stack. With an empty stack or no running scene it does nothing,
// which call_back() relies on after popping the last page.
void shop_prop::create() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (prop_flags.empty() || !scene) return;
    if (!isPage(prop_flags.back())) {
        ENGINE_LOGW(kTag, "prop shop: no page 0x%x, request dropped", prop_flags.back());
        // The bad code is taken off, so that it does not block the pages beneath it at the next
        // call.
        prop_flags.pop_back();
        return;
    }
    if (shop_gold::shop_ct) shop_gold::shop_ct->end_gold();
    // Closing the old overlay first clears prop_ct, which then takes the new one. If init() fails
    // below, the old page is on its way out already and no prop shop is open.
    if (prop_ct) prop_ct->end_prop();
    auto* overlay = new shop_prop();
    if (!overlay->init()) {
        overlay->release();
        ENGINE_LOGE(kTag, "prop shop: page 0x%x could not be built", prop_flags.back());
        return;
    }
    overlay->autorelease();
    scene->addChild(overlay, zOrder);
    prop_ct = overlay;
}

// ----- prices ------------------------------------------------------------------------------------

int shop_prop::uLockNum(int prop) { return unlockPrices[clampInt(prop, 0, propCount - 1)]; }

// Gold price of a pack button for this overlay's prop. For prop 1, tagFirstPack + 1 gives 280; a
// tag outside the three packs gives 0.
int shop_prop::PropsNum(int packTag) const {
    int k = packTag - tagFirstPack;
    if (k < 0 || k > 2) return 0;
    return packPrices[prop_][k];
}

// Uses in the pack of that button, 0 for a foreign tag; call_getProps() takes 0 as the sign to
// sell nothing.
int shop_prop::PropnNum(int packTag) {
    int k = packTag - tagFirstPack;
    if (k < 0 || k > 2) return 0;
    return packSizes[k];
}

int shop_prop::livesOf(int offerTag) {
    if (offerTag == tagSixLives) return 6;
    if (offerTag == tagNineLives) return 9;
    return 0;
}

// The price grows with the lives held relative to the maximum, in whole numbers. With 10 lives and
// a maximum of 5, six lives cost 10 * 80 / 5 = 160; with 5 lives the result of 80 is lifted to
// 100. Nine lives cost a flat 500 while the maximum is still startLives.
int shop_prop::LivesNum(int offerTag) {
    const pdata_type& r = *PageData::shareDatac();
    int lives = r.lives;
    // At least 1, because it is the divisor below.
    int maxLives = std::max<int>(r.maxLives, 1);
    if (offerTag == tagSixLives) return clampInt(lives * 80 / maxLives, 100, 666);
    if (offerTag == tagNineLives) {
        if (maxLives == PageData::startLives) return 500;
        return clampInt(lives * 120 / maxLives, 150, 999);
    }
    return 0;
}

// ----- building --------------------------------------------------------------------------------

bool shop_prop::init() {
    if (!Layer::init()) return false;
    blocker_ = shop_overlay::addBlocker(this, this, menu_new_selector(__FILE__, __LINE__, "shop_prop::call_none",
                                                                      zu_menu_selector(shop_prop::call_none)),
                                        blockerPriority);
    if (!blocker_) return false;
    dim_ = shop_overlay::addDim(this);
    shop_lg::new_priority(0);
    // The content layer has to exist before new_clild(), which puts the panel and the widgets into
    // it.
    content_ = shop_overlay::addContent(this);
    // Page and prop are copied, so later changes to the stack or to DATA::m_prop_tag do not alter
    // an overlay already built.
    page_ = prop_flags.empty() ? 0 : prop_flags.back();
    prop_ = clampInt(DATA::m_prop_tag, 0, propCount - 1);
    new_clild();
    return panel_ != nullptr;
}

// Makes a button in the content layer and places it relative to the panel, so panel_ and
// panelFrame_ must be set first. Returns null when the button cannot be made, which callers that
// use the result check for.
ZuMenu* shop_prop::addButton(const char* frame, int tag, void (shop_prop::*handler)(ZuMenu*), const char* name) {
    ZuMenu* m = ZuMenu::create(nullptr, frame, this,
                               menu_new_selector(__FILE__, __LINE__, name, static_cast<ZuMenuHandler>(handler)));
    if (!m) return nullptr;
    m->setZuMenuPriority(buttonPriority);
    content_->addChild(m, 1, tag);
    zu_a_to_b(panelFrame_, panel_, frame, m);
    shop_lg::menu_action(m);
    return m;
}

ZuSprite* shop_prop::addPicture(const char* frame) {
    ZuSprite* s = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, frame);
    if (!s) return nullptr;
    content_->addChild(s, 1);
    zu_a_to_b(panelFrame_, panel_, frame, s);
    return s;
}

ZuLabelBMFont* shop_prop::addLabel(const char* text, const char* font, const Vec2& at, int tag) {
    ZuLabelBMFont* l = ZuLabelBMFont::create(text, font);
    if (!l) return nullptr;
    l->setPosition(at);
    content_->addChild(l, 2, tag);
    return l;
}

// Builds the panel, its close button and the widgets of the page. Without a panel it returns early
// with panel_ null, and init() reports that as failure.
void shop_prop::new_clild() {
    bool large = page_ == pageList || page_ == pagePacks;
    panelFrame_ = page_ == pageNoLives ? "p21-01.png1" : large ? kLargePanel : kSmallPanel;
    panel_ = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, panelFrame_);
    if (!panel_) return;
    content_->addChild(panel_, 0);
    addButton(large ? kLargeClose : kSmallClose, 0, &shop_prop::call_back, "shop_prop::call_back");
    switch (page_) {
    case pageNoLives: buildNoLives(); break;
    case pageMoreLives: buildMoreLives(); break;
    case pageLocked: buildLocked(); break;
    case pageUnlocked: buildUnlocked(); break;
    case pageList: buildList(); break;
    case pagePacks: buildPacks(); break;
    default: break;
    }
    // These pages show values that can change while they are open: the countdown, or prices and
    // their colours. They are refreshed once a second.
    if (page_ == pageNoLives || page_ == pageMoreLives || page_ == pagePacks) {
        schedule([this](float dt) { upNum(dt); }, 1.0f, "upNum");
    }
}

void shop_prop::buildNoLives() {
    ZuSprite* box = addPicture("p21-02.png1");
    // The clock sits at the box's left end; the time goes in the space beside it.
    timer_ = addLabel("", kFont64, (box ? box->getPosition() : panel_->getPosition()) + Vec2(30, 0), tagTimer);
    // Fills the empty label now, as the scheduled refresh first comes a second later.
    showTimer();
    addButton("p21-03.png1", tagMoreLives, &shop_prop::call_moreLive, "shop_prop::call_moreLive");
}

void shop_prop::buildMoreLives() {
    addPicture("p22-01.png1");
    ZuMenu* six = addButton("p22-02.png1", tagSixLives, &shop_prop::call_getLives, "shop_prop::call_getLives");
    ZuMenu* nine = addButton("p22-03.png1", tagNineLives, &shop_prop::call_getLives, "shop_prop::call_getLives");
    ZuMenu* offers[2] = {six, nine};
    const char* counts[2] = {"X6", "X9"};
    for (int i = 0; i < 2; ++i) {
        if (!offers[i]) continue;
        prices_[i] = addLabel("", kFont64, offers[i]->getPosition() + Vec2(30, 5), tagLivesPrice + i);
        // Both counts share the x of the six-lives button, so they form a column, while each takes
        // the y of its own offer.
        if (six) addLabel(counts[i], kFont64, Vec2(six->getPositionX() - 178, offers[i]->getPositionY()));
    }
    // Writes and colours both prices straight away instead of leaving them blank for the first
    // second.
    upNum(0);
}

void shop_prop::buildLocked() {
    addPicture("p20-01.png1");
    ZuMenu* unlock = addButton("p20-02.png1", tagUnlock, &shop_prop::call_ulockPrs, "shop_prop::call_ulockPrs");
    if (!unlock) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", uLockNum(prop_));
    prices_[0] = addLabel(text, kFont64, unlock->getPosition() + Vec2(85, 5));
    // Coloured once: the unlock price is fixed and this page has no scheduled refresh.
    shop_overlay::colourPrice(prices_[0], uLockNum(prop_));
}

void shop_prop::buildUnlocked() {
    addPicture("p20-03.png1");
    ZuMenu* ok = addButton("p20-04.png1", tagUnlockOk, &shop_prop::call_ulockOks, "shop_prop::call_ulockOks");
    if (!ok) return;
    // The icon and the sparks share this point, so the burst is centred on the icon.
    Vec2 at = ok->getPosition() + Vec2(-120, 200);
    char frame[32];
    // Frame numbers start at 1, so prop 0 uses p3-01.png.
    std::snprintf(frame, sizeof frame, "p3-%02d.png", prop_ + 1);
    if (ZuSprite* icon = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, frame)) {
        icon->setPosition(at);
        content_->addChild(icon, 2);
    }
    // A copy of the template that stays until its own sequence removes it.
    if (ZuCCParticleSystemQuad* sparks = zu_particle_clone(kUnlockParticle)) {
        sparks->setPosition(at);
        sparks->setVisible(false);
        content_->addChild(sparks, 3);
        // The sparks stay hidden for 0.3 s while the page slides in, then run for 2.3 s.
        // stopSystem() ends the emission, and the last 0.3 s lets particles already in the air
        // fade before the node goes, 2.9 s after the start.
        sparks->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f), engine::Show::create(), engine::DelayTime::create(2.3f),
            engine::CallFuncN::create([](engine::Node* n) { static_cast<engine::ParticleSystem*>(n)->stopSystem(); }),
            engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
    }
}

void shop_prop::buildList() {
    addPicture("p23-01.png1");
    for (int i = 0; i < propCount; ++i) {
        char frame[32];
        // Number 01 is the picture added above, so props 0 to 5 use 02 to 07.
        std::snprintf(frame, sizeof frame, "p23-%02d.png1", i + 2);
        ZuMenu* b = addButton(frame, tagFirstProp + i, &shop_prop::call_showProp, "shop_prop::call_showProp");
        if (!b) continue;
        if (shop_lg::isPropUnlocked(i)) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", shop_lg::PropsNum(i));
            if (ZuLabelBMFont* count = ZuLabelBMFont::create(text, kFont32)) {
                count->setColor(shop_overlay::kGreen);
                // Anchored at its top right and placed at the button's top right corner, so more
                // digits grow inwards. As a child of the button it follows the button's scaling.
                count->setAnchorPoint(Vec2(1, 1));
                const engine::Size& s = b->getContentSize();
                count->setPosition(Vec2(s.width, s.height));
                b->addChild(count, 5);
            }
        } else {
            // A locked prop pulses between two greys but still takes taps, which lead to its
            // unlock page.
            b->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::TintTo::create(0.5f, kLocked1), engine::TintTo::create(0.5f, kLocked2))));
        }
    }
}

void shop_prop::buildPacks() {
    char frame[32];
    std::snprintf(frame, sizeof frame, "p24-%02d.png1", prop_ + 1);
    ZuSprite* picture = addPicture(frame);
    // The lower left corner of the picture is the origin for the rows below; without the picture
    // the panel's position stands in.
    Vec2 corner = picture ? picture->getBoundingBox().origin : panel_->getPosition();
    const Vec2 offsets[3] = {Vec2(400, 348), Vec2(400, 208), Vec2(400, 68)};
    for (int k = 0; k < 3; ++k) {
        ZuMenu* b = addButton("p24-07.png1", tagFirstPack + k, &shop_prop::call_getProps, "shop_prop::call_getProps");
        if (!b) continue;
        // The three buttons share one frame, so addButton() gives them the same place. They are
        // moved to their rows here, before the labels below read the position.
        b->setPosition(corner + offsets[k]);
        char text[16];
        std::snprintf(text, sizeof text, "%d", PropsNum(tagFirstPack + k));
        prices_[k] = addLabel(text, kFont64, b->getPosition() + Vec2(25, 5));
        shop_overlay::colourPrice(prices_[k], PropsNum(tagFirstPack + k));
        std::snprintf(text, sizeof text, "X%d", packSizes[k]);
        if (ZuLabelBMFont* size = addLabel(text, kFont64, Vec2(corner.x + 155, b->getPositionY()))) {
            size->setAnchorPoint(Vec2(0, 0.5f));
        }
    }
}

// ----- refresh -----------------------------------------------------------------------------------

void shop_prop::showTimer() {
    if (!timer_) return;
    // This call also hands out lives that have come due, so it must run before livesNum() is read
    // below.
    unsigned elapsed = shop_lg::upLives();
    // A countdown to the next life: the refill reports the seconds it has run (300 when it has
    // just begun); at max lives nothing is running.
    int left = 0;
    if (shop_lg::livesNum() < PageData::shareDatac()->maxLives) {
        // With a period of 300, 75 seconds elapsed leave 225, shown as 03:45. An elapsed time at
        // or above the period shows the full period rather than a negative number.
        left = elapsed >= static_cast<unsigned>(shop_lg::lifePeriod) ? shop_lg::lifePeriod
                                                                     : shop_lg::lifePeriod - static_cast<int>(elapsed);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    timer_->setString(text);
}

// Refreshes what the page shows. It runs on the timer and is also called directly after a
// purchase, which works even when the timer has been stopped.
void shop_prop::upNum(float) {
    if (closing_) return;
    unsigned gold = shop_lg::goldsNum();
    switch (page_) {
    case pageNoLives:
        showTimer();
        // At full lives the countdown stands at 00:00, so the timer stops.
        if (shop_lg::livesNum() >= PageData::shareDatac()->maxLives) unschedule("upNum");
        break;
    case pageMoreLives:
        for (int i = 0; i < 2; ++i) {
            if (!prices_[i]) continue;
            // Worked out anew each time, because a refilled life changes the price. The two offer
            // tags are consecutive, matching the order of prices_.
            int price = LivesNum(tagSixLives + i);
            char text[16];
            std::snprintf(text, sizeof text, "%d", price);
            prices_[i]->setString(text);
            shop_overlay::colourPrice(prices_[i], price);
        }
        if (gold < static_cast<unsigned>(LivesNum(tagSixLives))) unschedule("upNum");
        break;
    case pagePacks:
        for (int k = 0; k < 3; ++k) shop_overlay::colourPrice(prices_[k], PropsNum(tagFirstPack + k));
        // The first pack is the cheapest in each row of packPrices, so below its price all three
        // labels are red and the timer stops.
        if (gold < static_cast<unsigned>(PropsNum(tagFirstPack))) unschedule("upNum");
        break;
    default: break;
    }
}

// ----- taps --------------------------------------------------------------------------------------

void shop_prop::end_prop() {
    if (closing_) return;
    closing_ = true;
    // Released now rather than on removal, so the status bar can open a new shop during the exit
    // slide.
    if (prop_ct == this) prop_ct = nullptr;
    unschedule("upNum");
    shop_overlay::close(this, content_, dim_);
}

// Goes one page back, or closes the shop from its first page. If the more-lives page was reached
// from the no-lives page and the lives are full again, the whole stack is dropped.
void shop_prop::call_back(ZuMenu* button) {
    if (closing_) return;
    if (button) hNode::playSound();
    const pdata_type& r = *PageData::shareDatac();
    if (page_ == pageMoreLives && !prop_flags.empty() && prop_flags.front() == pageNoLives && r.lives >= r.maxLives) {
        prop_flags.clear();  // the lives came back: the timer page has nothing left to say
    } else if (!prop_flags.empty()) {
        prop_flags.pop_back();
    }
    create();
    // When create() showed another page it has closed this overlay already and this does nothing.
    // With an empty stack this call does the closing.
    end_prop();
}

void shop_prop::call_ulockOks(ZuMenu* button) { call_back(button); }

void shop_prop::call_moreLive(ZuMenu* button) {
    if (closing_) return;
        prop_flags.push_back(pageMoreLives);
    create();
}

void shop_prop::call_showProp(ZuMenu* button) {
    if (closing_ || !button) return;
        int prop = clampInt(button->getTag() - tagFirstProp, 0, propCount - 1);
    // Set before create(), since the new overlay reads the prop in its init().
    DATA::m_prop_tag = prop;
    prop_flags.push_back(shop_lg::isPropUnlocked(prop) ? pagePacks : pageLocked);
    create();
}

// Sells six or nine lives. The checks come before any gold is taken, so a refused sale changes
// nothing.
void shop_prop::call_getLives(ZuMenu* button) {
    if (closing_ || !button) return;
        int tag = button->getTag();
    int price = LivesNum(tag), gain = livesOf(tag);
    if (gain == 0) return;
    if (shop_lg::goldsNum() < static_cast<unsigned>(price)) {
        // The stack keeps this page, so closing the gold shop brings the player back to the offer.
        shop_gold::create();
        return;
    }
    // Lives are one byte: an offer that cannot be given in full is not sold.
    if (shop_lg::livesNum() + gain > shop_lg::maxLivesValue) {
        ENGINE_LOGW(kTag, "prop shop: %d lives and %d more would not fit, nothing sold", shop_lg::livesNum(), gain);
        return;
    }
    shop_lg::sub_golds(static_cast<unsigned>(price));
    // The nine-lives offer also raises the maximum until it reaches maxLivesBought. The price was
    // read earlier because it depends on that maximum.
    if (tag == tagNineLives && PageData::shareDatac()->maxLives < shop_lg::maxLivesBought) shop_lg::max_lives();
    shop_lg::add_lives(static_cast<unsigned>(gain));
    // The lives and gold just changed, so both the prices and their colours have to be redone.
    upNum(0);
}

void shop_prop::call_getProps(ZuMenu* button) {
    if (closing_ || !button) return;
        int tag = button->getTag();
    int price = PropsNum(tag), uses = PropnNum(tag);
    // A count of 0 means the tag belongs to no pack; going on would take a price of 0 and give
    // nothing.
    if (uses == 0) return;
    if (shop_lg::goldsNum() < static_cast<unsigned>(price)) {
        shop_gold::create();
        return;
    }
    shop_lg::sub_golds(static_cast<unsigned>(price));
    // Goes to prop_, the prop this page was built for, whatever DATA::m_prop_tag holds by now.
    shop_lg::add_props(prop_, static_cast<unsigned>(uses));
    // Saved with the gold, so that a paid pack is never lost to a killed process.
    PageData::save();
    upNum(0);
}

void shop_prop::call_ulockPrs(ZuMenu* button) {
    if (closing_) return;
        int price = uLockNum(prop_);
    if (shop_lg::goldsNum() < static_cast<unsigned>(price)) {
        shop_gold::create();
        return;
    }
    shop_lg::sub_golds(static_cast<unsigned>(price));
    shop_lg::ulock_props(prop_);
    // The unlock price includes a first supply of unlockBonusUses, so the prop can be used at
    // once.
    shop_lg::add_props(prop_, unlockBonusUses);
    PageData::save();
    // The unlock page is replaced, not covered: a stack of list and locked becomes list and
    // unlocked, and the OK button pops back to the list instead of offering the unlock again.
    if (prop_flags.empty()) prop_flags.push_back(pageUnlocked);
    else prop_flags.back() = pageUnlocked;
    create();
}

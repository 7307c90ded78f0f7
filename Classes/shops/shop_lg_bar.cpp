// The status bar half of shop_lg: the lives and gold buttons at the top of the screen.
#include <cstdio>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuRand.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/shop_gold.h"
#include "shops/shop_prop.h"

using engine::Vec2;

namespace {

constexpr const char* kTag = "shops";
constexpr const char* kFont = "font/d-32.fnt";
constexpr const char* kLivesFrame = "p4-10.png1";
constexpr const char* kGoldFrame = "p4-11.png1";

// The last tap on the bar that was acted on (zu_now microseconds); 0 = none yet.
int64_t g_lastTap = 0;

}  // namespace

int SceneType::value = 0;

// `r` is height over width, as init() passes it, and the bounds are exclusive. 1024 x 768 gives
// 1.333 and so 1, 1136 x 640 gives 1.775 and so 2, 960 x 640 gives 1.5 and so 4. A ratio outside
// the bands gives 0.
int SceneType::of(float r) {
    if (r > 1.33f && r < 1.34f) return 1;
    if (r > 1.77f && r < 1.78f) return 2;
    if (r > 1.66f && r < 1.67f) return 3;
    if (r > 1.45f && r < 1.55f) return 4;
    return 0;
}

// Holds no reference: the scene's child list keeps the bar alive, so the destructor has to clear
// this.
shop_lg* shop_lg::oncep = nullptr;
float shop_lg::menuPy = 0;

shop_lg::~shop_lg() {
    // A newer bar may already be registered when an old one is finally destroyed, so a bar clears
    // only its own entry.
    if (oncep == this) oncep = nullptr;
}

shop_lg* shop_lg::create() {
    if (oncep) {
        shop_lg* old = oncep;
        // Cleared before the removal, which may destroy the old bar.
        oncep = nullptr;
        old->removeFromParent();
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // The new bar starts with one reference: a failed init() gives it back at once, otherwise
    // autorelease() hands it on and addChild() keeps the bar alive.
    auto* bar = new shop_lg();
    if (!bar->init()) {
        bar->release();
        ENGINE_LOGE(kTag, "the status bar could not be built");
        return nullptr;
    }
    bar->autorelease();
    scene->addChild(bar, zOrder);
    oncep = bar;
    return bar;
}

// Reuses the bar of the running scene and otherwise makes a new one; the int argument has no
// effect.
shop_lg* shop_lg::new_priority(int) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // A bar left on a screen that is no longer shown does not count.
    if (oncep && scene && oncep->getScene() == scene) return oncep;
    return create();
}

void shop_lg::menu_action(ZuMenu* button) {
    if (!button) return;
    float sx = button->getScaleX(), sy = button->getScaleY();
    // The wait is 0.25 to 0.52 s in steps of 0.03, so that buttons built together do not pulse in
    // unison. The scales read above bring the button back to its own size, even when that is not
    // 1.
    float wait = 0.25f + 0.03f * static_cast<float>(zu_rand() % 10);
    button->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                               engine::ScaleTo::create(0.1f, sx * 1.2f, sy * 1.3f),
                                               engine::ScaleTo::create(0.1f, sx, sy), hNode::make_scale(button)));
}

void shop_lg::livesText(char* out, unsigned size, int lives, int maxLives) {
    // With a maximum of 5, 7 lives read "max+2" and 5 lives read "5".
    if (lives > maxLives) std::snprintf(out, size, "max+%d", lives - maxLives);
    else std::snprintf(out, size, "%d", lives);
}

// From 100 to 200 the shown values run 150, 175, 187, 193, 196, 198, 199, 200. Truncation alone
// would stay at 199 for ever, hence the minimum step. The 64-bit type keeps the steps and
// comparisons clear of unsigned wraparound.
unsigned shop_lg::rollGold(unsigned shown, unsigned gold) {
    if (shown == gold) return gold;
    // Halfway each frame, but always at least one step and never past the true value.
    auto next = static_cast<int64_t>(static_cast<double>(shown) * 0.5 + static_cast<double>(gold) * 0.5);
    if (gold > shown) {
        if (next < static_cast<int64_t>(shown) + 1) next = static_cast<int64_t>(shown) + 1;
        if (next > gold) next = gold;
    } else {
        if (next > static_cast<int64_t>(shown) - 1) next = static_cast<int64_t>(shown) - 1;
        if (next < gold) next = gold;
    }
    return static_cast<unsigned>(next);
}

void shop_lg::resetTapClock() { g_lastTap = 0; }

bool shop_lg::init() {
    if (!Layer::init()) return false;
    lives_ = ZuMenu::create(nullptr, kLivesFrame, this,
                            menu_new_selector(__FILE__, __LINE__, "shop_lg::call_menu", zu_menu_selector(shop_lg::call_menu)));
    gold_ = ZuMenu::create(nullptr, kGoldFrame, this,
                           menu_new_selector(__FILE__, __LINE__, "shop_lg::call_menu", zu_menu_selector(shop_lg::call_menu)));
    if (!lives_ || !gold_) return false;
    addChild(lives_, 0, livesTag);
    addChild(gold_, 0, goldTag);
    lives_->setZuMenuPriority(buttonPriority);
    gold_->setZuMenuPriority(buttonPriority);

    float w = zu_pos_width();
    // A zero width gives ratio 0 and so type 0, instead of a division by zero.
    SceneType::value = SceneType::of(w > 0 ? zu_pos_height() / w : 0.0f);

    engine::Size size = lives_->getContentSize();
    // The 4:3 screen has no room to spare at the top; the others drop the bar a little.
    float dy = -size.height / 2 - (SceneType::value == 1 ? 0.0f : 30.0f);
    lives_->setPosition(zu_pos_lt(0, 0) + Vec2(size.width / 2 + 10, dy));
    gold_->setPosition(zu_pos_rt(0, 0) + Vec2(-size.width / 2 - 10, dy));
    menuPy = gold_->getPositionY();

    const pdata_type& r = *PageData::shareDatac();
    livesShown_ = r.lives;
    goldShown_ = goldsNum();
    char text[32];
    livesText(text, sizeof text, livesShown_, r.maxLives);
    livesLabel_ = ZuLabelBMFont::create(text, kFont);
    std::snprintf(text, sizeof text, "%u", goldShown_);
    goldLabel_ = ZuLabelBMFont::create(text, kFont);
    if (!livesLabel_ || !goldLabel_) return false;
    // Anchored at the left middle, so that a longer number grows to the right and its start stays
    // put on the button.
    livesLabel_->setAnchorPoint(Vec2(0, 0.5f));
    goldLabel_->setAnchorPoint(Vec2(0, 0.5f));
    livesLabel_->setPosition(lives_->getPosition() + Vec2(-35, 5));
    goldLabel_->setPosition(gold_->getPosition() + Vec2(-30, 5));
    addChild(livesLabel_, 500);
    addChild(goldLabel_, 501);

    for (ZuMenu* b : {lives_, gold_}) {
        float wait = 0.3f + 0.1f * static_cast<float>(zu_rand() % 7);
        b->runAction(engine::Sequence::create(engine::DelayTime::create(wait), hNode::make_scale(b)));
    }
    // Starting at 0 makes the first upNum() run the life refill at once.
    frames_ = 0;
    schedule([this](float dt) { upNum(dt); }, "upNum");
    return true;
}

void shop_lg::showLives(int lives) {
    char text[32];
    livesText(text, sizeof text, lives, PageData::shareDatac()->maxLives);
    livesLabel_->setString(text);
    livesShown_ = lives;
}

void shop_lg::showGold(unsigned gold) {
    char text[32];
    std::snprintf(text, sizeof text, "%u", gold);
    goldLabel_->setString(text);
    goldShown_ = gold;
}

// The refill runs first so that lives it adds show in the same frame. Lives jump to their new
// number, while gold gets there through rollGold() over several frames.
void shop_lg::upNum(float) {
    if (frames_++ % refillEveryFrames == 0) upLives();
    if (livesNum() != livesShown_) showLives(livesNum());
    unsigned gold = goldsNum();
    if (gold != goldShown_) showGold(rollGold(goldShown_, gold));
}

void shop_lg::call_menu(ZuMenu* button) {
    if (!button) return;
    // The gap is shared by both buttons and, being kept at file level, by a bar that replaces this
    // one. A tap that is turned away leaves g_lastTap alone, so quick tapping does not extend the
    // wait.
    int64_t now = zu_now();
    // A clock that went back lets the tap through rather than locking the bar.
    if (g_lastTap != 0 && now >= g_lastTap && now - g_lastTap < tapGapMicros) return;
    hNode::playSound();
    if (button->getTag() == livesTag) {
        if (!shop_prop::prop_ct) shop_prop::open(shop_prop::pageMoreLives);
    } else if (button->getTag() == goldTag) {
        if (!shop_gold::shop_ct) {
            // Closing the gold shop shows a prop page still on this stack, so a shop opened from
            // the bar starts with it empty.
            shop_prop::prop_flags.clear();
            shop_gold::create();
        }
    }
    g_lastTap = now;
}

// The game scene: construction, the HUD and its periodic update, and the end of the level.
// Goal effects live in csGame_effects.cpp, the tutorials in csGame_tutorial.cpp.
#include "game/csGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuRenderTexture.h"
#include "ZuSprite.h"
#include "base/zu_rand.h"
#include "csDataBase/csMire.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/Follow.h"
#include "game/csGameLinks.h"
#include "game/csGameRules.h"
#include "game/gboss_type.h"
#include "helpers/good_ccc3.h"
#include "helpers/hNode.h"
#include "level/LASTEP.h"
#include "panels/csOver.h"
#include "player/PageData.h"
#include "player/shop_lg.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "game";
constexpr const char* kFont = "font/d-32.fnt";
// Width shared by the icons of a collect or food goal; buildGoalItems divides it by their number.
constexpr float kSpan = 360;
constexpr float kMaxIconScale = 9.0f / 14.0f;
// Far below the other HUD layers, so that the boss is drawn behind the panels and labels; its
// stage goes 10 lower still.
constexpr int kBossZ = -1234;
constexpr int kGoalPanelZ = -30;
constexpr float kGoodOverDelay = 0.5f;

// Null when the label cannot be made, so callers test the result before placing it.
ZuLabelBMFont* label(const char* text, const char* name) {
    ZuLabelBMFont* l = ZuLabelBMFont::create(text, kFont);
    if (l) l->setName(name);
    return l;
}

// Writes v in decimal at `at`; returns the end. As %d prints it: above INT_MAX it is negative.
char* putNumber(char* at, unsigned v) {
    if (v > 0x7FFFFFFFu) {
        *at++ = '-';
        // Unsigned negation gives the magnitude: 0xFFFFFFFF becomes 1 and prints as -1. 0x80000000
        // stays 2147483648, whose ten digits just fill the buffer below.
        v = 0u - v;
    }
    char digits[10];
    int n = 0;
    // The loop body runs at least once, so 0 prints as "0". Digits come out lowest first and are
    // copied backwards afterwards.
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *at++ = digits[--n];
    return at;
}

// The HUD's counters are set every frame: formatted by hand, not by the printf family. The
// format is one of "%d", "%d/%d" and "0/%d".
void setText(ZuLabelBMFont* l, const char* format, unsigned a, unsigned b) {
    // Tested here so that upNum can pass its labels on even when one could not be made.
    if (!l) return;
    // Room to spare for the longest result: two numbers of 11 characters with their signs, one
    // slash and the terminator make 24.
    char text[48];
    char* at = text;
    unsigned args[2] = {a, b};
    int next = 0;
    for (const char* f = format; *f; ++f) {
        if (f[0] == '%' && f[1] == 'd') {
            at = putNumber(at, args[next < 2 ? next++ : 1]);
            ++f;
        } else {
            *at++ = *f;
        }
    }
    *at = 0;
    l->setString(text);
}
}  // namespace

csGame* csGame::oncep = nullptr;
// Belongs to the process and not to the scene: it runs on from level to level, and the timing of
// the mire hint with it, until csEndRun sets it to 0.
unsigned csGame::hudTicks = 0;

_csGd::_csGd()
    : levelLabel(nullptr),
      movesLabel(nullptr),
      scoreLabel(nullptr),
      movesPanel(nullptr),
      levelPanel(nullptr),
      goalPanel(nullptr),
      starSprites{},
      goalBack{},
      goalIcon{},
      goalLabel{},
      colourIcons{},
      boss(nullptr),
      mireIcon(nullptr) {}

ZuScene* csGame::__scene1() {
    // init reads the player's record, so PageData is asked for before the scene is built.
    PageData::shareInstance();
    return zu_build_scene<csGame>("csGame", &csGame::__scene1);
}

csGame::csGame() { oncep = this; }

csGame::~csGame() {
    // When a newer scene was constructed before this one is destroyed, oncep already points at the
    // newer one and must be left alone.
    if (oncep == this) oncep = nullptr;
    if (delegate) endTutorial(taughtProp != noProp);
}

void csGame::keyBackClicked() { zu_try_pop_scene(this); }

// The counterpart of addOz10: both shift by 10, so one undoes the other. The order is changed
// through the parent, so a node without one is left as it is.
void csGame::subOz10(engine::Node* node) {
    if (node && node->getParent()) node->getParent()->reorderChild(node, node->getLocalZOrder() - 10);
}

void csGame::addOz10(engine::Node* node) {
    if (node && node->getParent()) node->getParent()->reorderChild(node, node->getLocalZOrder() + 10);
}

// Four steps of one second each. The last returns to scale 1, so the next round starts without a
// jump.
engine::Action* csGame::ActionLabTag() {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(1, 1.5f, 1.2f), engine::ScaleTo::create(1, 1, 1), engine::ScaleTo::create(1, 1.3f, 1.5f),
        engine::ScaleTo::create(1, 1, 1)));
}

bool csGame::init() {
    csGD* gd = share_sgd();
    // The entry as it stood before this attempt: a failure records it again.
    csGD::getSkByGb(gd->gbKey(), readAtStart);
    if (!csMover::init()) return false;
    // A nonzero budget replaces the level's own number of moves. This must come before buildHud,
    // which prints gd->moves, and before the updates that compare the used moves with it.
    if (const unsigned budget = csGameLinks::share().budget) gd->moves = budget;
    // Gathers the cells whose overlay holds a piece. progress and goalsLeft read the set for mire
    // levels, and the mud pictures further down are made from it.
    for (int i = 0; i < cellOrder->size(); ++i) {
        const h_pos c = (*cellOrder)[i];
        if (overlay[c].candy) mireCells.insert(c);
    }
    buildHud();
    schedule([this](float dt) { upNum(dt); }, hudPeriod, "upNum");
    pdata_type* record = PageData::shareDatac();
    // The flag is saved before the tutorial starts, so leaving the level halfway does not bring it
    // up again. The tutorial's own per-frame update begins half a second later.
    if (gd->level == 0 && !record->firstGameDone) {
        record->firstGameDone = 1;
        PageData::save();
        scheduleOnce([this](float) { schedule([this](float dt) { upFristTs(dt); }, "upFristTs"); }, 0.5f,
                     "startFrist");
    }
    if (levelKind == csGD::kindMire) {
        for (const h_pos& c : mireCells) {
            csMire* mud = csMire::create();
            // A mud picture that cannot be made only leaves its cell without one; the cell stays
            // in mireCells and still counts for the goal.
            if (!mud) continue;
            mud->setPosition(POS::_ptp(c));
            effectsLayer->addChild(mud, 1999);
            mireNodes_[c.x + 9 * c.y] = mud;
        }
    }
    hNode::StopBack();
    return true;
}

// ----- the HUD ---------------------------------------------------------------------------------

void csGame::buildHud() {
    // Panels are made before the labels that stand on them, because a label copies its panel's
    // position. If a panel is missing, the label falls back to a fixed place, so the numbers still
    // appear.
    const csGD* gd = sharec_sgd();
    // The score plate and its stars belong beside the pause button, wherever the board put it.
    if (headPictures[0] && pauseButton) {
        // The plate is placed from the pause button and the stars from the plate, so the plate has
        // to come first. The loop's names run from p4-14 to p4-16.
        zu_a_to_b("p4-12.png1", pauseButton, "p4-13.png1", headPictures[0]);
        for (int i = 1; i < 4; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "p4-%02d.png1", 13 + i);
            if (headPictures[i]) zu_a_to_b("p4-13.png1", headPictures[0], name, headPictures[i]);
        }
    }
    // Entry 0 of headPictures is the score plate; entries 1 to 3 are the stars that upNum reveals.
    for (int i = 0; i < 3; ++i) starSprites[i] = headPictures[i + 1];
    if (levelKind == csGD::kindBoss) {
        buildBossHud();
    } else {
        levelPanel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p5-02.png1");
        if (levelPanel) hudLayer->addChild(levelPanel, hudZ - 1);
        levelLabel = label("", "level");
        if (levelLabel) {
            // Levels count from 0 inside the program and from 1 on the screen.
            setText(levelLabel, "%d", gd->level + 1, 0);
            levelLabel->setPosition(levelPanel ? levelPanel->getPosition() : zu_pos_mt(0, -68));
            hudLayer->addChild(levelLabel, hudZ);
        }
        movesPanel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p5-03.png1");
        if (movesPanel) hudLayer->addChild(movesPanel, hudZ - 1);
        char name[24];
        std::snprintf(name, sizeof name, "p%u-01.png1", levelKind + 5);
        // Under the goal items (their backgrounds sit at -20).
        goalPanel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
        if (goalPanel) hudLayer->addChild(goalPanel, kGoalPanelZ);
        if (ZuSprite* tab = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p6-02.png1")) hudLayer->addChild(tab, kGoalPanelZ + 1);
    }
    movesLabel = label("", "moves");
    if (movesLabel) {
        setText(movesLabel, "%d/%d", 0, gd->moves);
        movesLabel->setPosition(movesPanel ? movesPanel->getPosition() + Vec2(20, 0) : Vec2(150, 880));
        hudLayer->addChild(movesLabel, hudZ);
    }
    // The score sits on the board's score plate, which is on the effect layer: the label goes
    // there too, just above the plate and below its stars.
    scoreLabel = label("0", "score");
    if (scoreLabel) {
        engine::Node* plate = headPictures[0];
        scoreLabel->setPosition(plate ? plate->getPosition() + Vec2(-35, 0) : zu_pos_mt(0, -300));
        (plate ? effectsLayer : hudLayer)->addChild(scoreLabel, plate ? plate->getLocalZOrder() + 1 : hudZ);
    }
    // A boss level has already put its icons in place in buildBossHud.
    if (levelKind != csGD::kindBoss) buildGoalItems();
}

void csGame::buildBossHud() {
    const csGD* gd = sharec_sgd();
    levelPanel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-02.png1");
    if (levelPanel) {
        hudLayer->addChild(levelPanel, hudZ - 1);
        zu_a_to_b("p4-12.png1", pauseButton, "p9-02.png1", levelPanel);
    }
    levelLabel = label("", "level");
    if (levelLabel) {
        setText(levelLabel, "%d", gd->level + 1, 0);
        levelLabel->setAnchorPoint(Vec2(0, 0.5f));
        const Vec2 at = levelPanel ? levelPanel->getPosition() - Vec2(20, 0) : zu_pos_mt(-40, -68);
        levelLabel->setPosition(at);
        hudLayer->addChild(levelLabel, hudZ);
    }
    movesPanel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-03.png1");
    if (movesPanel) {
        hudLayer->addChild(movesPanel, hudZ - 1);
        zu_a_to_b("p4-12.png1", pauseButton, "p9-03.png1", movesPanel);
    }
    // The ground the boss stands on, drawn under it.
    engine::Node* stage = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-01.png1");
    if (stage) hudLayer->addChild(stage, kBossZ - 10);
    engine::Node* plate = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-04.png1");
    if (plate) hudLayer->addChild(plate, hudZ - 2);
    goalPanel = plate;
    boss = gboss_type::create();
    if (boss) {
        boss->setName("boss");
        // The boss's stand sits on the stage, its health bar above.
        const Vec2 foot = stage ? stage->getPosition() + Vec2(0, -50) : zu_pos_mt(-134, -290);
        boss->setPosition(foot - Vec2(100, 0));
        hudLayer->addChild(boss, kBossZ);
        boss->make_data();
    }
    // The colours with a goal are counted first so that their row can be centred. With a spacing
    // of 62, three icons stand at -62, 0 and 62 from the centre, and two at -31 and 31. k numbers
    // the icons shown, while i remains the piece type.
    int n = 0;
    for (int i = 1; i <= 7; ++i)
        if (gd->goals[0][i] != 0) ++n;
    const Vec2 centre = plate ? plate->getPosition() + Vec2(25, 0) : zu_pos_mt(176, -220);
    int k = 0;
    for (int i = 1; i <= 7; ++i) {
        if (gd->goals[0][i] == 0) continue;
        const float x = centre.x + (k - (n - 1) / 2.0f) * 62;
        ++k;
        if (ZuSprite* back = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-17.png")) {
            back->setScale(0.55f);
            back->setPosition(Vec2(x, centre.y));
            hudLayer->addChild(back, hudZ - 1);
        }
        if (ZuSprite* icon = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, csCandy::name(i, 0))) {
            icon->setScale(0.55f);
            icon->setPosition(Vec2(x, centre.y));
            hudLayer->addChild(icon, hudZ);
            // Indexed by piece type, not by place in the row, so types without a goal stay null.
            colourIcons[i] = icon;
        }
    }
}

void csGame::buildGoalItems() {
    const csGD* gd = sharec_sgd();
    const Vec2 centre = POS::shareOb();
    // Without a goal panel the row goes midway between the level and moves panels; if those are
    // missing too, that is (1212 + 880) / 2 = 1046.
    const float y = goalPanel ? goalPanel->getPositionY()
                              : ((levelPanel ? levelPanel->getPositionY() : 1212) +
                                 (movesPanel ? movesPanel->getPositionY() : 880)) / 2;
    entryCount = 0;
    if (levelKind == csGD::kindCollect || levelKind == csGD::kindFood) {
        // The first index into goals: collect levels use class 0 and food levels class 2. The same
        // number picks the picture and is stored in the entry, from which progress and goalsLeft
        // look the goal up again.
        const int cls = levelKind == csGD::kindCollect ? 0 : 2;
        // At most four types become entries. progress and goalsLeft go through the entries only,
        // so a further type would be neither shown nor required.
        int types[4], n = 0;
        for (int q = 1; q <= 7 && n < 4; ++q)
            if (gd->goals[cls][q] != 0) types[n++] = q;
        const float* spread = csGameRules::goalSpread(n);
        const float panelH = goalPanel ? goalPanel->getContentSize().height : 140;
        // The smallest of three limits decides. With four icons the width allows 360 / 4 / 80 =
        // 1.125 and a panel 140 high allows 1.75, so kMaxIconScale, about 0.643, is used. max(n,
        // 1) keeps the division defined when no type has a goal.
        const float scale = std::min({kMaxIconScale, kSpan / std::max(n, 1) / 80.0f, panelH / 80.0f});
        for (int e = 0; e < n; ++e) {
            const int q = types[e];
            const Vec2 at(centre.x + spread[e], y + 12);
            if (ZuSprite* back = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-17.png")) {
                back->setVisible(false);
                back->setPosition(at);
                back->setScale(scale);
                hudLayer->addChild(back, -20);
                goalBack[e] = back;
            }
            if (ZuSprite* icon = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, csCandy::name(q, cls))) {
                icon->setPosition(at);
                icon->setScale(scale);
                hudLayer->addChild(icon, -10);
                goalIcon[e] = icon;
            }
            char name[16];
            std::snprintf(name, sizeof name, "goal%d", e);
            if (ZuLabelBMFont* l = label("", name)) {
                setText(l, "0/%d", gd->goals[cls][q], 0);
                if (cls == 0) l->setColor(ccc3_type_tmp::getcc3By(q));
                l->setPosition(Vec2(at.x, y - 40));
                hudLayer->addChild(l, hudZ);
                goalLabel[e] = l;
            }
            // Added even when a picture or label could not be made, so index e means the same goal
            // in entries, goalBack, goalIcon and goalLabel.
            entries[entryCount++] = cy_type(q, cls);
        }
        return;
    }
    // Clear-count and mire: one item, the icon left of the board's centre and the count right of it.
    const Vec2 at(centre.x - 60, y);
    if (ZuSprite* back = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p4-17.png")) {
        back->setPosition(at);
        hudLayer->addChild(back, -20);
        goalBack[0] = back;
        if (levelKind == csGD::kindMire) back->setVisible(false);
    }
    if (ZuLabelBMFont* l = label("", "goal0")) {
        l->setPosition(Vec2(centre.x + 80, y));
        hudLayer->addChild(l, hudZ);
        goalLabel[0] = l;
    }
    if (levelKind == csGD::kindMire) {
        setText(goalLabel[0], "0/%d", gd->goals[2][csGD::mireType], 0);
        mireIcon = csCandy::create(csGD::mireType, 2);
        if (mireIcon) {
            mireIcon->setPosition(at);
            hudLayer->addChild(mireIcon, -10);
            goalIcon[0] = mireIcon;
            if (csMire* mud = csMire::create()) mireIcon->addChild(mud, 1999), mud->setPosition(Vec2(40, 40));
        }
        entries[entryCount++] = cy_type(csGD::mireType, 2);
        return;
    }
    setText(goalLabel[0], "0/%d", gd->goals[0][0], 0);
    // At least 1, so the angle step below never divides by zero, and at most 7, the highest piece
    // type.
    const int colours = std::max(1, std::min(gd->colourCount, 7));
    for (int i = 0; i < colours; ++i) {
        const int t = gd->colours[i];
        csCandy* piece = csCandy::create(t, 0);
        if (!piece) continue;
        piece->setScale(0.5f);
        // Spreads the half-size pieces over a circle of radius 30 around the item's place: four
        // colours stand at the right, top, left and bottom.
        const float a = static_cast<float>(i) * 6.2831853f / colours;
        piece->setPosition(at + Vec2(30 * std::cos(a), 30 * std::sin(a)));
        hudLayer->addChild(piece, -9);
        colourIcons[t] = piece;
    }
    // Type 0 of class 0 stands for the total over all colours, the count kept in
    // numbersCleared[0][0].
    entries[entryCount++] = cy_type(0, 0);
}

// Gives the share of the goal reached, from which upNum works out the stars, and sets won, which
// ends the level. The two are separate results, as a mire level can be won by having no mire cell
// left whatever its count says.
float csGame::progress(bool& won) {
    const csGD* gd = sharec_sgd();
    won = false;
    switch (levelKind) {
        case csGD::kindClear: {
            const unsigned goal = gd->goals[0][0];
            const int count = numbersCleared[0][0];
            // Tested before the division: a goal of 0 with a count of 0 is already won here and is
            // not divided by.
            if (count >= static_cast<int>(goal)) {
                won = true;
                return 1;
            }
            return static_cast<float>(count) / static_cast<float>(goal);
        }
        case csGD::kindCollect:
        case csGD::kindFood: {
            // With nothing to collect the level counts as won, which also avoids dividing by an
            // entry count of 0 below.
            if (entryCount == 0) {
                won = true;
                return 1;
            }
            float sum = 0;
            bool all = true;
            for (int e = 0; e < entryCount; ++e) {
                const cy_type& en = entries[e];
                const unsigned goal = gd->goals[en.flag][en.type];
                // Collect levels count in numbersCleared and food levels in cleared. goalsLeft
                // makes the same choice, and the two must agree.
                const int count = levelKind == csGD::kindCollect ? numbersCleared[en.flag][en.type] : cleared[en.flag][en.type];
                if (count >= static_cast<int>(goal)) {
                    // Each goal adds at most 1, so a surplus in one cannot hide a shortage in
                    // another. For goals of 10 and 20 with 15 and 5 cleared, the sum is 1 + 0.25
                    // and the result 0.625, not won.
                    sum += 1;
                } else {
                    all = false;
                    sum += static_cast<float>(count) / static_cast<float>(goal);
                }
            }
            won = all;
            return sum / entryCount;
        }
        case csGD::kindMire: {
            const unsigned goal = gd->goals[2][csGD::mireType];
            // The test for 0 guards the division below. An emptied set wins even when the cleared
            // count is short of the goal.
            if (goal == 0 || mireCells.empty() || mireCleared >= static_cast<int>(goal)) {
                won = true;
                return 1;
            }
            return static_cast<float>(mireCleared) / static_cast<float>(goal);
        }
        default: {
            // A boss that could not be made reads as 1, so the level is won. The threshold just
            // under 1 absorbs rounding in the fraction.
            const float h = boss ? boss->upGbNum() : 1.0f;
            won = h > 0.999f;
            return h;
        }
    }
}

unsigned csGame::goalsLeft() const {
    const csGD* gd = sharec_sgd();
    switch (levelKind) {
        case csGD::kindClear:
            // Subtracted as signed numbers: 12 cleared of 10 gives -2, which max turns into 0,
            // where unsigned arithmetic would wrap to a huge count.
            return static_cast<unsigned>(std::max<long>(0, static_cast<long>(gd->goals[0][0]) - numbersCleared[0][0]));
        case csGD::kindCollect:
        case csGD::kindFood: {
            unsigned left = 0;
            for (int e = 0; e < entryCount; ++e) {
                const cy_type& en = entries[e];
                const long goal = gd->goals[en.flag][en.type];
                const long count = levelKind == csGD::kindCollect ? numbersCleared[en.flag][en.type] : cleared[en.flag][en.type];
                left += static_cast<unsigned>(std::max<long>(0, goal - count));
            }
            return left;
        }
        case csGD::kindMire:
            // Counts the cells that still hold mire, not the goal minus mireCleared.
            return static_cast<unsigned>(mireCells.size());
        default:
            // Both counters are unsigned, so they are compared before the subtraction.
            return gd->goals[1][0] > gd->goals[2][0] ? gd->goals[1][0] - gd->goals[2][0] : 0;
    }
}

void csGame::upNum(float) {
    csGD* gd = share_sgd();
    ++hudTicks;
    bool won = false;
    const float p = progress(won);
    // Asked before the move limit at the end of this method: when the last move also reaches the
    // goal, good_over sets over and the later call_over(false) stops there. While the board is
    // still busy both calls return early, and a later update asks again.
    if (won) call_over(true);
    if (levelKind == csGD::kindMire && !mireCells.empty() && hudTicks % mireHintPeriod == 0) mireHint();
    setText(scoreLabel, "%d", static_cast<unsigned>(score), 0);

    // Rated against the level's own moves; bought moves are added only to the total below.
    const csGameRules::stars_type s = csGameRules::starsFor(p, gd->movesUsed, gd->moves);
    if (s.measured) {
        performance = s.performance;
        // Lights at most one star per update, so a jump from 0 to 3 takes three updates and the
        // stars appear one after another. A lower target later takes none away. starSprites is
        // read before the increment because it counts from 0.
        if (s.target > stars && stars < 3) {
            engine::Node* star = starSprites[stars];
            ++stars;
            if (star) {
                star->setVisible(true);
                star->stopAllActions();
                star->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.1f),
                                                         engine::ScaleTo::create(0.2f, 1.0f)));
            }
            if (stars == 1) startPropTutorial();
        }
    }

    // Bought moves raise the limit shown and the point at which the level is lost.
    const unsigned total = gd->moves + gd->movesBought;
    setText(movesLabel, "%d/%d", gd->movesUsed, total);
    if (gd->movesBought != 0 && movesLabel) movesLabel->setColor(good_ccc3::gcByNum(static_cast<int>(gd->continues % 10)));
    if (gd->movesUsed >= total) call_over(false);
}

// ----- hooks out to the panels and shops ----------------------------------------------------------

void csGame::call_shop_prop(int mode, int prop) { csGameLinks::share().openPropShop((mode + 1) * 4096, prop); }

void csGame::call_pause(ZuMenu*) {
    hNode::playSound();
    ENGINE_LOGI(kTag, "call_pause: no pause panel here; play goes on");
}

// ----- end of level ------------------------------------------------------------------------------

void csGame::call_over(bool passed) {
    // Touch goes off at the first call, even if the end has to wait, so that the player cannot
    // begin another move while the board settles. The checks below then return until nothing is
    // pending, and upNum repeats the call.
    setTouchEnabled(false);
    ending = true;
    // A piece under the finger gets its normal size and place back, since with touch off no
    // release may come to do it.
    if (heldPiece) {
        heldPiece->setScale(1.0f);
        heldPiece->reset_pos(true);
        heldPiece = nullptr;
        draggingPiece = false;
    }
    // The result has already been decided; without this, each later update would record the
    // attempt again.
    if (over) return;
    if (busy != 0) {
        // Shortens a long wait without ending it: 12 becomes 5, while 3 stays 3. The level goes on
        // to its end only once busy is 0.
        busy = std::min(busy, 5);
        return;
    }
    if (!matchRing.empty()) return;
    // Holes in the board are dealt with first: game_dwon is started and the end waits for a later
    // update.
    if (game_hempty()) {
        game_dwon();
        return;
    }
    // A boss hit still on its way decides the level once it lands: the next update asks again.
    if (pendingHits > 0) return;
    // The attempt in the move history: a pass after bought moves counts as a failure, a
    // failure repeats the value read at the start.
    csGD* gd = share_sgd();
    gd->setSkByGb(gd->gbKey(), gd->sk_result(passed, assists, readAtStart));
    if (passed) {
        good_over();
    } else {
        bad_over();
    }
}

void csGame::good_over() {
    setTouchEnabled(false);
    // Set before the delay, so the updates during that half second neither record the attempt
    // again nor schedule a second good_over2.
    over = true;
    scheduleOnce([this](float) { good_over2(); }, kGoodOverDelay, "good_over2");
}

void csGame::good_over2() {
    csGD* gd = share_sgd();
    // Limits the index into the record's stars, and the level used for the gold, to the last
    // level.
    const unsigned L = std::min<unsigned>(gd->level, csGD::maxLevel);
    gd->score = static_cast<unsigned>(score);
    gd->stars = stars;
    // Uses the performance that upNum last measured, so it reflects the state at the end of play.
    gd->goldWon = csGameRules::goldFor(L, performance);
    pdata_type* record = PageData::shareDatac();
    // Keeps the best result: replaying a level with fewer stars changes nothing. It has to be
    // written before add_golds, whose save then covers it.
    if (static_cast<uint8_t>(stars) > record->stars[L]) record->stars[L] = static_cast<uint8_t>(stars);
    shop_lg::add_golds(gd->goldWon);  // saves the record
    openResult(overPassed);
}

void csGame::bad_over() {
    csGD* gd = share_sgd();
    gd->score = static_cast<unsigned>(score);
    gd->stars = stars;
    // Stops upNum's next call at the test in call_over, so the panel is opened once for this
    // failure.
    over = true;
    // The offer to go on still stands when continues equals continueCap; one more and the failure
    // is final.
    openResult(gd->continues <= static_cast<unsigned>(csGameRules::continueCap) ? overContinue : overFailed);
}

void csGame::openResult(int mode) {
    overMode = mode;
    ENGINE_LOGI(kTag, "level %u over: mode %d, stars %u, score %d", sharec_sgd()->level + 1, mode, stars, score);
    csOver::create(mode);
}

/*
 * Shows the level map as a layer that is dragged and flung behind a fixed overlay of menu buttons.
 * init() sets the scroll limits and the starting position, then build_step() adds the rest in
 * stages, one per scheduled call. Position changes go through moveMap(), which also updates the
 * player record; onExit() has that record saved. The static members outlive a single screen, so
 * the stop positions and any pending unlock request carry over to the next one until endRun()
 * clears them.
 */
#include "screens/csMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuParticle.h"
#include "ZuPlist.h"
#include "ZuMessage.h"
#include "ZuSprite.h"
#include "bridge/ZuPlatform.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "game/csGameLinks.h"
#include "helpers/hNode.h"
#include "level/csBossTable.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "screens/csHelp.h"
#include "screens/csMain.h"
#include "screens/csPictureWarmer.h"
#include "screens/csScreenLinks.h"
#include "shops/shop_prop.h"

using engine::Vec2;

namespace {

constexpr const char* kTag = "map";
constexpr const char* kMusic = "music/beijing.mp3";
constexpr const char* kBurst = "part/levemenu.plist";
constexpr const char* kFont = "font/d-32.fnt";
constexpr const char* kAllDone = "Finish all game!";
constexpr const char* kPieces[] = {"p27-01.png", "p27-02.png", "p27-03.png", "p27-04.png"};
constexpr float kPieceY[] = {0, 1995, 3995, 6000};
constexpr const char* kStopOpen = "p27-05.png";
constexpr const char* kStopLocked = "p27-06.png";
constexpr const char* kBossOpen = "p27-07.png";
constexpr const char* kBossLocked = "p27-08.png";
constexpr int kFirstStarFrame = 6;  // "p26-06.png" shows 0 stars, up to "p26-09.png" for 3
constexpr int kButtons = 5;
const engine::Color3B kLockedNumber(166, 166, 166);

// A fling speed from a displacement over a drag of `frames` frames: whole units per frame,
// within +/-limit; a drag that ended within its first frame gives the limit.
float flingSpeed(float displacement, unsigned frames, float limit) {
    if (frames == 0) return displacement > 0 ? limit : -limit;
    // A displacement of 50 over 4 frames gives 12.5, cut to 12; one of 9 over 10 frames gives 0,
    // so a slow drag flings nothing.
    float v = std::trunc(displacement / static_cast<float>(frames));
    return std::max(-limit, std::min(limit, v));
}

engine::FiniteTimeAction* popIn(float delay) {
    return engine::Sequence::create(engine::DelayTime::create(delay), engine::ScaleTo::create(0.3f, 1.0f));
}

}  // namespace

Vec2 csMap::m_menup[csMap::levelCount];
bool csMap::m_menup_isok = false;
Vec2 csMap::m_map_point;
bool csMap::m_ulock = false;
bool csMap::m_bnext = false;
unsigned csMap::m_drag_frames = 0;
float csMap::m_vx = 0;
float csMap::m_vy = 0;

ZuScene* csMap::__scene1() { return zu_build_scene<csMap>("csMap", &csMap::__scene1); }

const csBossTable& csMap::getBleve() { return PageData::shareInstance()->bossTable(); }

// The name lives in one static buffer, so the pointer holds this text only until the next call. An
// index outside the boss range is pulled to the nearest end. Stored picture numbers count from 0:
// a stored 4 gives "p13-05.png".
const char* csMap::getBname(int k) {
    static char name[32];
    k = std::max(0, std::min(pdata_type::bossCount - 1, k));
    std::snprintf(name, sizeof name, "p13-%02d.png", PageData::shareDatac()->bossPictures[k] + 1);
    return name;
}

void csMap::create_play() {
    // With the panel already open the level description must stay as it is, so this leaves before
    // setData().
    if (cs_prelevel_is_open()) return;
    share_sgd()->setData(static_cast<unsigned>(std::max(0, PageData::shareDatac()->levelReached)));
    cs_open_prelevel();
}

void csMap::endRun() {
    // Only the flag is reset: the next init() then reads the stop positions again and overwrites
    // the old ones.
    m_menup_isok = false;
    m_map_point = Vec2();
    m_ulock = m_bnext = false;
    m_drag_frames = 0;
    m_vx = m_vy = 0;
}

csMap::~csMap() = default;

bool csMap::init() {
    if (!Layer::init()) return false;
    csPictureWarmer::finish();  // the sheet decoded while the menu showed

    if (ZuSprite* background = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p1-01.png")) {
        addChild(background, zBackground);
        // The map's scroll limits keep its picture over the whole screen, so the background
        // under it never shows: it is not drawn (a full screen of fill each frame saved).
        background->setVisible(false);
    }

    helper_ = hNode::create(PageData::shareDatac()->soundOn != 0);
    addChild(helper_);

    map_ = engine::Layer::create();
    map_->setAnchorPoint(Vec2(0, 0));
    addChild(map_, 0, tagMapLayer);
    for (int k = 0; k < 4; ++k) {
        ZuSprite* piece = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, kPieces[k]);
        if (!piece) continue;
        piece->setScale(pieceScale);
        piece->setAnchorPoint(Vec2(0, 0));
        piece->setPosition(Vec2(0, kPieceY[k]));
        // The rising z order draws each piece over the one below it wherever their edges overlap.
        map_->addChild(piece, k + 1, k + 1);
    }

    // The map's bottom-left corner never rises above the position area's, and its far corner
    // never comes inside it.
    Vec2 origin = zu_pos_origin();
    // These are limits for the position of the layer's bottom-left corner, so the minimum belongs
    // to the far edge. With a screen from 0 to 640 and a map 1000 wide, x would run from -360
    // (right edge showing) to 0 (left edge showing). They have to be set before restorePosition(),
    // which clamps to them.
    xMax_ = origin.x;
    yMax_ = origin.y;
    xMin_ = zu_pos_rb(0, 0).x - mapWidth;
    yMin_ = zu_pos_rt(0, 0).y - mapHeight;

    schedule([this](float) { scroll_step(); }, "scroll");
    setTouchEnabled(true);

    if (!m_menup_isok) readStopPositions();

    overlay_ = engine::Layer::create();
    overlay_->setAnchorPoint(Vec2(0, 0));
    overlay_->setPosition(Vec2(0, 0));
    addChild(overlay_, 1, tagOverlay);

    // Puts the map in its saved place at once; placeMap() may still move it to a newly unlocked
    // level.
    restorePosition();

    buildStep_ = 0;
    schedule([this](float) { build_step(); }, "build");

    hNode::PlayBack(kMusic);
    return true;
}

void csMap::readStopPositions() {
    // The stops are drawn on the map's art page; their designed points are where they go.
    char name[32];
    std::snprintf(name, sizeof name, "p28-%02d.png1", 1);
    // Asking for the first stop's frame brings in the sheet, which has to happen before the loop
    // looks up the points.
    zu_load_sheet_for_frame(nullptr, name);
    int missing = 0;
    for (int n = 1; n <= levelCount; ++n) {
        std::snprintf(name, sizeof name, "p28-%02d.png1", n);
        if (!ZuPositionsOfPlist::shareZuPositionsOfPlist()->hasPoint(name)) ++missing;
        m_menup[n - 1] = zu_point_of(name);
    }
    if (missing > 0) ENGINE_LOGE(kTag, "%d level stops have no designed position: they sit at (0, 0)", missing);
    // Set even when some points were missing, so the lookup and its error message are not repeated
    // for each new map screen.
    m_menup_isok = true;
}

Vec2 csMap::clampToLimits(const Vec2& p) const {
    // Whole units, so that the saved position reads back the same.
    auto clampInt = [](float v, float lo, float hi) {
        // The casts cut toward zero: -12.7 becomes -12, which the record can hold exactly. The
        // limits are cut in the same way.
        int a = static_cast<int>(lo), b = static_cast<int>(hi), x = static_cast<int>(v);
        return static_cast<float>(std::max(a, std::min(b, x)));
    };
    return Vec2(clampInt(p.x, xMin_, xMax_), clampInt(p.y, yMin_, yMax_));
}

void csMap::restorePosition() {
    pdata_type* record = PageData::shareDatac();
    moveMap(clampToLimits(Vec2(static_cast<float>(record->mapX), static_cast<float>(record->mapY))));
}

void csMap::moveMap(const Vec2& p) {
    m_map_point = p;
    map_->setPosition(p);
    // The record always knows where the map is, so that a run that ends on this screen saves
    // it with the record's exit hook, before the screen itself goes.
    pdata_type* record = PageData::shareDatac();
    // Only the record loses the fraction: a layer at -1520.6 is stored as -1520. Nothing is saved
    // here, since this runs for every touch move and every frame of a fling.
    record->mapX = static_cast<int32_t>(p.x);
    record->mapY = static_cast<int32_t>(p.y);
}

// Counts from 0: the stops up to and including this index are open. A value of levelCount means
// that the last level has been passed too, so it must not be used as an index into m_menup.
int csMap::reachedLevel() const { return PageData::shareDatac()->levelReached; }

// ----- staged building -------------------------------------------------------------------------

void csMap::build_step() {
    // Each call does one stage and moves on; a number without a case just lets a call pass. The
    // order matters: placeMap() settles the position before stops appear, and startSparkle() comes
    // after addLevels() because the trail looks the stops up by tag. The last stage ends the
    // schedule.
    switch (buildStep_) {
        case stepPlace:
            placeMap();
            break;
        case stepStatusBar:
            shop_lg::create();
            getBleve();
            break;
        case stepButtons:
            addButtons();
            break;
        case stepLevels:
            addLevels();
            break;
        case stepLabels:
            addLabels();
            break;
        case stepDailyCheck:
            // The result is not needed here: the bonus goes straight into the record, and the
            // status bar made in an earlier stage follows the gold count.
            shop_lg::isnew_day();
            break;
        case stepSparkle:
            startSparkle();
            break;
        case stepLast:
            unschedule("build");
            break;
        default:
            break;
    }
    ++buildStep_;
}

void csMap::placeMap() {
    // The result panel leaves its requests with the game scene's links.
    csGameLinks& links = csGameLinks::share();
    // Requests still pending in the static flags are kept and new ones added. The links are
    // cleared right away, so that the next visit to the map does not play the same unlock again.
    m_ulock = m_ulock || links.mapUnlock;
    m_bnext = m_bnext || links.mapNext;
    links.mapUnlock = links.mapNext = false;
    if (m_ulock) {
        // The check guards the array access in unlockAnimation(), which uses the reached level as
        // an index. Once all levels are done there is no stop to unlock, and the map stays where
        // init() put it.
        if (reachedLevel() < levelCount) {
            unlockAnimation();
        } else {
            zu_msg_utf8("", "%s", kAllDone);
        }
        m_ulock = false;
        m_bnext = false;
        return;
    }
    restorePosition();
    if (m_bnext) {
        m_bnext = false;
        // The result panel has already moved the level description on to the next level.
        share_sgd()->setData(sharec_sgd()->level);
        cs_open_prelevel();
    }
}

// Must run before m_bnext is cleared, and only with a reached level below levelCount. The locked
// picture blinks on the new stop while the stages that follow build the open stop in the same
// place.
void csMap::unlockAnimation() {
    int i = reachedLevel();
    bool boss = getBleve().isBossLevel(static_cast<unsigned>(i));
    ZuSprite* lock = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, boss ? kBossLocked : kStopLocked);
    if (lock) {
        lock->setPosition(m_menup[i]);
        lock->setVisible(false);
        map_->addChild(lock, zUnlockLock);
    }

    // A stop appears on screen at the layer's position plus its own, so centring it means
    // subtracting. With the screen centre at (320, 480) and a stop at (400, 2000) the layer goes
    // to (-80, -1520), unless a limit holds it back.
    Vec2 centre = zu_pos_mm(0, 0) - m_menup[i];
    moveMap(Vec2(std::max(xMin_, std::min(xMax_, centre.x)), std::max(yMin_, std::min(yMax_, centre.y))));

    if (lock) {
        // The picture is hidden for 0.1 s, then fades out from full, from 196 and from 126, so
        // each blink is weaker than the one before. The whole run takes 1.5 s.
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(0.1f),   engine::Show::create(),
            engine::FadeOut::create(0.2f),     engine::FadeTo::create(0.2f, 196),
            engine::FadeOut::create(0.2f),     engine::FadeTo::create(0.2f, 126),
            engine::FadeOut::create(0.6f)};
        // Whether the player asked for the next level is decided now: the request is consumed
        // below, long before the blinking ends.
        if (m_bnext) steps.push_back(engine::CallFunc::create([] { create_play(); }));
        // Has to be the last step, after the optional call that opens the level panel, because it
        // takes away the node that runs the sequence.
        steps.push_back(engine::RemoveSelf::create());
        lock->runAction(engine::Sequence::create(steps));
    }

    if (ZuCCParticleSystemQuad* burst = zu_particle_clone(kBurst)) {
        // The sequence below does the removing: it emits for 2.5 s, stops, and leaves the last
        // particles 0.5 s to fade. Automatic removal would compete with it for the same node.
        burst->setAutoRemoveOnFinish(false);
        burst->setPosition(m_menup[i]);
        map_->addChild(burst, zUnlockBurst);
        burst->runAction(engine::Sequence::create(
            engine::DelayTime::create(2.5f), engine::CallFuncN::create([](engine::Node* n) {
                static_cast<engine::ParticleSystem*>(n)->stopSystem();
            }),
            engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
    }
}

void csMap::addButtons() {
    float w = zu_pos_width() / kButtons;
    // Starts one column to the left because n counts from 1. For a width of 640 from x = 0, w is
    // 128 and x0 is -64, so the buttons stand at 64, 192 and so on up to 576.
    float x0 = zu_pos_lb(0, 0).x + w / 2 - w;
    float y = zu_pos_mb(0, 0).y + 60;
    for (int n = 1; n <= kButtons; ++n) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "p26-%02d.png1", n);
        ZuMenu* button = ZuMenu::create(
            nullptr, frame, this,
            menu_new_selector(__FILE__, __LINE__, "csMap::call_menu", zu_menu_selector(csMap::call_menu)));
        if (!button) continue;
        button->setZuMenuPriority(buttonPriority);
        overlay_->addChild(button, n, tagButton + n);
        button->setPosition(Vec2(x0 + w * n, y));
        button->setScale(0);
        // The delays run from 0.3 s for the first button to 0.7 s for the fifth. The call that
        // follows the pop-in waits for it to end, so the two do not both change the scale.
        button->runAction(engine::Sequence::create(popIn(n * 0.1f + 0.2f), engine::CallFuncN::create([](engine::Node* b) {
                                                       hNode::scale_node(b);
                                                   })));
    }
}

void csMap::addLevels() {
    int reached = reachedLevel();
    const csBossTable& bosses = getBleve();
    for (int i = 0; i < levelCount; ++i) {
        bool boss = bosses.isBossLevel(static_cast<unsigned>(i));
        engine::Node* stop;
        // Open stops are buttons, locked ones plain sprites, so a locked level has nothing to tap.
        if (i <= reached) {
            ZuMenu* button = ZuMenu::create(
                nullptr, boss ? kBossOpen : kStopOpen, this,
                menu_new_selector(__FILE__, __LINE__, "csMap::call_play", zu_menu_selector(csMap::call_play)));
            if (button) button->setZuMenuPriority(levelPriority);
            stop = button;
        } else {
            stop = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, boss ? kBossLocked : kStopLocked);
        }
        if (!stop) continue;
        // The tag carries the level index from 0: call_play() gets the level back from it, and
        // sparkle_step() finds the stop by it.
        map_->addChild(stop, zLevel, tagLevel + i);
        stop->setPosition(m_menup[i]);
    }
}

void csMap::addLabels() {
    int reached = reachedLevel();
    const pdata_type* record = PageData::shareDatac();
    for (int i = 0; i < levelCount; ++i) {
        int n = i + 1;
        std::string text = std::to_string(n);
        if (ZuLabelBMFont* label = ZuLabelBMFont::create(text.c_str(), kFont)) {
            label->setAnchorPoint(Vec2(0.6f, -0.7f));
            label->setPosition(m_menup[i] + Vec2(-5, -35));
            if (i > reached) label->setColor(kLockedNumber);
            map_->addChild(label, zNumber);
        }
        if (i > reached) continue;
        // Clamped because the number picks a picture, and only those for 0 to 3 stars are meant: 2
        // stars give 6 + 2, "p26-08.png".
        int stars = std::max(0, std::min(3, static_cast<int>(record->stars[i])));
        char frame[32];
        std::snprintf(frame, sizeof frame, "p26-%02d.png", kFirstStarFrame + stars);
        if (ZuSprite* star = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, frame)) {
            star->setAnchorPoint(Vec2(0.5f, 1.3f));
            star->setPosition(m_menup[i] + Vec2(0, 15));
            map_->addChild(star, zStars, tagStars + n);
        }
    }
}

void csMap::startSparkle() {
    sparkleLevels_ = reachedLevel();
    // With too few levels passed there is no trail, and the step is never scheduled.
    if (sparkleLevels_ < sparkleFrom) return;
    for (auto& p : sparkles_) {
        p = zu_particle_clone(kBurst);
        // A particle that could not be made leaves a null slot; sparkle_step() checks each slot,
        // so the trail goes on with the others.
        if (!p) continue;
        p->setVisible(false);
        map_->addChild(p, zSparkle);
    }
    sparkleCount_ = 0;
    schedule([this](float) { sparkle_step(); }, sparkleInterval, engine::kRepeatForever, sparkleInterval, "sparkle");
}

void csMap::sparkle_step() {
    // The trail walks through the passed levels, one every 0.8 s: one particle fades out, the
    // next stops emitting, the third starts on the next level.
    if (sparkleLevels_ <= 0) return;
    // The three slots swap roles with each count. At 0, slot 0 is hidden, slot 1 stops and slot 2
    // starts on level 0; at 1, slot 1 is hidden, slot 2 stops and slot 0 starts on level 1.
    unsigned c = sparkleCount_;
    unsigned m = static_cast<unsigned>(std::min(sparkleLevels_, static_cast<int>(levelCount)));
    if (sparkles_[c % 3]) sparkles_[c % 3]->setVisible(false);
    if (sparkles_[(c + 1) % 3]) sparkles_[(c + 1) % 3]->stopSystem();
    // Wraps round after the last passed level: with 5 passed, the trail visits 0 to 4 and begins
    // again at 0. The reached level itself is left out. The early return for no levels keeps m
    // from being 0 here.
    unsigned level = c % m;
    if (engine::ParticleSystem* p = sparkles_[(c + 2) % 3]) {
        p->setPosition(m_menup[level]);
        p->setVisible(true);
        p->resetSystem();
    }
    if (engine::Node* stop = map_->getChildByTag(tagLevel + static_cast<int>(level))) {
        stop->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.2f), engine::DelayTime::create(0.3f),
                                                 engine::ScaleTo::create(0.1f, 1.0f)));
    }
    sparkleCount_ = c + 1;
}

// ----- dragging and the fling ------------------------------------------------------------------

bool csMap::onTouchBegan(engine::Touch* touch) {
    if (touchId_ >= 0) return false;  // one finger at a time
    touchId_ = touch->getId();
    dragging_ = true;
    touchDown_ = touch->getLocation();
    touchLast_ = touchDown_;
    // Moves are measured from this position and the first touch point, not from the previous move,
    // so rounding or clamping along the way does not add up.
    dragStartMap_ = map_->getPosition();
    return true;
}

void csMap::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != touchId_) return;
    touchLast_ = touch->getLocation();
    // Uses the whole distance since the touch began. A finger that went 100 past a limit therefore
    // has to come back those 100 before the map follows again.
    Vec2 p = dragStartMap_ + (touchLast_ - touchDown_);
    target_ = Vec2(std::max(xMin_, std::min(xMax_, p.x)), std::max(yMin_, std::min(yMax_, p.y)));
    moveMap(target_);
}

void csMap::onTouchEnded(engine::Touch* touch) {
    if (touch->getId() != touchId_) return;
    // touchDown_ and touchLast_ keep their values after the finger lifts, because scroll_step()
    // works out the fling from them on its next call.
    touchLast_ = touch->getLocation();
    dragging_ = false;
    touchId_ = -1;
}

// A cancelled touch must release touchId_ as well, or onTouchBegan() would refuse every later
// finger.
void csMap::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

void csMap::scroll_step() {
    if (dragging_) {
        // A handled drag leaves the counter at dragHandled, so the first frame of a new one sets
        // it to 0 and the following frames count up. The speeds are cleared at the same time, so
        // touching the map stops a running fling.
        m_drag_frames = m_drag_frames > dragHandled - 1 ? 0 : m_drag_frames + 1;
        m_vx = m_vy = 0;
        return;
    }
    if (m_drag_frames < dragHandled - 1) {
        // A drag has just ended: a short one flings the map on.
        if (m_drag_frames <= shortDrag) {
            // Small movements, up to 8 across and 15 up or down, count as an unsteady tap and give
            // no speed on that axis.
            Vec2 d = touchLast_ - touchDown_;
            if (d.x > 8 || d.x < -8) m_vx = flingSpeed(d.x, m_drag_frames, maxFlingX);
            if (d.y > 15 || d.y < -15) m_vy = flingSpeed(d.y, m_drag_frames, maxFlingY);
        }
        // Marks the drag as dealt with, so that its fling is started once and not again on each
        // later frame.
        m_drag_frames = dragHandled;
    }
    // With both speeds near zero the map rests, and the position and record are left alone.
    if (std::fabs(m_vx) <= 0.1f && std::fabs(m_vy) <= 0.1f) return;

    Vec2 p = map_->getPosition();
    if (m_vy > 0.2f) {
        // The map moves first and slows down afterwards, so the first frame runs at full speed. At
        // the limit the speed is dropped at once instead of fading against the edge.
        if (p.y < yMax_) {
            p.y += m_vy;
            m_vy -= flingDecayY;
        } else {
            m_vy = 0;
        }
    } else if (m_vy < -0.2f) {
        if (p.y > yMin_) {
            p.y += m_vy;
            m_vy += flingDecayY;
        } else {
            m_vy = 0;
        }
    }
    if (m_vx > 0.15f) {
        if (p.x < xMax_) {
            p.x += m_vx;
            m_vx -= flingDecayX;
        } else {
            m_vx = 0;
        }
    } else if (m_vx < -0.15f) {
        if (p.x > xMin_) {
            p.x += m_vx;
            m_vx += flingDecayX;
        } else {
            m_vx = 0;
        }
    }
    // One step can overshoot: a speed of 12 from 5 units before the limit would end 7 beyond it.
    // The map is put on the limit and that axis stops, while the other may go on.
    if (p.x > xMax_) p.x = xMax_, m_vx = 0;
    if (p.x < xMin_) p.x = xMin_, m_vx = 0;
    if (p.y > yMax_) p.y = yMax_, m_vy = 0;
    if (p.y < yMin_) p.y = yMin_, m_vy = 0;
    moveMap(p);
}

// ----- buttons ---------------------------------------------------------------------------------

void csMap::call_play(ZuMenu* menu) {
    hNode::playSound();
    // Placed after the sound, so a tap that is turned down here is still heard.
    if (!menu || !hNode::lock_tap()) return;
    // The lives are only checked, not spent, at this point; with none left the shop's page for
    // that case opens instead of the level.
    if (shop_lg::livesNum() >= 1) {
        share_sgd()->setData(static_cast<unsigned>(levelFromTag(menu->getTag())));
        cs_open_prelevel();
    } else {
        shop_prop::open(shop_prop::pageNoLives);
    }
}

void csMap::call_menu(ZuMenu* menu) {
    hNode::playSound();
    // Without a menu the value is 0, which matches no button and ends in the default case.
    switch (menu ? menu->getTag() - tagButton : 0) {
        case 1:
            zu_goto_scene("csMain", &csMain::__scene1);
            break;
        case 2:
            shop_prop::open(shop_prop::pageList);
            break;
        case 3:
            zu_share_screen_gbk("");
            break;
        case 4:
            zu_show_moreapps();
            break;
        case 5:
            zu_replace_scene_from_normal(csHelp::__scene1());
            break;
        default:
            break;
    }
}

void csMap::keyBackClicked() { zu_try_pop_scene(this); }

void csMap::onExit() {
    // Where the player left the map is where it opens next time. When the run is ending the
    // record has been saved and released already (with the position, see moveMap); it is not
    // brought back here.
    if (map_ && PageData::exists()) {
        pdata_type* record = PageData::shareDatac();
        record->mapX = static_cast<int32_t>(map_->getPositionX());
        record->mapY = static_cast<int32_t>(map_->getPositionY());
        // moveMap() only changed the record in memory; this save is what keeps the position for
        // the next run.
        PageData::save();
    }
    Layer::onExit();
}

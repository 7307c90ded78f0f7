/*
 * Shows a boss with its life bar, and animates it as it idles, gets hit and falls. make_data
 * builds the pictures and schedules upbbg, which then drives sounds, wound marks and the switch
 * between jumping and rocking. The level data holds the shared state: goals[0][0] picks the
 * picture, goals[1][0] is the boss's lives and goals[2][0] the damage so far. subBLives only
 * records damage and starts the hurt_ countdown; upGbNum must follow to move the bar, refresh
 * health_ and start the fall.
 */
#include "game/gboss_type.h"

#include <algorithm>
#include <cstdio>

#include "ZuSprite.h"
#include "base/zu_rand.h"
#include "engine/actions/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "helpers/good_ccc3.h"
#include "helpers/hNode.h"
#include "level/csGD.h"
#include "player/PageData.h"

using engine::Vec2;

namespace {
constexpr int kMonsterTag = 8;
}

gboss_type* gboss_type::create() {
    gboss_type* b = new gboss_type();
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    // The caller must add the boss to a parent or retain it, or the autorelease pool frees it.
    b->autorelease();
    return b;
}

// The name sits in one static buffer, so the next call overwrites it. A stored picture number of
// 44 wraps to 4 and gives "p13-05.png".
const char* gboss_type::bossName(int k) {
    static char name[24];
    k = std::min(std::max(k, 0), 39);
    const int picture = PageData::shareDatac()->bossPictures[k] % 40;
    std::snprintf(name, sizeof name, "p13-%02d.png", picture + 1);
    return name;
}

void gboss_type::make_data() {
    setContentSize(engine::Size(200, barHeight));
    base_ = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-05.png1");
    if (base_) {
        base_->setPosition(Vec2(100, 0));
        addChild(base_, -10);
    }
    barFrame_ = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-06.png1");
    if (barFrame_) {
        barFrame_->setPosition(Vec2(100, barHeight));
        addChild(barFrame_, 10);
    }
    if (ZuSprite* barPicture = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p9-07.png1")) {
        bar_ = engine::ProgressTimer::create(barPicture);
        if (bar_) {
            bar_->setType(engine::ProgressTimer::Type::Bar);
            // The midpoint at x 0 with change along x only makes the bar shrink towards its left
            // end.
            bar_->setMidpoint(Vec2(0, 0.5f));
            bar_->setBarChangeRate(Vec2(1, 0));
            bar_->setPosition(Vec2(100, barHeight));
            bar_->setPercentage(100);
            addChild(bar_, 11);
        }
    }
    const csGD* gd = sharec_sgd();
    monster_ = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, bossName(static_cast<int>(gd->goals[0][0])));
    if (monster_) {
        const float h = monster_->getContentSize().height;
        const float room = barHeight - 30 - 0;
        // Tall pictures shrink to fit the room and small ones are not enlarged: with a room of
        // 150, a height of 300 gives 0.5 and a height of 100 stays at 1.
        monster_->setScale(h > 0 ? std::min(1.0f, room / h) : 1.0f);
        setAp_mb(monster_);
        monster_->setPosition(base_ ? base_->getPosition() : Vec2(100, 0));
        addChild(monster_, -8, kMonsterTag);
    }
    health_ = 0;
    hurt_ = 0;
    wound_[0] = wound_[1] = nullptr;
    jAct();
    schedule([this](float dt) { upbbg(dt); }, "upbbg");
}

// Also ends the rocking, which may stop mid-swing, so place and rotation are reset before the new
// loop. Landing with MoveTo on a fixed point keeps repeated jumps from drifting.
void gboss_type::jAct() {
    jumping_ = true;
    if (!monster_) return;
    monster_->stopAllActions();
    const Vec2 home = base_ ? base_->getPosition() : Vec2(100, 0);
    monster_->setPosition(home);
    monster_->setRotation(0);
    monster_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(2.0f),
        engine::EaseIn::create(engine::MoveBy::create(0.3f, Vec2(0, jumpHeight)), 2.0f),
        engine::EaseOut::create(engine::MoveTo::create(0.3f, home), 2.0f))));
}

// Rocks 5 degrees to either side; the monster may be in mid-air when hit, so it is first put back
// on its base.
void gboss_type::dAct() {
    jumping_ = false;
    if (!monster_) return;
    monster_->stopAllActions();
    monster_->setPosition(base_ ? base_->getPosition() : Vec2(100, 0));
    monster_->setRotation(0);
    monster_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseIn::create(engine::RotateBy::create(0.3f, 5.0f), 2.0f),
        engine::EaseOut::create(engine::RotateTo::create(0.3f, 0.0f), 2.0f),
        engine::EaseIn::create(engine::RotateBy::create(0.3f, -5.0f), 2.0f),
        engine::EaseOut::create(engine::RotateTo::create(0.3f, 0.0f), 2.0f))));
}

// A negative hit counts as 0 and damage stops at the boss's lives: with 30 lives and 28 damage, a
// hit of 5 gives 30.
void gboss_type::subBLives(int a) {
    csGD* gd = share_sgd();
    const long damage = static_cast<long>(gd->goals[2][0]) + std::max(a, 0);
    gd->goals[2][0] = static_cast<unsigned>(std::min<long>(gd->goals[1][0], damage));
    hurt_ = hurtFrames;
}

// Each slot gets one mark at most, and a picture that fails to load leaves the slot empty for a
// later try. As a child of the monster, the mark moves, turns and scales with it, so its position
// uses the unscaled size.
void gboss_type::addWound(int i) {
    if (!monster_ || wound_[i]) return;
    char name[24];
    std::snprintf(name, sizeof name, "p14-%02d.png", static_cast<int>(zu_rand() & 7u) + 1);
    ZuSprite* mark = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, name);
    if (!mark) return;
    mark->setColor(good_ccc3::gcByNum(static_cast<int>(zu_rand() % 10u)));
    const engine::Size s = monster_->getContentSize();
    mark->setPosition(Vec2(s.width / 2, s.height * (i == 1 ? 0.32f : 0.65f)));
    monster_->addChild(mark, 10);
    wound_[i] = mark;
}

void gboss_type::upbbg(float) {
    // Hiding the base is also how upGbNum stops this handler; otherwise jAct would cut the fall
    // short.
    if (!monster_ || !base_ || !base_->isVisible()) return;
    // A new hit resets hurt_, so the second sound waits until the countdown gets down to 10
    // undisturbed.
    if (hurt_ == hurtFrames) {
        static const char* const groans[] = {"boss0.wav", "boss1.wav", "boss2.wav"};
        hNode::s_playmusic(groans[zu_rand() % 3u]);
    } else if (hurt_ == 10) {
        static const char* const hurts[] = {"guaiwubeida0.wav", "guaiwubeida1.wav", "guaiwubeida2.wav"};
        hNode::s_playmusic(hurts[zu_rand() % 3u]);
    }
    // Judged by the health of the last HUD update. Past two thirds only the deeper mark is
    // made: a boss that jumps from below a third to above two thirds gets that one alone.
    if (hurt_ == hurtFrames || hurt_ == hurtFrames - 1) {
        // health_ is the share of lives lost, not left: 12 damage of 30 is 0.4 and makes mark 0,
        // 21 of 30 is 0.7 and makes mark 1.
        if (health_ > 0.67f) {
            if (!wound_[1]) addWound(1);
        } else if (health_ > 0.33f) {
            if (!wound_[0]) addWound(0);
        }
    }
    if (jumping_) {
        if (hurt_ == hurtFrames) {
            dAct();
        } else if (hurt_ != 0) {
            --hurt_;
        }
    } else if (hurt_ != 0) {
        --hurt_;
    } else {
        jAct();
    }
    // A tilt of 5 degrees moves the anchor to 0.6, one of -5 to 0.4. Only the anchor and scale
    // change, so the base's position stays valid as the monster's home.
    base_->setAnchorPoint(Vec2(0.5f + monster_->getRotation() / 5 * 0.1f, 0.5f));
    const float mh = monster_->getContentSize().height;
    const float factor =
        mh > 0 ? (monster_->getPositionY() - base_->getPositionY()) * 0.2f / jumpHeight * monster_->getScale() / mh : 0;
    base_->setScale(1 - factor);
}

// Returns the share of lives lost, from 0 to 1. With 12 damage of 30 it returns 0.4 and the bar
// shows 60. A boss with 0 lives counts as beaten at once.
float gboss_type::upGbNum() {
    const csGD* gd = sharec_sgd();
    const unsigned lives = gd->goals[1][0], damage = gd->goals[2][0];
    if (damage < lives) {
        health_ = std::min(1.0f, static_cast<float>(damage) / static_cast<float>(lives));
        if (bar_) bar_->setPercentage((1 - health_) * 100);
        return health_;
    }
    // The fall must start only once though this may be called again; the base's visibility is the
    // marker, or beaten_ when there is no base.
    if (base_ ? base_->isVisible() : !beaten_) {
        beaten_ = true;
        if (base_) base_->setVisible(false);
        if (barFrame_) barFrame_->setVisible(false);
        if (bar_) bar_->setVisible(false);
        if (monster_) {
            monster_->stopAllActions();
            const Vec2 p = monster_->getPosition();
            const engine::Size s = monster_->getContentSize();
            monster_->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Moving the anchor to the centre makes the spin turn about the middle; the shift of
            // half the scaled height makes up for it, 50 for a height of 200 at scale 0.5.
            monster_->setPosition(p + Vec2(0, s.height * monster_->getScale() / 2));
            const float spin = (zu_rand() & 128u) ? 1500.0f : -1500.0f;
            const float dx = (zu_rand() & 2048u) ? 360.0f : -460.0f;
            monster_->runAction(engine::Spawn::create(engine::RotateBy::create(0.75f, spin),
                                                      engine::MoveBy::create(0.75f, Vec2(dx, -1200))));
        }
        // Raised among its siblings so that the falling boss is drawn over those with a lower
        // order.
        if (getParent()) getParent()->reorderChild(this, 1234);
        hNode::s_playmusic("guaiwusi.wav");
    }
    health_ = 1;
    return health_;
}

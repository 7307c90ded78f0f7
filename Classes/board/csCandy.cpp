/*
 * Builds and animates a single board piece. create() runs init(), which calls makeData() for a
 * picture unless the type is 0; the number label is added later, when setLt() first has a digit to
 * show. setPos() writes the logical cell at once and lets the picture catch up, with `moving` set
 * meanwhile. Two flags steer the animations: `raised` keeps the piece out of the row draw order,
 * and `scaleLocked` keeps pulses and bounces off its scale. Code that changes the kind through
 * setKind() must call makeData() itself to refresh the picture.
 */
#include "board/csCandy.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ZuLabelBMFont.h"
#include "ZuPlist.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "base/POS.h"
#include "base/h_clamp.h"
#include "base/zu_rand.h"
#include "board/csBoardActions.h"
#include "board/csBoardDraw.h"
#include "engine/actions/Actions.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "helpers/hNode.h"

using engine::Vec2;

const engine::Size csCandy::s_size(80, 80);
const Vec2 csCandy::s_mp(40, 38);
const Vec2 csCandy::s_ltp(64, 15);

namespace {
constexpr const char* kTag = "candy";
constexpr const char* kFont = "font/d-32.fnt";
constexpr float kMoveTime = 0.12f;
}  // namespace

unsigned csCandy::nextSerial_ = 0;

// The base class gets the clamped kind, so create(9, -1) yields type 7, flag 0. The serial is
// incremented before use, so the first piece of the process has serial 1.
csCandy::csCandy(int type_, int flag_)
    : cy_type(h_clamp(type_, 0, 7), h_clamp(flag_, 0, 3)), serial(++nextSerial_) {}

csCandy* csCandy::create(int type, int flag) {
    csCandy* c = new csCandy(type, flag);
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->autorelease();
    return c;
}

bool csCandy::init() {
    if (!Layer::init()) return false;
    setContentSize(s_size);
    setAp_mm(this);
    // Type 0 means the kind is not settled yet: csMover::create_data() creates its pieces this
    // way, recolours them until no line is ready, and calls makeData() once afterwards.
    if (type != 0) makeData();
    return true;
}

void csCandy::writeTreeFields(engine::JsonWriter& out) const {
    out.key("kind").beginArray(true).value(type).value(flag).endArray();
    if (lt) out.key("lt").value(lt);
}

const char* csCandy::name(int type, int flag) {
    // Formatted by hand: this runs for every new piece.
    static char buffer[16];
    auto two = [](char* at, int v) {
        v = v < 0 ? 0 : v % 100;
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    char* p = buffer;
    *p++ = 'p';
    // Flag 3 has a one-digit prefix, the lower flags a two-digit one starting at 10: type 5, flag
    // 1 gives "p11-05.png", type 2, flag 3 gives "p3-02.png". The five bytes copied at the end
    // include the terminating zero.
    if (flag > 2) {
        *p++ = '3';
    } else {
        two(p, flag + 10);
        p += 2;
    }
    *p++ = '-';
    two(p, type);
    p += 2;
    std::memcpy(p, ".png", 5);
    return buffer;
}

void csCandy::makeData() {
    // Drops the old picture first, so the method can be called again after a kind change without
    // stacking two sprites.
    if (sprite) {
        sprite->removeFromParentAndCleanup(true);
        sprite = nullptr;
    }
    const char* frame = name(type, flag);
    // Every new piece asks for one of these few frames: the frame of each kind is kept while
    // the frame cache has not changed, instead of a lookup by name per piece.
    struct kept_frames {
        engine::SpriteFrameCache* cache = nullptr;
        unsigned generation = 0;
        engine::SpriteFrame* frame[8][4] = {};
    };
    static kept_frames kept;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The table holds plain pointers, not references that keep a frame alive. It is therefore
    // emptied as a whole when the cache object or its generation differs from what was recorded.
    if (kept.cache != frames || kept.generation != engine::SpriteFrameCache::generation()) {
        kept = kept_frames();
        kept.cache = frames;
        kept.generation = engine::SpriteFrameCache::generation();
    }
    // Indexed directly by kind. The constructor clamps, setKind() does not, so its callers must
    // stay within type 0..7 and flag 0..3.
    engine::SpriteFrame*& known = kept.frame[type][flag];
    engine::Sprite* picture = nullptr;
    if (known && known->getName() == frame) {
        picture = engine::Sprite::createWithSpriteFrame(known);
    } else {
        // The registry's sheet lookup only when the frame is not loaded yet.
        const std::string frameName(frame);
        engine::SpriteFrame* found = frames->getSpriteFrameByName(frameName);
        if (!found) zu_load_sheet_for_frame(nullptr, frame);
        // A frame found under its own name makes the sprite at once; otherwise (a sheet just
        // loaded, an alias, a missing frame) the lookup by name does it, and logs what is missing.
        if (found && found->getName() == frameName) {
            picture = engine::Sprite::createWithSpriteFrame(found);
            if (kept.generation == engine::SpriteFrameCache::generation()) known = found;
        } else {
            picture = engine::Sprite::createWithSpriteFrameName(frameName);
        }
    }
    if (picture) {
        // Flag 3 art is fitted to the 80-unit cell whatever its own width: a picture 100 wide is
        // scaled by 0.8. The width test avoids dividing by zero.
        if (flag == 3 && picture->getContentSize().width > 0) picture->setScale(80.0f / picture->getContentSize().width);
        picture->setPosition(s_mp);
        addChild(picture, 1, 1);
        sprite = picture;
    } else {
        ENGINE_LOGW(kTag, "no picture %s", frame);
    }
}

void csCandy::makeLabel(const char* text) {
    // Made on first use: most pieces never carry a number, and a label is the dearest part.
    if (label) return;
    label = ZuLabelBMFont::create(text, kFont);
    if (!label) return;
    label->setVisible(false);
    label->setPosition(s_ltp);
    addChild(label, 2, 2);
}

// Fruits (flags 0 and 1) hold a number from 0 to 4, with 0 hiding the label. The type 7, flag 2
// piece stores the number without a clamp or label and plays an animation. Other kinds ignore the
// call and keep their old number.
void csCandy::setLt(int n) {
    if (flag == 0 || flag == 1) {
        int low = 0;
        // While the guard lasts, the present number is the lower bound. With lt 2 and guard 3,
        // setLt(0) leaves lt at 2 and the guard at 2; after three such calls the number can drop
        // again.
        if (ltGuard >= 1) {
            --ltGuard;
            low = lt;
        }
        const int before = lt;
        lt = h_clamp(n, low, 4);
        if (lt == 0) {
            if (label) label->setVisible(false);
        } else if (lt != before || !label || !label->isVisible()) {
            char digit[2] = {static_cast<char>('0' + lt), 0};
            // Made with its first digit, so it is laid out once.
            makeLabel(digit);
            if (!label) return;
            label->setString(digit);
            label->setVisible(true);
        }
        return;
    }
    if (type == 7 && flag == 2) {
        lt = n;
        Vec2 p = getPosition();
        // The four targets are all offsets from the position at the start, not from one another.
        // The shake lasts 0.48 s and the picture starts fading at 0.36 s, before it ends.
        runAction(engine::Sequence::create(
            engine::MoveTo::create(kMoveTime, p + Vec2(-3, 3)), engine::MoveTo::create(kMoveTime, p + Vec2(3, -1)),
            engine::MoveTo::create(kMoveTime, p + Vec2(1, -3)), engine::MoveTo::create(kMoveTime, p + Vec2(-2, 2))));
        if (sprite) {
            sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.36f), engine::FadeOut::create(0.4f)));
        }
    }
}

void csCandy::twoLt() {
    // Doubling goes through setLt(), so 3 becomes 4, not 6, and 0 becomes 1. The guard is set
    // afterwards, otherwise this call would use up one of its three turns.
    setLt(lt > 0 ? 2 * lt : 1);
    ltGuard = 3;
}

engine::FiniteTimeAction* csCandy::settleSequence() {
    // Raised pieces keep their place on top; scale-locked ones skip the bounce.
    if (raised && scaleLocked) return nullptr;
    return csSettle::create(!raised, !scaleLocked);
}

// `pos` changes before the animation starts, so board logic already sees the piece in its new cell
// while the picture is still travelling.
void csCandy::setPos(const h_pos& cell, bool animated) {
    pos = cell;
    if (!animated) {
        setPosition(POS::_ptp(cell));
    } else {
        moving = true;
        setScale(0.9f);
        // Raised pieces keep their place on top; scale-locked ones skip the bounce.
        const bool settle = !(raised && scaleLocked);
        const bool reset = !raised, bounce = !scaleLocked;
        // The kept actions are stopped here if they still run, so they can be set up again.
        stopAllActionsByTags({tagOther, tagMove, tagSettle});
        // Both actions are created and tagged on the first animated move, then only reset with the
        // new target. The RefPtr members keep them alive between runs.
        if (!fall_) {
            fall_ = csMoveTo::create(kMoveTime, POS::_ptp(cell));
            fall_->setTag(tagMove);
        } else {
            fall_->reset(kMoveTime, POS::_ptp(cell));
        }
        runAction(fall_.get());
        if (settle) {
            if (!fallSettle_) {
                fallSettle_ = csSettle::create(reset, bounce);
                fallSettle_->setTag(tagSettle);
            } else {
                fallSettle_->reset(reset, bounce);
            }
            runAction(fallSettle_.get());
        }
    }
    // Lower rows are drawn in front: row 0 gets order 0, row 8 gets -8. Raised pieces are left out
    // so that they stay at 99.
    if (!raised && getParent()) getParent()->reorderChild(this, -cell.y);
}

// Sends the picture back to the cell the piece already has, for example after a drag is let go;
// `pos` is read, not changed.
void csCandy::reset_pos(bool animated) {
    if (!animated) {
        setPosition(POS::_ptp(pos));
        reset_oz();
        return;
    }
    runAction(engine::MoveTo::create(kMoveTime, POS::_ptp(pos)));
    if (!scaleLocked) setScale(0.9f);
    moving = true;
    engine::FiniteTimeAction* settle = settleSequence();
    if (settle) {
        runAction(settle);
    } else {
        // A raised, scale-locked piece has no settle sequence; it still stops counting as moving.
        moving = false;
    }
}

// Ends a move or a food wiggle: the piece counts as resting and returns to the draw order of its
// row unless it is raised.
void csCandy::reset_oz() {
    moving = false;
    if (!raised && getParent()) getParent()->reorderChild(this, -pos.y);
}

// The hint pulse takes 0.9 s in all. It is skipped while the scale is locked, since two actions
// would otherwise fight over the same scale.
void csCandy::setTs() {
    if (scaleLocked) return;
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.45f, 1.2f), engine::DelayTime::create(0.3f),
                                       engine::ScaleTo::create(0.15f, 1.0f)));
}

// 99 is above both the row orders (0 to -8) and the 78 of a wiggling food item.
void csCandy::setMaxOz() {
    if (getParent()) getParent()->reorderChild(this, 99);
    raised = true;
}

// Wiggles once, then schedules itself again, so one call keeps a food item going. A raised piece
// skips the wiggle but still draws its random wait and stays in the cycle.
void csCandy::upfood() {
    if (!foodMark) {
        foodMark = csBoardDraw::foodMark();
        if (foodMark) {
            addChild(foodMark, 168);
            foodMark->setPosition(Vec2(40, 40));
            foodMark->setVisible(false);
        }
    }
    if (!raised) {
        if (foodMark) foodMark->setVisible(true);
        scaleLocked = true;
        if (getParent()) getParent()->reorderChild(this, 78);
        constexpr float kStep = 0.18f;
        runAction(engine::Sequence::create(engine::ScaleTo::create(kStep, 1.4f), engine::ScaleTo::create(kStep, 1.2f),
                                           engine::ScaleTo::create(kStep, 1.6f), engine::ScaleTo::create(kStep, 1.2f),
                                           engine::ScaleTo::create(kStep, 1.4f), engine::ScaleTo::create(kStep, 1.0f)));
        engine::Node* mark = foodMark;
        // The rotation takes 1.26 s against 1.08 s for the scaling, so the clean-up hangs on its
        // end, when both have finished.
        runAction(engine::Sequence::create(
            engine::RotateTo::create(0.09f, -8), engine::RotateTo::create(kStep, 8), engine::RotateTo::create(kStep, -8),
            engine::RotateTo::create(kStep, 8), engine::RotateTo::create(kStep, -8), engine::RotateTo::create(kStep, 8),
            engine::RotateTo::create(kStep, -8), engine::RotateTo::create(0.09f, 0),
            engine::CallFunc::create(this, [this, mark] {
                if (mark) mark->setVisible(false);
                reset_oz();
            })));
    }
    // The wait is 3.0 to 6.5 s in half-second steps. Even the shortest is longer than the wiggle,
    // so two wiggles do not overlap.
    float wait = static_cast<float>(zu_rand() & 7u) * 0.5f + 3.0f;
    runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                       engine::CallFunc::create(this, [this] { upfood(); })));
}

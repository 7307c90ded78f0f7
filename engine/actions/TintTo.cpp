/*
 * Computes each colour channel from the colour captured at start and the current progress, never
 * from the previous frame's result, so rounding errors do not add up. TintTo blends towards a
 * stored end colour, TintBy adds a share of stored signed offsets. startWithTarget must run before
 * update, since it fills from_.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

TintTo* TintTo::create(float duration, const Color3B& color) {
    return make<TintTo>([&](TintTo* a) { return a->initWithColor(duration, color); });
}

bool TintTo::initWithColor(float duration, const Color3B& color) {
    if (!checkDuration(duration, "TintTo")) return false;
    ActionInterval::initWithDuration(duration);
    to_ = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Going from 100 to 200, t = 0.25 gives 125 for that channel.
    target_->setColor(Color3B(toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)),
                              toByte(lerp(from_.b, to_.b, t))));
}

TintTo* TintTo::clone() const { return TintTo::create(duration_, to_); }

TintTo* TintTo::reverse() const {
    ENGINE_LOGW(kTag, "TintTo has no reverse");
    return nullptr;
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return make<TintBy>([&](TintBy* a) { return a->initWithDelta(duration, dr, dg, db); });
}

bool TintBy::initWithDelta(float duration, int16_t dr, int16_t dg, int16_t db) {
    if (!checkDuration(duration, "TintBy")) return false;
    ActionInterval::initWithDuration(duration);
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sum is formed in float and may leave the byte range: 200 with a delta of 100 gives 250
    // at t = 0.5, and 300 at t = 1, which ends as 255.
    target_->setColor(Color3B(toByte(from_.r + dr_ * t), toByte(from_.g + dg_ * t), toByte(from_.b + db_ * t)));
}

TintBy* TintBy::clone() const { return TintBy::create(duration_, dr_, dg_, db_); }

TintBy* TintBy::reverse() const {
    // Negation promotes to int, hence the casts. After a clamped run the reverse does not lead
    // back to the first colour: 200 + 100 stops at 255, and 255 - 100 gives 155.
    return TintBy::create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

}  // namespace engine

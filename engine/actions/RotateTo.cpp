/*
 * Interpolates a node's rotation from the angle captured at start. RotateTo reduces the difference
 * to its goal to the shorter turn before the first update, while RotateBy applies its angle as
 * given, so 720 makes two full turns. Only RotateBy has a reverse, since its angle does not depend
 * on where the node stood.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

RotateTo* RotateTo::create(float duration, float degrees) {
    return make<RotateTo>([&](RotateTo* a) { return a->initWithAngle(duration, degrees); });
}

bool RotateTo::initWithAngle(float duration, float degrees) {
    if (!checkDuration(duration, "RotateTo")) return false;
    ActionInterval::initWithDuration(duration);
    toAngle_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
    // fmod keeps the sign of the difference, so one correction of 360 either way is enough. From
    // 10 to 350 the difference is 340, which becomes -20 and ends at -10. Exactly 180 or -180 is
    // left alone, and its sign decides the direction.
    float d = std::fmod(toAngle_ - startAngle_, 360.0f);  // (-360, 360)
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    diff_ = d;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(startAngle_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(duration_, toAngle_); }

RotateTo* RotateTo::reverse() const {
    ENGINE_LOGW(kTag, "RotateTo has no reverse");
    return nullptr;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return make<RotateBy>([&](RotateBy* a) { return a->initWithAngle(duration, degrees); });
}

bool RotateBy::initWithAngle(float duration, float degrees) {
    if (!checkDuration(duration, "RotateBy")) return false;
    ActionInterval::initWithDuration(duration);
    angle_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotation(startAngle_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(duration_, -angle_); }

}  // namespace engine

/*
 * Runs an inner interval action with its time scaled: start and stop are forwarded as they are,
 * step multiplies dt by the speed, and completion and time left are asked of the inner action.
 * Creation and setSpeed share one check, which keeps speed_ finite and at least zero.
 */
#include "engine/actions/Speed.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"

namespace engine {

using namespace actiondetail;

namespace {
bool checkSpeed(float s) {
    if (std::isfinite(s) && s >= 0) return true;
    ENGINE_LOGE(kTag, "Speed: bad speed %g", static_cast<double>(s));
    return false;
}
}  // namespace

Speed* Speed::create(ActionInterval* action, float speed) {
    return make<Speed>([&](Speed* a) {
        if (!checkNotNull(action, "Speed", "action") || !checkSpeed(speed)) return false;
        a->inner_ = action;
        a->speed_ = speed;
        return true;
    });
}

bool Speed::isDone() const { return inner_->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    if (target_) inner_->step(dt * speed_);
}

void Speed::setSpeed(float speed) {
    if (checkSpeed(speed)) speed_ = speed;
}

Speed* Speed::clone() const { return Speed::create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? Speed::create(r, speed_) : nullptr;
}

float Speed::timeLeft() const {
    if (!inner_) return 0;
    const float left = inner_->timeLeft();
    if (left <= 0) return 0;
    // With 3 seconds left, speed 2 gives 1.5 and speed 0.5 gives 6; at speed 0 the end is never
    // reached, so no division is made.
    return speed_ > 0 ? left / speed_ : INFINITY;
}

}  // namespace engine

/*
 * Moves a node along a cubic curve, working in offsets from the position captured at start.
 * config_ keeps the caller's points untouched while path_ holds the offsets that update()
 * evaluates, so a restart or a clone works from the original input. BezierTo shares update() and
 * only replaces path_ and endPoint_ when it starts.
 */
#include "engine/actions/BezierBy.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

namespace {
// Cubic Bezier from 0 through control points b, c to d.
Vec2 bezierAt(const Vec2& b, const Vec2& c, const Vec2& d, float t) {
    // The curve's start point is zero, so its u^3 term drops out. With b = (0, 40), c = (80, 40),
    // d = (80, 0) and t = 0.5 the weights are 0.375, 0.375 and 0.125, giving (40, 30).
    float u = 1 - t;
    return b * (3 * t * u * u) + c * (3 * t * t * u) + d * (t * t * t);
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return make<BezierBy>([&](BezierBy* a) { return a->initWithConfig(duration, config, "BezierBy"); });
}

bool BezierBy::initWithConfig(float duration, const BezierConfig& config, const char* who) {
    if (!checkDuration(duration, who)) return false;
    ActionInterval::initWithDuration(duration);
    config_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    path_ = config_;
    endPoint_ = startPosition_ + config_.endPosition;
}

void BezierBy::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setPosition(endPoint_);
        return;
    }
    target_->setPosition(startPosition_ + bezierAt(path_.controlPoint1, path_.controlPoint2, path_.endPosition, t));
}

BezierBy* BezierBy::clone() const { return BezierBy::create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    // Offsets are measured anew from the old end and the control points swap roles: (10, 20), (30,
    // 20), (40, 0) becomes (-10, 20), (-30, 20), (-40, 0).
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return BezierBy::create(duration_, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return make<BezierTo>([&](BezierTo* a) { return a->initWithConfig(duration, config, "BezierTo"); });
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Needs the startPosition_ set by the base call. endPoint_ takes the given position directly
    // because start + (end - start) can round to something else.
    path_.controlPoint1 = config_.controlPoint1 - startPosition_;
    path_.controlPoint2 = config_.controlPoint2 - startPosition_;
    path_.endPosition = config_.endPosition - startPosition_;
    endPoint_ = config_.endPosition;
}

BezierTo* BezierTo::clone() const { return BezierTo::create(duration_, config_); }

BezierBy* BezierTo::reverse() const {
    ENGINE_LOGW(kTag, "BezierTo has no reverse");
    return nullptr;
}

}  // namespace engine

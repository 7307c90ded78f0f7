/*
 * Interpolates a percentage through an interface looked up on the target at start. That pointer is
 * kept in bar_ between start and stop, and update does nothing while it is null. The two actions
 * differ in where the first value comes from: ProgressTo reads it from the bar at each start,
 * while ProgressFromTo keeps the one given at creation, which is why only the latter can be
 * reversed.
 */
#include "engine/actions/ProgressTo.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/actions/PercentageTarget.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

namespace {
// Rejects NaN and infinities only; a finite value outside 0 to 100, such as 150, passes and is not
// clamped here.
bool checkPercent(float p, const char* who) {
    if (std::isfinite(p)) return true;
    ENGINE_LOGE(kTag, "%s: bad percentage", who);
    return false;
}

PercentageTarget* findBar(Node* target, const char* who) {
    auto* bar = dynamic_cast<PercentageTarget*>(target);
    if (!bar) ENGINE_LOGW(kTag, "%s: target %s has no percentage; nothing to drive", who, target->className());
    return bar;
}
}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    return make<ProgressTo>([&](ProgressTo* a) { return a->initWithPercent(duration, percent); });
}

bool ProgressTo::initWithPercent(float duration, float percent) {
    if (!checkDuration(duration, "ProgressTo") || !checkPercent(percent, "ProgressTo")) return false;
    ActionInterval::initWithDuration(duration);
    to_ = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = findBar(target, "ProgressTo");
    // The 0 is only a filler, as update never uses it without a bar.
    from_ = bar_ ? bar_->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    if (target_ && bar_) bar_->setPercentage(lerp(from_, to_, t));
}

void ProgressTo::stop() {
    // The pointer is raw and does not retain the node, so it is dropped here and looked up again
    // at the next start.
    bar_ = nullptr;
    ActionInterval::stop();
}

ProgressTo* ProgressTo::clone() const { return ProgressTo::create(duration_, to_); }

ProgressTo* ProgressTo::reverse() const {
    ENGINE_LOGW(kTag, "ProgressTo has no reverse");
    return nullptr;
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return make<ProgressFromTo>([&](ProgressFromTo* a) { return a->initWithPercents(duration, fromPercent, toPercent); });
}

bool ProgressFromTo::initWithPercents(float duration, float from, float to) {
    if (!checkDuration(duration, "ProgressFromTo") || !checkPercent(from, "ProgressFromTo") ||
        !checkPercent(to, "ProgressFromTo"))
        return false;
    ActionInterval::initWithDuration(duration);
    from_ = from;
    to_ = to;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = findBar(target, "ProgressFromTo");
}

// The bar's own percentage is never read, so a bar at 80 driven from 0 to 50 jumps down to the
// start value first.
void ProgressFromTo::update(float t) {
    if (target_ && bar_) bar_->setPercentage(lerp(from_, to_, t));
}

void ProgressFromTo::stop() {
    bar_ = nullptr;
    ActionInterval::stop();
}

ProgressFromTo* ProgressFromTo::clone() const { return ProgressFromTo::create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return ProgressFromTo::create(duration_, to_, from_); }

}  // namespace engine

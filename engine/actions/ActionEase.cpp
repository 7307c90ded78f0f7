/*
 * Wraps an interval action so that progress reaches it through an easing curve instead of
 * directly. Each concrete class supplies a create(), which runs a shared init inside make(), and
 * an ease() that forwards to one function in easing. While running, the base update() bends the
 * progress with ease() and hands the result to inner_, which must already have been started on the
 * same target. clone() and reverse() build new wrappers around a cloned or reversed inner action
 * and leave the running one untouched.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/actions/Easing.h"
#include "engine/actions/RepeatForever.h"

namespace engine {

using namespace actiondetail;

// Runs the checks before anything is stored, so a rejected action leaves inner_ unset and make()
// frees the new object. The who text serves only to name the concrete class in the log.
bool ActionEase::initWithAction(ActionInterval* action, const char* who) {
    if (!checkNotNull(action, who, "action")) return false;
    // An endless action has no finite length over which progress could run from 0 to 1, so there
    // is nothing for a curve to bend.
    if (dynamic_cast<RepeatForever*>(action)) {
        ENGINE_LOGE(kTag, "%s: cannot ease an endless action", who);
        return false;
    }
    inner_ = action;
    // The wrapper takes over the inner duration, because easing changes the pace within the action
    // and not its length: easing a 2 second action gives a 2 second action.
    return ActionInterval::initWithDuration(action->getDuration());
}

// The inner action is started by hand here because this wrapper drives it. The base goes first, so
// this action has its own target state before the inner one begins.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Undoes startWithTarget() in reverse order: the inner action is stopped while this wrapper still
// has its target.
void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The inner action gets only update() calls from here, not step(), so it keeps no time of its own.
// The eased value is passed on unclamped, so a curve that leaves 0..1 carries the inner action
// past its ends.
void ActionEase::update(float t) {
    if (target_) inner_->update(ease(t));
}

namespace {
// The isfinite test turns away infinity, which v > 0 alone would let through. So 0.3 passes, while
// 0, -2, NaN and infinity are logged and refused.
bool checkPositive(float v, const char* who, const char* what) {
    if (std::isfinite(v) && v > 0) return true;
    ENGINE_LOGE(kTag, "%s: bad %s %g", who, what, static_cast<double>(v));
    return false;
}
}  // namespace

// The rate is tested first and the || stops there, so a call with both a bad rate and a null
// action logs only the rate. rate_ changes only once both checks have passed.
bool EaseRateAction::initWithRate(ActionInterval* action, float rate, const char* who) {
    if (!checkPositive(rate, who, "rate") || !initWithAction(action, who)) return false;
    rate_ = rate;
    return true;
}

// Same order as initWithRate(): the period is checked, then the action, and period_ is stored
// last.
bool EaseElastic::initWithPeriod(ActionInterval* action, float period, const char* who) {
    if (!checkPositive(period, who, "period") || !initWithAction(action, who)) return false;
    period_ = period;
    return true;
}

// The init methods are protected, and the lambda can call them because it sits inside a member of
// the class.
EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return make<EaseIn>([&](EaseIn* a) { return a->initWithRate(action, rate, "EaseIn"); });
}
float EaseIn::ease(float t) const { return easing::in(t, rate_); }
// The inner action is cloned too, since sharing it would let two wrappers start and stop the same
// object. If that clone were null, create() would log it and return null.
EaseIn* EaseIn::clone() const { return EaseIn::create(inner_->clone(), rate_); }
// Retracing the motion needs the two curves to mirror each other, out(1 - t) = 1 - in(t). If in
// gives 0.0625 at t = 0.25, out must give 0.9375 at t = 0.75, which on the reversed action is the
// same position. The return type is the base class because the result is an EaseOut.
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // An inner action with no reverse yields null here, without a second log line from create().
    return r ? EaseOut::create(r, rate_) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return make<EaseOut>([&](EaseOut* a) { return a->initWithRate(action, rate, "EaseOut"); });
}
float EaseOut::ease(float t) const { return easing::out(t, rate_); }
EaseOut* EaseOut::clone() const { return EaseOut::create(inner_->clone(), rate_); }
// The counterpart of EaseIn::reverse() with the same rate, so reversing twice gives back an EaseIn
// with the original rate.
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseIn::create(r, rate_) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return make<EaseInOut>([&](EaseInOut* a) { return a->initWithRate(action, rate, "EaseInOut"); });
}
float EaseInOut::ease(float t) const { return easing::inOut(t, rate_); }
EaseInOut* EaseInOut::clone() const { return EaseInOut::create(inner_->clone(), rate_); }
// Keeps its own class, which works for a curve that is its own mirror: f(t) = 1 - f(1 - t). Such a
// curve passes through 0.5 at t = 0.5.
ActionEase* EaseInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseInOut::create(r, rate_) : nullptr;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return make<EaseElasticIn>([&](EaseElasticIn* a) { return a->initWithPeriod(action, period, "EaseElasticIn"); });
}
float EaseElasticIn::ease(float t) const { return easing::elasticIn(t, period_); }
EaseElasticIn* EaseElasticIn::clone() const { return EaseElasticIn::create(inner_->clone(), period_); }
// The period goes along unchanged, so the mirrored curve swings at the same spacing as this one.
ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticOut::create(r, period_) : nullptr;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return make<EaseElasticOut>([&](EaseElasticOut* a) { return a->initWithPeriod(action, period, "EaseElasticOut"); });
}
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, period_); }
EaseElasticOut* EaseElasticOut::clone() const { return EaseElasticOut::create(inner_->clone(), period_); }
ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticIn::create(r, period_) : nullptr;
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return make<EaseElasticInOut>([&](EaseElasticInOut* a) { return a->initWithPeriod(action, period, "EaseElasticInOut"); });
}
float EaseElasticInOut::ease(float t) const { return easing::elasticInOut(t, period_); }
EaseElasticInOut* EaseElasticInOut::clone() const { return EaseElasticInOut::create(inner_->clone(), period_); }
// Both the class and the period stay; only the inner action turns round.
ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseElasticInOut::create(r, period_) : nullptr;
}

// The sine curves have no parameter, so creation goes straight to initWithAction() and only the
// action itself can be refused.
EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return make<EaseSineIn>([&](EaseSineIn* a) { return a->initWithAction(action, "EaseSineIn"); });
}
float EaseSineIn::ease(float t) const { return easing::sineIn(t); }
// With no rate or period to carry over, a clone of the inner action is all the copy needs.
EaseSineIn* EaseSineIn::clone() const { return EaseSineIn::create(inner_->clone()); }
ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return make<EaseSineOut>([&](EaseSineOut* a) { return a->initWithAction(action, "EaseSineOut"); });
}
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }
EaseSineOut* EaseSineOut::clone() const { return EaseSineOut::create(inner_->clone()); }
// Pairs with EaseSineIn::reverse(); a change to one sine curve has to be matched in the other or
// reversed actions stop retracing their path.
ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return make<EaseSineInOut>([&](EaseSineInOut* a) { return a->initWithAction(action, "EaseSineInOut"); });
}
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }
EaseSineInOut* EaseSineInOut::clone() const { return EaseSineInOut::create(inner_->clone()); }
ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return make<EaseExponentialIn>([&](EaseExponentialIn* a) { return a->initWithAction(action, "EaseExponentialIn"); });
}
float EaseExponentialIn::ease(float t) const { return easing::exponentialIn(t); }
EaseExponentialIn* EaseExponentialIn::clone() const { return EaseExponentialIn::create(inner_->clone()); }
// In and Out swap here as in the sine pair, and a null inner reverse is passed on as null.
ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialOut::create(r) : nullptr;
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return make<EaseExponentialOut>([&](EaseExponentialOut* a) { return a->initWithAction(action, "EaseExponentialOut"); });
}
float EaseExponentialOut::ease(float t) const { return easing::exponentialOut(t); }
EaseExponentialOut* EaseExponentialOut::clone() const { return EaseExponentialOut::create(inner_->clone()); }
ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialIn::create(r) : nullptr;
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return make<EaseExponentialInOut>([&](EaseExponentialInOut* a) { return a->initWithAction(action, "EaseExponentialInOut"); });
}
float EaseExponentialInOut::ease(float t) const { return easing::exponentialInOut(t); }
EaseExponentialInOut* EaseExponentialInOut::clone() const { return EaseExponentialInOut::create(inner_->clone()); }
// Only the inner action is reversed, because the same curve serves in both directions.
ActionEase* EaseExponentialInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseExponentialInOut::create(r) : nullptr;
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return make<EaseBackIn>([&](EaseBackIn* a) { return a->initWithAction(action, "EaseBackIn"); });
}
float EaseBackIn::ease(float t) const { return easing::backIn(t); }
EaseBackIn* EaseBackIn::clone() const { return EaseBackIn::create(inner_->clone()); }
// Swaps to the Out curve so that the part of the motion shaped at the start is shaped at the end
// when played backwards.
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return make<EaseBackOut>([&](EaseBackOut* a) { return a->initWithAction(action, "EaseBackOut"); });
}
float EaseBackOut::ease(float t) const { return easing::backOut(t); }
EaseBackOut* EaseBackOut::clone() const { return EaseBackOut::create(inner_->clone()); }
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return make<EaseBackInOut>([&](EaseBackInOut* a) { return a->initWithAction(action, "EaseBackInOut"); });
}
float EaseBackInOut::ease(float t) const { return easing::backInOut(t); }
EaseBackInOut* EaseBackInOut::clone() const { return EaseBackInOut::create(inner_->clone()); }
ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackInOut::create(r) : nullptr;
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return make<EaseBounceIn>([&](EaseBounceIn* a) { return a->initWithAction(action, "EaseBounceIn"); });
}
float EaseBounceIn::ease(float t) const { return easing::bounceIn(t); }
EaseBounceIn* EaseBounceIn::clone() const { return EaseBounceIn::create(inner_->clone()); }
// The bounces fall at the start of this curve, so the reversed action needs them at its end, which
// EaseBounceOut provides.
ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBounceOut::create(r) : nullptr;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return make<EaseBounceOut>([&](EaseBounceOut* a) { return a->initWithAction(action, "EaseBounceOut"); });
}
float EaseBounceOut::ease(float t) const { return easing::bounceOut(t); }
EaseBounceOut* EaseBounceOut::clone() const { return EaseBounceOut::create(inner_->clone()); }
ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBounceIn::create(r) : nullptr;
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return make<EaseBounceInOut>([&](EaseBounceInOut* a) { return a->initWithAction(action, "EaseBounceInOut"); });
}
float EaseBounceInOut::ease(float t) const { return easing::bounceInOut(t); }
EaseBounceInOut* EaseBounceInOut::clone() const { return EaseBounceInOut::create(inner_->clone()); }
// Reuses this class, so easing::bounceInOut has to stay symmetric about its midpoint for the
// reversed motion to match.
ActionEase* EaseBounceInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBounceInOut::create(r) : nullptr;
}

}  // namespace engine

/*
 * Maps one progress value onto several passes of a single inner action. update works out how many
 * passes should be finished, completes those still owed, then places the current pass at its
 * fraction. completed_ only grows within a run, and innerStarted_ pairs each start of the inner
 * action with one stop.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionSupport.h"

namespace engine {

using namespace actiondetail;

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return make<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!checkChildren({action}, "Repeat")) return false;
    if (times == 0) {
        ENGINE_LOGE(kTag, "Repeat: 0 times");
        return false;
    }
    inner_ = action;
    times_ = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
    innerStarted_ = true;
}

void Repeat::update(float t) {
    if (!target_) return;
    // Only t = 1 ends the last repetition; overshooting progress carries it on past its end.
    unsigned goal = times_;
    // At t = 1, or with a duration near zero, goal stays at times_ and the loop below finishes all
    // passes at once.
    double frac = 0;
    if (duration_ > FLT_EPSILON && t != 1.0f) {
        double pos = static_cast<double>(t) * times_;
        double whole = std::max(0.0, std::floor(pos));
        // The cap at times_ - 1 leaves the last pass open for overshoot. With 3 times, t = 0.5
        // gives position 1.5, so goal 1 and fraction 0.5; t = 1.1 gives 3.3, so goal 2 and
        // fraction 1.3.
        goal = static_cast<unsigned>(std::min(whole, static_cast<double>(times_ - 1)));
        frac = pos - goal;
    }
    while (completed_ < goal) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        inner_->update(1);
        inner_->stop();
        innerStarted_ = false;
        ++completed_;
        if (!target_) return;  // the inner action stopped this repeat
        if (completed_ < times_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
    }
    if (completed_ < times_ && innerStarted_) {
        // Behind the finished repetitions (time ran backwards): hold at this one's start.
        inner_->update(goal == completed_ ? static_cast<float>(frac) : 0.0f);
    }
}

void Repeat::stop() {
    // The flag avoids a second stop on an inner action whose last pass has already ended.
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return Repeat::create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? Repeat::create(r, times_) : nullptr;
}

}  // namespace engine

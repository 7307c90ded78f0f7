/*
 * Runs an inner action on a node fixed at creation, while the outer interval action supplies the
 * progress. The node given to startWithTarget goes only to the base class; innerStarted_ limits
 * update and stop to an inner action that has been started.
 */
#include "engine/actions/TargetedAction.h"

#include "engine/actions/ActionSupport.h"

namespace engine {

using namespace actiondetail;

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return make<TargetedAction>([&](TargetedAction* a) {
        if (!checkNotNull(target, "TargetedAction", "target") || !checkChildren({action}, "TargetedAction"))
            return false;
        a->forcedTarget_ = target;
        a->inner_ = action;
        // Both durations are equal, so update can hand t on without rescaling.
        return a->initWithDuration(action->getDuration());
    });
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forcedTarget_.get());
    innerStarted_ = true;
}

void TargetedAction::update(float t) {
    if (target_ && innerStarted_) inner_->update(t);
}

void TargetedAction::stop() {
    if (innerStarted_) inner_->stop();
    // Makes a repeated stop() skip the inner action until the next start.
    innerStarted_ = false;
    ActionInterval::stop();
}

TargetedAction* TargetedAction::clone() const { return TargetedAction::create(forcedTarget_.get(), inner_->clone()); }

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? TargetedAction::create(forcedTarget_.get(), r) : nullptr;
}

}  // namespace engine

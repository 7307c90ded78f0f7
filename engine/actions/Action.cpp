/*
 * Supplies the start, step and stop behaviour that interval and instant actions share. Starting
 * binds the node and clears the done flag, so the same object can run again. Each step then passes
 * progress to update(), where a concrete action does its work; an interval derives it from elapsed
 * time, while an instant action goes straight to 1.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Action* Action::reverse() const {
    ENGINE_LOGW("action", "this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const {
    ENGINE_LOGW("action", "this action has no reverse");
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    // A negative length is stored as 0, which step() completes at once.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    done_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // With a duration of 2 s, 0.5 s elapsed gives 0.25 and 2.1 s is capped at 1, so an
    // overshooting frame still ends exactly on 1. The near-zero case avoids dividing by zero.
    float t = duration_ <= FLT_EPSILON ? 1.0f : std::min(1.0f, std::max(0.0f, elapsed_ / duration_));
    // Decide before update(): an update may stop and restart this action (repeats do).
    bool finished = t >= 1.0f;
    update(t);
    if (finished) done_ = true;
}

ActionInterval* ActionInterval::reverse() const {
    ENGINE_LOGW("action", "this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    done_ = true;
    update(1);
}

ActionInstant* ActionInstant::reverse() const {
    ENGINE_LOGW("action", "this action has no reverse");
    return nullptr;
}

}  // namespace engine

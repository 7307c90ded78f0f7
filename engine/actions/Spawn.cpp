/*
 * Drives several child actions from one progress value by turning it into elapsed time and
 * rescaling that to each child's own duration. initWithActions fixes the duration and sizes the
 * flags in running_; startWithTarget raises one flag per child, and update or stop lowers it, so a
 * started child gets one stop per pass.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionSupport.h"
#include "engine/actions/DelayTime.h"

namespace engine {

using namespace actiondetail;

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return make<Spawn>([&](Spawn* s) { return s->initWithActions(actions); });
}

Spawn* Spawn::createMisplacedTerminator() {
    ENGINE_LOGE(kTag, "Spawn: nullptr before the end of the list");
    return nullptr;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkChildren(actions, "Spawn")) return false;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // Parallel to actions_. All flags start at 0, so stop() before a start touches no child.
    running_.assign(actions_.size(), 0);
    ActionInterval::initWithDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        running_[i] = 1;
    }
}

void Spawn::update(float t) {
    if (!target_) return;
    // As in Sequence: the children that last as long as the spawn end only at t = 1 and follow
    // overshooting progress; shorter ones end once the spawn's time passes their duration.
    const bool atEnd = duration_ <= FLT_EPSILON || t == 1.0f;
    // Children of 1 and 4 seconds make a 4-second spawn: at t = 0.5 now is 2, so the first
    // finishes and the second gets 2 / 4 = 0.5.
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const float d = a->getDuration();
        const bool endsWithSpawn = d >= duration_;
        if (atEnd || (!endsWithSpawn && d <= now)) {
            // Lowered before the calls, so that if this child's update stops the spawn, stop()
            // skips the child and only the call below stops it.
            running_[i] = 0;
            a->update(1);
            a->stop();
        } else if (d > 0) {
            // An easing may push t below 0. A zero-duration child is then not finished yet, and
            // the d > 0 test keeps it from a division by zero.
            a->update(now / d);
        }
        if (!target_) return;  // a child stopped this spawn
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (running_[i]) {
            running_[i] = 0;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return Spawn::create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (const auto& a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // In a 4-second spawn a 1-second child ran during the first second, so its reverse waits 3
        // seconds and runs during the last.
        float lag = duration_ - a->getDuration();
        if (lag > 0) {
            r = Sequence::create(DelayTime::create(lag), r);
            if (!r) return nullptr;
        }
        rev.push_back(r);
    }
    return Spawn::create(rev);
}

}  // namespace engine

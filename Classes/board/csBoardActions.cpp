/*
 * Packs several timed steps into single actions that work out their phase from the elapsed time.
 * The base class passes update() a fraction t of the duration; csSettle turns it back into seconds
 * and remembers which steps are done, while csRemoveAfter waits for t = 1. startWithTarget()
 * clears that memory, so a kept settle can run again.
 */
#include "board/csBoardActions.h"

#include <algorithm>

#include "board/csCandy.h"
#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

using engine::actiondetail::lerp;
using engine::actiondetail::make;

csSettle* csSettle::create(bool reset, bool bounce) {
    return make<csSettle>([&](csSettle* a) {
        a->reset(reset, bounce);
        return true;
    });
}

void csSettle::reset(bool reset, bool bounce) {
    reset_ = reset;
    bounce_ = bounce;
    // 0.12 s without a bounce, 0.12 + 2 * 0.09 = 0.30 s with one.
    initWithDuration(kWait + (bounce ? 2 * kBounce : 0));
}

csMoveTo* csMoveTo::create(float duration, const engine::Vec2& position) {
    return make<csMoveTo>([&](csMoveTo* a) { return a->reset(duration, position); });
}

void csSettle::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    resetDone_ = false;
    phase_ = 0;
}

void csSettle::update(float t) {
    if (!target_) return;
    const float time = t >= 1 ? duration_ : t * duration_;
    if (time < kWait && t < 1) return;
    if (reset_ && !resetDone_) {
        resetDone_ = true;
        static_cast<csCandy*>(target_)->reset_oz();
    }
    if (!bounce_) return;
    if (phase_ == 0) {
        phase_ = 1;
        phaseStart_ = target_->getScaleX();
    }
    if (phase_ == 1) {
        const float u = std::min((time - kWait) / kBounce, 1.0f);
        target_->setScale(lerp(phaseStart_, 1.1f, u));
        // A long frame falls through into the shrink phase, so a jump straight to t = 1 still ends
        // at scale 1.0.
        if (u < 1) return;
        phase_ = 2;
        phaseStart_ = 1.1f;
    }
    const float u = t >= 1 ? 1.0f : std::min((time - kWait - kBounce) / kBounce, 1.0f);
    if (u > 0) target_->setScale(lerp(phaseStart_, 1.0f, u));
}

csRemoveAfter* csRemoveAfter::create(float delay) {
    return make<csRemoveAfter>([&](csRemoveAfter* a) {
        if (!engine::actiondetail::checkDuration(delay, "csRemoveAfter")) return false;
        return a->initWithDuration(delay);
    });
}

void csRemoveAfter::update(float t) {
    if (t < 1 || !target_ || !target_->getParent()) return;
    // The parent may hold the last reference; this one keeps the node alive until the removal has
    // returned.
    engine::RefPtr<engine::Node> keep(target_);
    target_->removeFromParentAndCleanup(true);
}

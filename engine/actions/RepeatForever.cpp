/*
 * Steps an inner interval action directly with frame time and restarts it whenever it reports
 * done. It bypasses the progress-based update: step only adds to elapsed_ and hands dt to the
 * inner action. The target is checked again after each inner step, since that step may stop this
 * action.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/actions/ActionSupport.h"

namespace engine {

using namespace actiondetail;

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return make<RepeatForever>([&](RepeatForever* r) {
        if (!checkNotNull(action, "RepeatForever", "action")) return false;
        // A nested endless action never reports done, so the outer one could never begin a second
        // pass.
        if (dynamic_cast<RepeatForever*>(action)) {
            ENGINE_LOGE(kTag, "RepeatForever: the action repeats forever already");
            return false;
        }
        r->inner_ = action;
        return true;
    });
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    elapsed_ += dt;
    inner_->step(dt);
    while (target_ && inner_->isDone()) {
        // Read before the restart begins a new pass. An inner action of 1 second at 2.5 elapsed
        // leaves 1.5, enough for another full pass and half of a third, hence the loop.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length pass per frame; otherwise carry the overflow into the next pass.
        if (!(over > 0) || inner_->getDuration() <= FLT_EPSILON) break;
        inner_->step(over);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

}  // namespace engine

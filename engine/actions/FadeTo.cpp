/*
 * Blends a node's opacity from the value read at start to a stored goal. FadeIn and FadeOut are
 * the same action with the goal fixed at 255 or 0, and supply only their own factories, clones and
 * reverses.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return make<FadeTo>([&](FadeTo* a) { return a->initWithOpacity(duration, opacity, "FadeTo"); });
}

bool FadeTo::initWithOpacity(float duration, uint8_t opacity, const char* who) {
    if (!checkDuration(duration, who)) return false;
    ActionInterval::initWithDuration(duration);
    toOpacity_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so earlier opacity changes count: from 55 to 255, t =
    // 0.25 gives 105.
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    target_->setOpacity(toByte(lerp(fromOpacity_, toOpacity_, t)));
}

FadeTo* FadeTo::clone() const { return FadeTo::create(duration_, toOpacity_); }

FadeTo* FadeTo::reverse() const {
    // The opacity to return to is unknown until the action starts, so callers must be ready for
    // null.
    ENGINE_LOGW(kTag, "FadeTo has no reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) {
    return make<FadeIn>([&](FadeIn* a) { return a->initWithOpacity(duration, 255, "FadeIn"); });
}
FadeIn* FadeIn::clone() const { return FadeIn::create(duration_); }
// Fades to 0, not back to the opacity the target had before its FadeIn.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    return make<FadeOut>([&](FadeOut* a) { return a->initWithOpacity(duration, 0, "FadeOut"); });
}
FadeOut* FadeOut::clone() const { return FadeOut::create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace engine

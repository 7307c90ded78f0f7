/*
 * Feeds a value moving from from_ to to_ into a target that implements ActionTweenDelegate,
 * passing key_ along so the target knows which value it is. The delegate is found at start, used
 * by each update() and dropped at stop.
 */
#include "engine/actions/ActionTween.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return make<ActionTween>([&](ActionTween* a) { return a->initWithKey(duration, key, from, to); });
}

bool ActionTween::initWithKey(float duration, const std::string& key, float from, float to) {
    if (!checkDuration(duration, "ActionTween")) return false;
    if (!std::isfinite(from) || !std::isfinite(to)) {
        ENGINE_LOGE(kTag, "ActionTween \"%s\": bad value", key.c_str());
        return false;
    }
    ActionInterval::initWithDuration(duration);
    key_ = key;
    from_ = from;
    to_ = to;
    return true;
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    delegate_ = dynamic_cast<ActionTweenDelegate*>(target);
    // The tween is not cancelled here: update() just skips its call when there is no delegate.
    if (!delegate_)
        ENGINE_LOGW(kTag, "ActionTween \"%s\": target %s takes no tweens", key_.c_str(), target->className());
}

void ActionTween::update(float t) {
    if (target_ && delegate_) delegate_->updateTweenAction(lerp(from_, to_, t), key_);
}

// The delegate goes first, so no update() can reach it once the action has stopped.
void ActionTween::stop() {
    delegate_ = nullptr;
    ActionInterval::stop();
}

ActionTween* ActionTween::clone() const { return ActionTween::create(duration_, key_, from_, to_); }
// Swapping the ends is enough: 0 to 10 becomes 10 to 0.
ActionTween* ActionTween::reverse() const { return ActionTween::create(duration_, key_, to_, from_); }

}  // namespace engine

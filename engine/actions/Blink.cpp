/*
 * Toggles a node's visibility from the progress value alone, with no count kept between steps. The
 * visibility saved at start is put back by both update() and stop().
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

Blink* Blink::create(float duration, unsigned times) {
    return make<Blink>([&](Blink* a) { return a->initWithTimes(duration, times); });
}

bool Blink::initWithTimes(float duration, unsigned times) {
    if (!checkDuration(duration, "Blink")) return false;
    if (times == 0) {
        ENGINE_LOGE(kTag, "Blink: 0 times");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    times_ = times;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Handled apart because t = 1 lands on a whole cycle, phase 0, which would leave the target
    // hidden.
    if (t >= 1.0f || t <= 0.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float cycle = t * static_cast<float>(times_);
    // Position within the current cycle. With 2 times, t = 0.3 gives phase 0.6 (visible) and t =
    // 0.6 gives 0.2 (hidden).
    float phase = cycle - std::floor(cycle);
    target_->setVisible(phase >= 0.5f);
}

void Blink::stop() {
    // Covers a stop in the middle of a hidden phase.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return Blink::create(duration_, times_); }
Blink* Blink::reverse() const { return Blink::create(duration_, times_); }

}  // namespace engine

/*
 * Moves a node in a straight line while adding a parabolic arc per jump to its height. JumpTo
 * shares update() and turns its fixed destination into delta_ at start, once the base class has
 * recorded the start position.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return make<JumpBy>([&](JumpBy* a) { return a->initWithJump(duration, delta, height, jumps, "JumpBy"); });
}

bool JumpBy::initWithJump(float duration, const Vec2& delta, float height, unsigned jumps, const char* who) {
    if (!checkDuration(duration, who)) return false;
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        // Lands on the end point without passing through the rounding of the arc formula.
        target_->setPosition(startPosition_ + delta_);
        return;
    }
    float hops = t * static_cast<float>(jumps_);
    // Progress within the current jump; 4 * frac * (1 - frac) is 0 at take-off and landing and 1
    // halfway. With height 80, 2 jumps, delta (100, 20) and t = 0.25, the offset is (25, 85). Zero
    // jumps leave plain straight movement.
    float frac = hops - std::floor(hops);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(startPosition_ + Vec2(delta_.x * t, y));
}

JumpBy* JumpBy::clone() const { return JumpBy::create(duration_, delta_, height_, jumps_); }
// Only the travel is negated; the height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const { return JumpBy::create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return make<JumpTo>([&](JumpTo* a) {
        a->toPosition_ = position;
        // The zero delta is a placeholder until startWithTarget() knows where the target stands.
        return a->initWithJump(duration, Vec2(), height, jumps, "JumpTo");
    });
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = toPosition_ - startPosition_;
}

// Copies toPosition_, not delta_, which depends on the last start.
JumpTo* JumpTo::clone() const { return JumpTo::create(duration_, toPosition_, height_, jumps_); }

JumpBy* JumpTo::reverse() const {
    ENGINE_LOGW(kTag, "JumpTo has no reverse");
    return nullptr;
}

}  // namespace engine

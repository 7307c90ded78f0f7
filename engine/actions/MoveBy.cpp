/*
 * Interpolates a node's position along a straight line. The start step captures where the node
 * stands, and update derives each position from that capture rather than from the previous frame.
 * MoveTo overrides the start step but not update: it turns its fixed end into a delta, and
 * MoveBy's update then serves both.
 */
#include "engine/actions/MoveBy.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return make<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!checkDuration(duration, "MoveBy")) return false;
    ActionInterval::initWithDuration(duration);
    positionDelta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    endPosition_ = startPosition_ + positionDelta_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // The stored end is used at t = 1 because start + (end - start) can miss it by float rounding.
    // From x = 10 with a delta of 20, t = 0.5 gives 20 and t = 1.1 overshoots to 32.
    target_->setPosition(t == 1.0f ? endPosition_ : startPosition_ + positionDelta_ * t);
}

MoveBy* MoveBy::clone() const { return MoveBy::create(duration_, positionDelta_); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(duration_, -positionDelta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return make<MoveTo>([&](MoveTo* a) { return a->initWithPosition(duration, position); });
}

bool MoveTo::initWithPosition(float duration, const Vec2& position) {
    if (!checkDuration(duration, "MoveTo")) return false;
    ActionInterval::initWithDuration(duration);
    toPosition_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    // Derived at each start, so running the action again from elsewhere still reaches the same
    // point.
    positionDelta_ = toPosition_ - startPosition_;
    endPosition_ = toPosition_;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(duration_, toPosition_); }

MoveBy* MoveTo::reverse() const {
    ENGINE_LOGW(kTag, "MoveTo has no reverse");
    return nullptr;
}

}  // namespace engine

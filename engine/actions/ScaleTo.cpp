/*
 * Interpolates x and y scale separately between a start read from the node and an end fixed when
 * the action starts. ScaleBy reuses ScaleTo's storage and update, changing only how the end is
 * computed. The given factors stay untouched in toX_ and toY_, so clones and later starts work
 * from the original values.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>([&](ScaleTo* a) { return a->initWithScale(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithScale(float duration, float sx, float sy) {
    if (!checkDuration(duration, "ScaleTo")) return false;
    ActionInterval::initWithDuration(duration);
    toX_ = sx;
    toY_ = sy;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = toX_;
    endY_ = toY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(duration_, toX_, toY_); }

ScaleTo* ScaleTo::reverse() const {
    ENGINE_LOGW(kTag, "ScaleTo has no reverse");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return make<ScaleBy>([&](ScaleBy* a) { return a->initWithScale(duration, scaleX, scaleY); });
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base start, which reads the current scale and sets the end to the bare
    // factor. A node at scale 2 with factor 1.5 ends at 3.
    endX_ = startX_ * toX_;
    endY_ = startY_ * toY_;
}

// Overridden because the inherited clone would produce a ScaleTo, treating the factors as absolute
// scales.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(duration_, toX_, toY_); }

ScaleBy* ScaleBy::reverse() const {
    // A zero factor on either axis loses the old scale, and its inverse would be infinite.
    if (toX_ == 0 || toY_ == 0) {
        ENGINE_LOGW(kTag, "ScaleBy by 0 has no reverse");
        return nullptr;
    }
    // A factor of 4 reverses to 0.25, so a scale of 2 goes to 8 and back to 2.
    return ScaleBy::create(duration_, 1 / toX_, 1 / toY_);
}

}  // namespace engine

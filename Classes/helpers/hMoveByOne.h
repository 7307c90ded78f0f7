#pragma once
// A move along one axis only: hMoveByOne<true> moves x, hMoveByOne<false> moves y, leaving the
// other coordinate to whatever else moves the node. create() returns an autoreleased action, or
// null (logged by the engine) on a bad duration.
#include "engine/actions/ActionSupport.h"
#include "engine/actions/MoveBy.h"
#include "engine/scene/Node.h"

template <bool AlongX>
class hMoveByOne : public engine::MoveBy {
public:
    // Moves by `delta` along the axis over `duration` seconds.
    static hMoveByOne* create(float duration, float delta) {
        return engine::actiondetail::make<hMoveByOne>(
            [&](hMoveByOne* a) { return a->initWithDuration(duration, engine::Vec2(delta, delta)); });
    }

    void update(float t) override {
        if (!target_) return;
        if (AlongX) {
            target_->setPositionX(engine::actiondetail::lerp(startPosition_.x, startPosition_.x + positionDelta_.x, t));
        } else {
            target_->setPositionY(engine::actiondetail::lerp(startPosition_.y, startPosition_.y + positionDelta_.y, t));
        }
    }
    hMoveByOne* clone() const override { return create(duration_, positionDelta_.x); }
    hMoveByOne* reverse() const override { return create(duration_, -positionDelta_.x); }
};

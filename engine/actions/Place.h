#pragma once
// Instantly puts the target at a position. create() returns an autoreleased action.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

}  // namespace engine

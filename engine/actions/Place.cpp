/*
 * Sets a node's position in one update that ignores t; clone carries the stored point into a new
 * action.
 */
#include "engine/actions/Place.h"

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

Place* Place::create(const Vec2& position) {
    return make<Place>([&](Place* a) {
        a->position_ = position;
        return true;
    });
}

void Place::update(float t) {
    if (target_) target_->setPosition(position_);
}

Place* Place::clone() const { return Place::create(position_); }

}  // namespace engine

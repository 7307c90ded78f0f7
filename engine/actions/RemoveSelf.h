#pragma once
// Instantly removes the target from its parent (with cleanup by default, which stops the
// target's actions and timers). Safe as the last step of a sequence running on that target:
// the action manager keeps the target alive until its step loop ends.
// create() returns an autoreleased action.
#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    bool cleanup_ = true;
};

}  // namespace engine

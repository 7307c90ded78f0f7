#pragma once
// Waits: an interval action that changes nothing. Mostly a spacer in sequences.
// create() returns an autoreleased action, or null (logged) on a bad duration.
#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override {}
    DelayTime* clone() const override;
    // Another wait of the same length.
    DelayTime* reverse() const override;
};

}  // namespace engine

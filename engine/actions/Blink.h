#pragma once
// Blinks the target: `times` hide-show cycles over the duration (hidden in the first half of
// each cycle). The visibility the target had at start comes back when the action ends or is
// stopped. create() returns an autoreleased action, or null (logged) on a bad duration or 0 times.
#include "engine/actions/Action.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    // Another blink of the same kind.
    Blink* reverse() const override;

protected:
    bool initWithTimes(float duration, unsigned times);

    unsigned times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine

#pragma once
// Runs an interval action faster or slower: each step passes dt * speed to it. Speed 0 holds
// it; the speed may be changed while it runs. It is done when the inner action is.
// create() returns an autoreleased action, or null (logged) for a null action or a negative
// or non-finite speed. The action is retained.
#include "engine/actions/Action.h"

namespace engine {

class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    bool isDone() const override;
    // The inner action's time left at this speed (infinity at speed 0).
    float timeLeft() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    Speed* clone() const override;
    // The reversed action at the same speed; null (logged) when it has no reverse.
    Speed* reverse() const override;

    float getSpeed() const { return speed_; }
    // Ignored (logged) when negative or not finite.
    void setSpeed(float speed);
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace engine

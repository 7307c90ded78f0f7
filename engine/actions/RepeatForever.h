#pragma once
// Runs an interval action again and again until it is stopped or removed. Time left over when
// a pass ends flows into the next pass (restarted with startWithTarget), so repetitions keep
// their exact boundaries; an action of zero duration runs once per frame. It never finishes,
// so it cannot be part of a Sequence, Spawn or Repeat (they refuse it).
// create() returns an autoreleased action, or null (logged) for a null action. The action is
// retained.
#include <cmath>

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    bool isDone() const override { return false; }
    float timeLeft() const override { return INFINITY; }
    bool repeatsForever() const override { return true; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    RepeatForever* clone() const override;
    // Repeats the reversed action; null (logged) when it has no reverse.
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine

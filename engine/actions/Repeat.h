#pragma once
// Runs an action a number of times in a row. Each repetition ends with update(1) and stop()
// and the next one starts with startWithTarget, at the exact boundary even when one frame
// spans several repetitions; a zero-duration or instant action runs exactly `times` times.
// Under easings, time that runs backwards stays within the current repetition, and progress
// past 1 carries the last repetition beyond its end (only t = 1 finishes it).
// create() returns an autoreleased action, or null (logged) for a null or endless action or
// 0 times. The action is retained.
#include "engine/actions/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    // The reversed action, as many times; null (logged) when it has no reverse.
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }
    // Repetitions finished in the current pass.
    unsigned getCompleted() const { return completed_; }

private:
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine

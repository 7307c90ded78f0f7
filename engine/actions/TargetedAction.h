#pragma once
// Runs an action on another node than the one it is run on (for example a step of a
// sequence that moves a second node). Both the other node and the action are retained.
// create() returns an autoreleased action, or null (logged) for a null node or action or an
// endless action.
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    TargetedAction* clone() const override;
    // The reversed action on the same node; null (logged) when it has no reverse.
    TargetedAction* reverse() const override;

    Node* getForcedTarget() const { return forcedTarget_.get(); }

private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
    bool innerStarted_ = false;
};

}  // namespace engine

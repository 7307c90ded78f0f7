#pragma once
// Keeps one node on another's position every frame (particle trails behind flying pieces).
// Both nodes are retained while the follow lives; every live follow belongs to one process-wide
// set, which releases what is left at exit. create() returns an autoreleased follow that the set
// keeps; removeAction() gives the instant action that ends it. Both nodes are on the running
// screen when the follow is made; it also ends by itself at the first frame either has left it
// (a screen that goes first stops the action that would have ended it).
#include <set>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class Follow : public engine::Ref {
public:
    static Follow* create(engine::Node* follower, engine::Node* target);
    bool init();
    void update(float dt);
    // An instant action that ends the follow: it stops being scheduled, leaves the set and
    // releases both nodes. Autoreleased; it keeps the follow alive until it has run.
    engine::FiniteTimeAction* removeAction();
    // Ends the follow now (what removeAction's action runs).
    void stop();

    engine::Node* follower() const { return follower_.get(); }
    engine::Node* target() const { return target_.get(); }
    static size_t liveCount();
    // Ends every live follow (exit; tests).
    static void stopAll();

private:
    Follow() = default;
    engine::RefPtr<engine::Node> follower_;
    engine::RefPtr<engine::Node> target_;
    bool scheduled_ = false;
};

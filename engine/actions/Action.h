#pragma once
// Base classes of timed actions. An action is run on a target node by the ActionManager,
// which steps it once per frame until it reports done.
//
// Timing: the first step of an action consumes the frame time that passed (an action run
// between two frames has existed for one frame at the next step). A 0-duration interval
// action therefore completes in its first step. Actions added while the manager is stepping
// take their first step on the next frame.
#include <cfloat>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    ~Action() override = default;

    // A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;
    // The reverse action (autoreleased) or null when the action has none (logged).
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    // Called by the manager before the first step.
    virtual void startWithTarget(Node* target);
    // Called after the last step, or by containers that end a child early.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // Applies progress t in [0, 1] (values slightly outside for elastic easings).
    virtual void update(float t) {}
    // Seconds still to run before the action is done: 0 for an instant action, infinity for
    // one that never ends on its own. A clock that wants every running action finished at the
    // next step advances by the largest finite value.
    virtual float timeLeft() const { return 0; }
    // Whether this is a RepeatForever (which no sequence may hold): asked for every child of
    // every sequence made, so a virtual call rather than a cast.
    virtual bool repeatsForever() const { return false; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;          // not retained: the manager retains the target
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float duration_ = 0;
};

// An action spread over its duration: each step maps elapsed time to progress.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    float getElapsed() const { return elapsed_; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float timeLeft() const override { return done_ || elapsed_ >= duration_ ? 0.0f : duration_ - elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    float elapsed_ = 0;
    bool done_ = false;
};

// An action that does its work at once (show, hide, place, call a function).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    bool done_ = false;
};

}  // namespace engine

#pragma once
// Straight moves. MoveBy moves its target by an offset from where it stood when the action
// started; MoveTo moves it to a fixed point. Positions are set from the start each step
// (moves do not add up), so a move that runs while something else sets the position wins at
// its next step. Factories return autoreleased actions, or null (logged) on a bad duration.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    // Position = start + delta * t (exactly start + delta at t = 1).
    void update(float t) override;
    MoveBy* clone() const override;
    // A MoveBy of the opposite offset.
    MoveBy* reverse() const override;

    const Vec2& getStartPosition() const { return startPosition_; }
    const Vec2& getDelta() const { return positionDelta_; }

protected:
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 startPosition_;  // target position at start
    Vec2 positionDelta_;  // offset over the whole action
    Vec2 endPosition_;    // start + delta (MoveTo: its fixed end)
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    // None: logs and returns null.
    MoveBy* reverse() const override;

protected:
    bool initWithPosition(float duration, const Vec2& position);

    Vec2 toPosition_;
};

}  // namespace engine

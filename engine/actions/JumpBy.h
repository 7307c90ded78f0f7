#pragma once
// Hops: JumpBy moves the target by an offset in `jumps` parabolic hops of the given height;
// JumpTo hops to a fixed point. Factories return autoreleased actions, or null (logged) on a
// bad duration.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    // Hops back by the opposite offset.
    JumpBy* reverse() const override;

protected:
    bool initWithJump(float duration, const Vec2& delta, float height, unsigned jumps, const char* who);

    Vec2 startPosition_;
    Vec2 delta_;
    float height_ = 0;
    unsigned jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    // None: logs and returns null.
    JumpBy* reverse() const override;

protected:
    Vec2 toPosition_;
};

}  // namespace engine

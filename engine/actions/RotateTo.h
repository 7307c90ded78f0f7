#pragma once
// Rotation in degrees, clockwise. RotateTo turns the short way (at most 180 degrees) to an
// angle; it ends on an angle equal to the target modulo 360, continuing from the node's own
// angle (so a node at 350 turned to 10 ends at 370). RotateBy turns by an angle.
// Factories return autoreleased actions, or null (logged) on a bad duration.
#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    // None: logs and returns null.
    RotateTo* reverse() const override;

protected:
    bool initWithAngle(float duration, float degrees);

    float toAngle_ = 0;
    float startAngle_ = 0;
    float diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    // A RotateBy of the opposite angle.
    RotateBy* reverse() const override;

protected:
    bool initWithAngle(float duration, float degrees);

    float angle_ = 0;
    float startAngle_ = 0;
};

}  // namespace engine

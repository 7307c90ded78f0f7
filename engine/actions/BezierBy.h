#pragma once
// Cubic Bezier paths. BezierBy's points are offsets from where the target stood at start;
// BezierTo's are fixed points. The path starts at the target's position and ends on
// `endPosition`. Factories return autoreleased actions, or null (logged) on a bad duration.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    // The same curve travelled backwards, as offsets from its end.
    BezierBy* reverse() const override;

protected:
    bool initWithConfig(float duration, const BezierConfig& config, const char* who);

    BezierConfig config_;  // as given
    BezierConfig path_;    // offsets from startPosition_ (computed at start)
    Vec2 startPosition_;
    Vec2 endPoint_;        // where the path ends, exactly
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    // None: logs and returns null.
    BezierBy* reverse() const override;
};

}  // namespace engine

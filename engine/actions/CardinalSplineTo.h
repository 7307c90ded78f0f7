#pragma once
// Paths through control points. A cardinal spline passes through every point, one equal slice
// of the duration per segment; the tangent at point i is (1 - tension) / 2 * (p[i+1] - p[i-1]),
// and at the two ends the missing neighbour is the end point's mirror image, so the path leaves
// the first point and reaches the last at the speed of the segments beside them.
// Catmull-Rom paths are cardinal splines of tension 0.5.
//
// The *To forms use the points as they are (the target jumps to the first point when it
// starts elsewhere); the *By forms take them as offsets from where the target stood at start.
// The path actions retain their points. Factories return autoreleased actions, or null (logged)
// on a bad duration or fewer than two points.
#include "engine/actions/Action.h"
#include "engine/actions/PointArray.h"
#include "engine/base/Geometry.h"

namespace engine {

// The point at local progress t in [0, 1] of the segment p1 -> p2, with neighbours p0 and p3.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    CardinalSplineTo* clone() const override;
    // The same points in the opposite order.
    CardinalSplineTo* reverse() const override;

    PointArray* getPoints() const { return points_.get(); }
    float getTension() const { return tension_; }
    // The path position at progress t, in the coordinates of the points.
    Vec2 pointAt(float t) const;

protected:
    bool initWithPoints(float duration, PointArray* points, float tension, const char* who);
    // Offset added to each path point (the start position for the *By forms).
    virtual Vec2 origin() const { return Vec2(); }

    RefPtr<PointArray> points_;
    float tension_ = 0;
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    void startWithTarget(Node* target) override;
    CardinalSplineBy* clone() const override;
    // The same path travelled backwards, as offsets from its end.
    CardinalSplineBy* reverse() const override;

protected:
    Vec2 origin() const override { return startPosition_; }

    Vec2 startPosition_;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, PointArray* points);
    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, PointArray* points);
    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};

}  // namespace engine

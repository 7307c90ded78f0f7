#pragma once
// An ordered list of points shared by the path actions (retained by each action using it).
// create() returns an autoreleased array.
#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class PointArray : public Ref {
public:
    static PointArray* create();
    static PointArray* create(std::vector<Vec2> points);

    void addControlPoint(const Vec2& p) { points_.push_back(p); }
    void insertControlPoint(const Vec2& p, size_t index);
    void replaceControlPoint(const Vec2& p, size_t index);
    void removeControlPointAtIndex(size_t index);
    // The point at index, clamped into the array (an empty array gives (0, 0)).
    Vec2 getControlPointAtIndex(std::ptrdiff_t index) const;
    size_t count() const { return points_.size(); }
    const std::vector<Vec2>& points() const { return points_; }

    // An autoreleased copy; and a copy in the opposite order.
    PointArray* clone() const;
    PointArray* reverse() const;

private:
    std::vector<Vec2> points_;
};

}  // namespace engine

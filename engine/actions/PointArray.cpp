/*
 * Builds and edits a list of points, tolerating indexes outside it: insertion and reading clamp
 * them, while replacement and removal ignore them.
 */
#include "engine/actions/PointArray.h"

#include <algorithm>

namespace engine {

PointArray* PointArray::create() { return create({}); }

PointArray* PointArray::create(std::vector<Vec2> points) {
    auto* a = new PointArray();
    a->points_ = std::move(points);
    a->autorelease();
    return a;
}

void PointArray::insertControlPoint(const Vec2& p, size_t index) {
    // An index past the end appends: 9 in a list of 3 inserts at 3.
    points_.insert(points_.begin() + static_cast<ptrdiff_t>(std::min(index, points_.size())), p);
}

void PointArray::replaceControlPoint(const Vec2& p, size_t index) {
    if (index < points_.size()) points_[index] = p;
}

void PointArray::removeControlPointAtIndex(size_t index) {
    if (index < points_.size()) points_.erase(points_.begin() + static_cast<ptrdiff_t>(index));
}

Vec2 PointArray::getControlPointAtIndex(ptrdiff_t index) const {
    // Must precede the clamp, which would turn an empty list's index into 0 and read a missing
    // element.
    if (points_.empty()) return Vec2();
    // With 3 points, -1 reads point 0 and 5 reads point 2.
    index = std::max<ptrdiff_t>(0, std::min<ptrdiff_t>(index, static_cast<ptrdiff_t>(points_.size()) - 1));
    return points_[static_cast<size_t>(index)];
}

PointArray* PointArray::clone() const { return create(points_); }

PointArray* PointArray::reverse() const {
    std::vector<Vec2> r(points_.rbegin(), points_.rend());
    return create(std::move(r));
}

}  // namespace engine

/*
 * Moves a node through a list of points by finding the segment that progress falls in and blending
 * four neighbouring points. pointAt() works in the points' own coordinates, and update() adds the
 * virtual origin(), which is zero for the To forms and the start position for the By forms. The
 * Catmull-Rom classes differ only in passing a fixed tension. Cloning and reversing pass a new
 * action its own point array rather than points_ itself.
 */
#include "engine/actions/CardinalSplineTo.h"

#include <cmath>

#include "engine/actions/ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

using namespace actiondetail;

namespace {
constexpr float kCatmullRomTension = 0.5f;

// The points of a *By path, re-based so that the reversed path starts at offset (0, 0).
PointArray* reversedOffsets(const PointArray* points) {
    // Needs a non-empty list, since it reads back(). Subtracting the last point keeps the shape
    // while moving the new start to zero: (0, 0), (10, 0), (10, 5) becomes (0, 0), (0, -5), (-10,
    // -5).
    const auto& p = points->points();
    std::vector<Vec2> r;
    r.reserve(p.size());
    Vec2 last = p.back();
    for (auto it = p.rbegin(); it != p.rend(); ++it) r.push_back(*it - last);
    return PointArray::create(std::move(r));
}
}  // namespace

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    // A tension of 1 makes s zero, so the neighbours lose all influence and the segment is
    // straight. The four weights add up to 1 for any t and tension; at t = 0 only p1 counts and at
    // t = 1 only p2.
    float s = (1 - tension) / 2;
    // Hermite basis with tangents s * (p2 - p0) at p1 and s * (p3 - p1) at p2.
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return make<CardinalSplineTo>(
        [&](CardinalSplineTo* a) { return a->initWithPoints(duration, points, tension, "CardinalSplineTo"); });
}

bool CardinalSplineTo::initWithPoints(float duration, PointArray* points, float tension, const char* who) {
    if (!checkDuration(duration, who) || !checkNotNull(points, who, "point array")) return false;
    // One point would leave zero segments, and pointAt() computes segments - 1 in an unsigned
    // type.
    if (points->count() < 2) {
        ENGINE_LOGE(kTag, "%s: a path needs at least 2 points, got %zu", who, points->count());
        return false;
    }
    if (!std::isfinite(tension)) {
        ENGINE_LOGE(kTag, "%s: bad tension", who);
        return false;
    }
    ActionInterval::initWithDuration(duration);
    // Holds the caller's own array, not a copy, so later changes to that array show in this path.
    points_ = points;
    tension_ = tension;
    return true;
}

void CardinalSplineTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

Vec2 CardinalSplineTo::pointAt(float t) const {
    const auto& p = points_->points();
    const size_t n = p.size();
    // Progress outside 0..1, as an overshooting curve may give, is held at the end points, which
    // also makes both ends exact.
    if (t >= 1.0f) return p[n - 1];
    if (t <= 0.0f) return p[0];
    const size_t segments = n - 1;
    float pos = t * static_cast<float>(segments);
    // With 5 points and t = 0.625, pos is 2.5, so i = 2 and lt = 0.5. The cap matters when t is
    // just below 1 and the product rounds up to the segment count: without it p[i + 1] would read
    // past the end.
    size_t i = std::min(static_cast<size_t>(pos), segments - 1);
    float lt = pos - static_cast<float>(i);
    const Vec2& p1 = p[i];
    const Vec2& p2 = p[i + 1];
    // A path of two points mirrors at both sides: (0, 0), (10, 0) gets the neighbours (-10, 0) and
    // (20, 0).
    Vec2 p0 = i > 0 ? p[i - 1] : p1 * 2 - p2;
    Vec2 p3 = i + 2 < n ? p[i + 2] : p2 * 2 - p1;
    return cardinalSplineAt(p0, p1, p2, p3, tension_, lt);
}

void CardinalSplineTo::update(float t) {
    if (!target_) return;
    target_->setPosition(origin() + pointAt(t));
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    return CardinalSplineTo::create(duration_, points_->clone(), tension_);
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return CardinalSplineTo::create(duration_, points_->reverse(), tension_);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return make<CardinalSplineBy>(
        [&](CardinalSplineBy* a) { return a->initWithPoints(duration, points, tension, "CardinalSplineBy"); });
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Read again at each start, so the same action continues from wherever the target then stands.
    startPosition_ = target->getPosition();
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    return CardinalSplineBy::create(duration_, points_->clone(), tension_);
}

CardinalSplineBy* CardinalSplineBy::reverse() const {
    return CardinalSplineBy::create(duration_, reversedOffsets(points_.get()), tension_);
}

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    return make<CatmullRomTo>(
        [&](CatmullRomTo* a) { return a->initWithPoints(duration, points, kCatmullRomTension, "CatmullRomTo"); });
}
// Overridden so that the copy is again a CatmullRomTo; the inherited versions would build a plain
// CardinalSplineTo.
CatmullRomTo* CatmullRomTo::clone() const { return CatmullRomTo::create(duration_, points_->clone()); }
CatmullRomTo* CatmullRomTo::reverse() const { return CatmullRomTo::create(duration_, points_->reverse()); }

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    return make<CatmullRomBy>(
        [&](CatmullRomBy* a) { return a->initWithPoints(duration, points, kCatmullRomTension, "CatmullRomBy"); });
}
CatmullRomBy* CatmullRomBy::clone() const { return CatmullRomBy::create(duration_, points_->clone()); }
CatmullRomBy* CatmullRomBy::reverse() const {
    return CatmullRomBy::create(duration_, reversedOffsets(points_.get()));
}

}  // namespace engine

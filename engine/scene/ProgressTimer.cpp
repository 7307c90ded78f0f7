#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

// A point of the sprite's unit square as a vertex: position and texture coordinates
// interpolated between the quad's corners, so rotated frames come out right too.
Vertex at(const Vertex q[4], const Vec2& p) {
    Vertex v;
    Vec2 bottom = lerp(q[0].pos, q[1].pos, p.x), top = lerp(q[2].pos, q[3].pos, p.x);
    v.pos = lerp(bottom, top, p.y);
    Vec2 ub = lerp(Vec2(q[0].u, q[0].v), Vec2(q[1].u, q[1].v), p.x);
    Vec2 ut = lerp(Vec2(q[2].u, q[2].v), Vec2(q[3].u, q[3].v), p.x);
    Vec2 uv = lerp(ub, ut, p.y);
    v.u = uv.x;
    v.v = uv.y;
    v.color = q[0].color;
    return v;
}

// Clockwise angle from straight up, in [0, 2*pi).
float clockAngle(const Vec2& from, const Vec2& to) {
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where a ray from m (inside the unit square) at clock angle `a` leaves the square.
Vec2 edgePoint(const Vec2& m, float a) {
    Vec2 d(std::sin(a), std::cos(a));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
    return m + d * t;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        ENGINE_LOGE("progress", "progress timer without a sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() { safeRelease(sprite_); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_ || !sprite) return;
    sprite->retain();
    safeRelease(sprite_);
    sprite_ = sprite;
    setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    if (std::isnan(percent)) return;
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = Vec2(std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f));
}

void ProgressTimer::setColor(const Color3B& c) {
    Node::setColor(c);
    if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (sprite_) sprite_->setOpacity(o);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& m) {
    if (!sprite_ || percentage_ <= 0) return;
    Vertex q[4];
    if (!sprite_->getLocalQuad(q)) return;
    for (auto& v : q) v.pos = m.apply(v.pos);
    const float alpha = percentage_ / 100.0f;
    vertices_.clear();
    indices_.clear();
    if (type_ == Type::Bar) {
        // Each axis shows a span of length e around the midpoint: all of it at rate 0.
        float ex = (1 - barChangeRate_.x) + barChangeRate_.x * alpha;
        float ey = (1 - barChangeRate_.y) + barChangeRate_.y * alpha;
        Vec2 lo(midpoint_.x * (1 - ex), midpoint_.y * (1 - ey));
        Vec2 hi(lo.x + ex, lo.y + ey);
        Vertex v[4] = {at(q, lo), at(q, Vec2(hi.x, lo.y)), at(q, Vec2(lo.x, hi.y)), at(q, hi)};
        renderer.drawQuads(sprite_->getTexture(), v, 1, sprite_->getBlendFunc(), ProgramKind::PositionTextureColor,
                           this);
        return;
    }
    // Radial: a fan around the midpoint from twelve o'clock through the corners passed.
    // Reversed sweeps are computed clockwise in a mirrored square and mirrored back.
    auto mirror = [this](Vec2 p) { return reverse_ ? Vec2(1 - p.x, p.y) : p; };
    const Vec2 mid = mirror(midpoint_);
    const float sweep = alpha * kTwoPi;
    std::vector<Vec2> fan;
    fan.push_back(mid);
    fan.push_back(Vec2(mid.x, 1));
    const Vec2 corners[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    for (const Vec2& c : corners) {
        float a = clockAngle(mid, c);
        if (a < sweep) fan.push_back(c);
    }
    fan.push_back(alpha >= 1.0f ? Vec2(mid.x, 1) : edgePoint(mid, sweep));
    for (const Vec2& p : fan) vertices_.push_back(at(q, mirror(p)));
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<uint16_t>(i));
        indices_.push_back(static_cast<uint16_t>(i + 1));
    }
    renderer.drawTriangles(sprite_->getTexture(), vertices_.data(), vertices_.size(), indices_.data(), indices_.size(),
                           sprite_->getBlendFunc(), ProgramKind::PositionTextureColor, this);
}

void ProgressTimer::writeTreeFields(JsonWriter& out) const {
    out.key("percentage").value(static_cast<double>(percentage_));
}

}  // namespace engine

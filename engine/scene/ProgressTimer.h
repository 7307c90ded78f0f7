#pragma once
// A progress display over a sprite: a bar that grows from its midpoint along the axes its
// change rate names, or a radial sweep clockwise from twelve o'clock around the midpoint
// (counter-clockwise when reversed). Percentage 0 to 100 (clamped); the progress-to actions
// drive it through PercentageTarget.
//
// `create` returns an autoreleased node (null without a sprite). The timer keeps the sprite
// (retained, not a child) and forwards colour and opacity to it.
#include <vector>

#include "engine/actions/PercentageTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { Radial = 0, Bar = 1 };
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    const char* className() const override { return "ProgressTimer"; }

    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // Where the bar grows from / the sweep turns around, in the sprite's unit square.
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bars: how much each axis follows the percentage ((1, 0) grows horizontally only).
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void writeTreeFields(JsonWriter& out) const override;

private:
    bool initWithSprite(Sprite* sprite);
    Sprite* sprite_ = nullptr;  // retained
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine

#pragma once
// The glowing outline around the board's shape: a 4-unit bar on every side of an existing cell
// that borders a missing cell or the board's edge, pulsing between orange and black over 256
// drawn frames. The node covers the window and draws in screen coordinates (place it at (0, 0)
// under a parent at the origin). It reads the shape map through a pointer it does not own.
#include <cstdint>
#include <vector>

#include "base/bBack_type.h"
#include "csDataBase/csStrip.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

class csKuang2 : public engine::Node {
public:
    // Autoreleased, or null when `init` fails. Reseeds the random generator from the clock.
    static csKuang2* create(const bBack_type* shape);
    bool init() override;
    const char* className() const override { return "csKuang2"; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& m) override;

    // Colour protocol: the colour goes to every vertex (alpha stays), the opacity is stored.
    void setColor(const engine::Color3B& c) override;
    void setOpacity(uint8_t o) override;
    void setOpacityModifyRGB(bool on) { _opacityModifyRGB = on; }
    bool isOpacityModifyRGB() const { return _opacityModifyRGB; }

    // The bars of the current shape, 4 points each (screen coordinates), in drawing order.
    void outlineBars(std::vector<engine::Vec2>& points) const;
    uint8_t getFrameCounter() const { return _frame; }
    const engine::Color4F* getVertexColors() const { return _colors; }
    const bBack_type* getShape() const { return _back; }
    csShaderSlot& shader() { return _shader; }

private:
    const bBack_type* _back = nullptr;
    engine::Color3B _color;
    uint8_t _opacity = 255;
    bool _opacityModifyRGB = false;
    engine::Color4F _colors[4];
    uint8_t _frame = 0;
    uint64_t _pulsedAt = 0;  // the director's scene draw that last moved the pulse on
    bool _pulsed = false;
    csShaderSlot _shader;
    // The bars in world coordinates, rebuilt only when the shape, the board's origin or the
    // transform changes; a frame only writes the pulse colour into them.
    std::vector<engine::Vec2> _points;
    std::vector<engine::Vertex> _vertices;
    bBack_type _cachedShape;
    engine::Vec2 _cachedOrigin;
    engine::AffineTransform _cachedTransform;
    bool _cacheValid = false;
};

#pragma once
// What the board's drawing nodes share: a 4-vertex coloured triangle strip (lower left, lower
// right, upper left, upper right) with float RGBA colours, and the shader slot each such node
// keeps. A node without a program says so once in the "Assert error" message box and draws
// none of its strips; the rest of its draw routine goes on, so its animation keeps time.
#include <cstddef>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

namespace engine {
class Node;
}

struct csStrip {
    engine::Vec2 v[4];
    engine::Color4F c[4];

    // The axis-aligned square or bar from (x0, y0) to (x1, y1).
    void setRect(float x0, float y0, float x1, float y1);
    void setColors(const engine::Color4F& colour);
};

// The shader program a drawing node keeps (retained), with its once-only assertion box.
class csShaderSlot {
public:
    // The position-and-colour program from the engine's shader cache.
    void usePositionColor();
    void setShaderProgram(engine::GLProgram* program) { program_ = program; }
    engine::GLProgram* getShaderProgram() const { return program_.get(); }
    // True when a program is set; otherwise the first call shows "Assert error" with the
    // function name and line, and every call answers false.
    bool checkShader(const char* function, int line);

private:
    engine::RefPtr<engine::GLProgram> program_;
    bool reported_ = false;
};

// Submits `count` strips (4 points and 4 colours each, in node space) as one batch through the
// program, after the node-to-world transform `m`.
void cs_draw_strips(engine::Renderer& renderer, const engine::AffineTransform& m, const engine::Vec2* points,
                    const engine::Color4F* colours, size_t count, engine::BlendFunc blend,
                    const engine::GLProgram& program, const engine::Node* source);
inline void cs_draw_strip(engine::Renderer& renderer, const engine::AffineTransform& m, const csStrip& s,
                          engine::BlendFunc blend, const engine::GLProgram& program, const engine::Node* source) {
    cs_draw_strips(renderer, m, s.v, s.c, 1, blend, program, source);
}

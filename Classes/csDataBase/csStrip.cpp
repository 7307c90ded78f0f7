#include "csDataBase/csStrip.h"

#include <cstdio>
#include <vector>

#include "engine/io/MessageBox.h"

namespace {
// The folder the assertion names, as every draw routine of these nodes reports it.
constexpr const char* kSourcePath = "jni/../../Classes/csDataBase";
}  // namespace

void csStrip::setRect(float x0, float y0, float x1, float y1) {
    v[0] = engine::Vec2(x0, y0);
    v[1] = engine::Vec2(x1, y0);
    v[2] = engine::Vec2(x0, y1);
    v[3] = engine::Vec2(x1, y1);
}

void csStrip::setColors(const engine::Color4F& colour) {
    for (auto& c : this->c) c = colour;
}

void csShaderSlot::usePositionColor() {
    program_ = engine::ShaderCache::getInstance()->programForKey(engine::ShaderCache::kPositionColor);
}

bool csShaderSlot::checkShader(const char* function, int line) {
    if (program_) return true;
    // Once per node: a box every frame would bury the player (and block a desktop run).
    if (!reported_) {
        reported_ = true;
        char text[256];
        std::snprintf(text, sizeof text, "%s function:%s line:%d", kSourcePath, function, line);
        engine::MessageBox::show("Assert error", text);
    }
    return false;
}

void cs_draw_strips(engine::Renderer& renderer, const engine::AffineTransform& m, const engine::Vec2* points,
                    const engine::Color4F* colours, size_t count, engine::BlendFunc blend,
                    const engine::GLProgram& program, const engine::Node* source) {
    if (count == 0) return;
    if (!renderer.readsVertices()) {
        renderer.drawQuads(nullptr, nullptr, count, blend, program.kind(), source);
        return;
    }
    // The outline sends up to a few hundred bars a frame: one reusable buffer, no allocation.
    static std::vector<engine::Vertex> vertices;
    vertices.resize(count * 4);
    for (size_t i = 0; i < count * 4; ++i) {
        vertices[i].pos = m.apply(points[i]);
        vertices[i].color = colours[i].toColor4B();
    }
    renderer.drawQuads(nullptr, vertices.data(), count, blend, program.kind(), source);
}

/*
 * Turns draw calls into records that stay readable after the frame ends. A draw or target push
 * first checks whether it falls outside a frame; the first that does drops the previous frame's
 * records, and beginFrame then keeps what has gathered since. Both draw methods count the call
 * and, when recording, have next() stamp a record with the current scissor and target before they
 * add bounds and colour.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void NullRenderer::startBetweenFrames() {
    records_.clear();
    collectingBetweenFrames_ = true;
}

void NullRenderer::beginFrame(const FrameSetup& setup) {
    frame_ = setup;
    if (!collectingBetweenFrames_) records_.clear();
    collectingBetweenFrames_ = false;
    inFrame_ = true;
    scissors_.clear();
    // Draws made before this point keep their records but are left out of this frame's count.
    counted_ = 0;
    ++frames_;
}

// Each target has its own scissor stack, as in the GLES2 back end.
bool NullRenderer::pushRenderTarget(Texture2D* target) {
    if (!target) return false;
    noteDrawOutsideFrame();
    targets_.push_back(target);
    savedScissors_.push_back(std::move(scissors_));
    // A moved-from vector has unspecified contents, so this clear is what makes the target start
    // unscissored.
    scissors_.clear();
    return true;
}

void NullRenderer::popRenderTarget() {
    if (targets_.empty()) return;
    targets_.pop_back();
    // Both stacks are pushed and popped together, so the targets_ check also covers this back().
    scissors_ = std::move(savedScissors_.back());
    savedScissors_.pop_back();
}

DrawRecord& NullRenderer::next(DrawRecord::Kind kind, const Texture2D* texture, size_t count, BlendFunc blend,
                               ProgramKind program, const Node* source) {
    // The returned reference holds only until another record is appended, so callers finish
    // filling it at once.
    records_.emplace_back();
    DrawRecord& r = records_.back();
    r.kind = kind;
    r.texture = texture;
    r.count = count;
    r.blend = blend;
    r.program = program;
    r.scissored = !scissors_.empty();
    if (r.scissored) r.scissor = scissors_.back();
    r.target = targets_.empty() ? nullptr : targets_.back();
    if (source) {
        r.sourceClass = source->className();
        if (!source->getName().empty()) r.sourceName = source->getName();
    }
    return r;
}

static Rect boundsOf(const Vertex* v, size_t n) {
    if (n == 0) return {};
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].pos.x);
        x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y);
        y1 = std::max(y1, v[i].pos.y);
    }
    // Stored as origin and size: x from 2 to 5 gives x 2, width 3.
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void NullRenderer::drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount,
                             BlendFunc blend, ProgramKind program, const Node* source) {
    noteDrawOutsideFrame();
    ++counted_;
    if (!recording_) return;
    DrawRecord& r = next(DrawRecord::Kind::Quads, texture, quadCount, blend, program, source);
    if (quadCount > 0) {
        r.firstQuadBounds = boundsOf(vertices, 4);
        r.firstColor = vertices[0].color;
    }
}

void NullRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                                 const uint16_t* indices, size_t indexCount, BlendFunc blend,
                                 ProgramKind program, const Node* source) {
    noteDrawOutsideFrame();
    ++counted_;
    if (!recording_) return;
    DrawRecord& r = next(DrawRecord::Kind::Triangles, texture, indexCount, blend, program, source);
    if (vertexCount > 0) {
        // Bounds span every vertex passed, indexed or not, while count holds indices: two
        // triangles sharing an edge can have 4 vertices and a count of 6.
        r.firstQuadBounds = boundsOf(vertices, vertexCount);
        r.firstColor = vertices[0].color;
    }
}

}  // namespace engine

#pragma once
// A renderer that draws nothing and keeps, for each draw of a frame, what it would show: the
// source node, texture (and its version), blend, program, a hash of the vertices and their
// bounding box in design units; scissors and render targets as markers. Comparing two such
// frames tells what changed between them, so that a back end that keeps its last frame
// redraws only there (and nothing at all when nothing changed).
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class FrameRecorder : public Renderer {
public:
    struct Item {
        enum class Kind : uint8_t { Draw, ScissorPush, ScissorPop, TargetPush, TargetPop, Clear };
        Kind kind = Kind::Draw;
        const Node* node = nullptr;
        const Texture2D* texture = nullptr;
        uint32_t textureVersion = 0;
        BlendFunc blend = BlendFunc::kDisable;
        ProgramKind program = ProgramKind::PositionColor;
        uint64_t hash = 0;  // of the vertices (and indices); of the rectangle for a scissor
        Rect box;           // design units
        // A draw of several quads (up to kQuadsKept) also keeps each quad's hash and box, at
        // firstQuad.. in the frame's quads: when only some of them change (an outline that
        // pulses, one glyph), only their places count as changed, not the whole draw's box.
        uint32_t firstQuad = 0, quadCount = 0;
    };
    struct Quad {
        uint64_t hash = 0;
        Rect box;
    };
    struct Frame {
        std::vector<Item> items;
        std::vector<Quad> quads;
        FrameSetup setup;
    };
    static constexpr size_t kQuadsKept = 512;
    // More changed quads than this in one draw count as the draw's whole box.
    static constexpr size_t kChangedQuadsApart = 48;

    const char* name() const override { return "recorder"; }
    void beginFrame(const FrameSetup& setup) override;
    void endFrame() override {}
    void drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount, BlendFunc blend,
                   ProgramKind program, const Node* source) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendFunc blend, ProgramKind program,
                       const Node* source) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    int scissorDepth() const override { return depth_; }
    int drawCallsThisFrame() const override { return static_cast<int>(frame_.items.size()); }
    bool pushRenderTarget(Texture2D* target) override;
    void popRenderTarget() override;
    int renderTargetDepth() const override { return targets_; }
    void clear(const Color4F&) override { add(marker(Item::Kind::Clear)); }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    const Frame& frame() const { return frame_; }
    Frame take() { return std::move(frame_); }

    // What differs between two frames, as rectangles in design units (each an old or a new
    // place of something that changed). False when the frames differ in kind (another setup,
    // other things drawn or in another order, scissors or render targets used that differ):
    // all of the frame must be drawn again then.
    static bool changes(const Frame& before, const Frame& after, std::vector<Rect>& out);

private:
    void add(const Item& item) { frame_.items.push_back(item); }
    static Item marker(Item::Kind kind) {
        Item it;
        it.kind = kind;
        return it;
    }
    Frame frame_;
    int depth_ = 0;
    int targets_ = 0;
};

// Rectangles of design units as frame pixels (GL convention) for a frame set up so, grown by
// `margin` pixels and cut to the frame; merged where they overlap and, past `maxRects`, into
// the pairs that cost least to merge. Empty rectangles are dropped.
std::vector<Rect> damageInPixels(const std::vector<Rect>& design, const FrameSetup& setup, float margin,
                                 size_t maxRects);

}  // namespace engine

#pragma once
// A renderer that draws nothing and records every call, for tests and the headless driver.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct DrawRecord {
    enum class Kind { Quads, Triangles } kind;
    const Texture2D* texture;
    size_t count;          // quads or indices
    BlendFunc blend;
    ProgramKind program;
    // The drawing node's class (its className(), a string that lives as long as the program)
    // and name; the name is copied only when the node has one, so a frame of unnamed nodes
    // records without touching the heap.
    std::string_view sourceClass;
    std::string sourceName;
    Rect firstQuadBounds;  // bounds of the first quad/triangle set, world coordinates
    Color4B firstColor;
    bool scissored;
    const Texture2D* target;  // the render target drawn into, or null for the frame
    Rect scissor;             // the innermost scissor rectangle when scissored
};

class NullRenderer : public Renderer {
public:
    const char* name() const override { return "null"; }
    bool readsVertices() const override { return recording_; }
    void beginFrame(const FrameSetup& setup) override;
    void endFrame() override { inFrame_ = false; }
    void drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount, BlendFunc blend,
                   ProgramKind program, const Node* source) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendFunc blend, ProgramKind program,
                       const Node* source) override;
    void pushScissor(const Rect& rect) override { scissors_.push_back(rect); }
    void popScissor() override {
        if (!scissors_.empty()) scissors_.pop_back();
    }
    int scissorDepth() const override { return static_cast<int>(scissors_.size()); }
    int drawCallsThisFrame() const override { return counted_; }
    bool pushRenderTarget(Texture2D* target) override;
    void popRenderTarget() override;
    int renderTargetDepth() const override { return static_cast<int>(targets_.size()); }
    void clear(const Color4F& color) override { ++clears_; }
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    int clears() const { return clears_; }

    // The records of the last frame, preceded by what was drawn into render targets between
    // the previous frame and it (render textures are usually drawn from updates, before the
    // frame is drawn).
    // When off, calls are only counted (benchmarks).
    void setRecording(bool on) { recording_ = on; }
    const std::vector<DrawRecord>& records() const { return records_; }
    const FrameSetup& lastFrame() const { return frame_; }
    int frames() const { return frames_; }

private:
    // A new record, filled in place (the vector keeps its capacity from frame to frame).
    DrawRecord& next(DrawRecord::Kind kind, const Texture2D* texture, size_t count, BlendFunc blend,
                     ProgramKind program, const Node* source);
    std::vector<DrawRecord> records_;
    std::vector<Rect> scissors_;
    std::vector<Texture2D*> targets_;
    std::vector<std::vector<Rect>> savedScissors_;
    int clears_ = 0;
    bool inFrame_ = false;
    bool collectingBetweenFrames_ = false;
    void noteDrawOutsideFrame() {
        if (!inFrame_ && !collectingBetweenFrames_) startBetweenFrames();
    }
    void startBetweenFrames();
    FrameSetup frame_;
    int frames_ = 0;
    int counted_ = 0;
    bool recording_ = true;
};

}  // namespace engine

#pragma once
// The OpenGL ES 2 back end (also valid WebGL 1): three shader programs, batching of
// consecutive draws that share texture, blend function and program into one draw call,
// premultiplied-alpha textures, a scissor stack per target, and framebuffer targets.
//
// It needs a current GLES2 context on the calling thread for its whole life; the platform
// layer (window or offscreen surface) owns the context. `create` returns null with `error`
// when the shaders cannot be built.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GLES2Renderer : public Renderer {
public:
    static std::unique_ptr<GLES2Renderer> create(std::string& error);
    ~GLES2Renderer() override;
    const char* name() const override { return "gles2"; }

    // What frames draw into: framebuffer object `fbo` (0 = the window surface) of that pixel size.
    void setDefaultFramebuffer(uint32_t fbo, int width, int height);
    // Where the frame's picture starts in that framebuffer (pixels from its bottom left): a
    // window showing the design with bars beside it draws off its corner. (0, 0) by default.
    void setFrameOrigin(int x, int y);

    void beginFrame(const FrameSetup& setup) override;
    void endFrame() override;
    void drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount, BlendFunc blend,
                   ProgramKind program, const Node* source) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendFunc blend, ProgramKind program,
                       const Node* source) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    int scissorDepth() const override { return static_cast<int>(targets_.back().scissors.size()); }
    int drawCallsThisFrame() const override { return drawCalls_; }
    bool pushRenderTarget(Texture2D* target) override;
    void popRenderTarget() override;
    int renderTargetDepth() const override { return static_cast<int>(targets_.size()) - 1; }
    void clear(const Color4F& color) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // Called by ~Texture2D: draws what is batched with it, then frees its GL names when the
    // renderer that made them is current.
    static void textureDying(const Texture2D* texture);
    static void releaseGpuState(const Texture2D::GpuState& state);
    // Uploads a texture's pixels at once when a renderer's context is current, so that a texture
    // read from a file never holds a memory copy for longer than its loading (see Texture2D).
    static void uploadToActive(const Texture2D* texture);
    // Waits until the GPU has finished everything drawn so far (benchmarks, read-backs).
    void finish();
    // Makes this renderer the one whose context is current (after a context switch).
    void makeActive();

    // Retained frames: the frame lives in a canvas texture of the frame's size; present copies
    // it to the framebuffer given by setDefaultFramebuffer. read-backs of the frame read the
    // canvas. Switched on by the first beginRetained.
    bool supportsRetainedFrames() const override { return true; }
    // For a window whose picture is kept between frames and shown part by part, without a swap
    // (a window system's copy of a part of the back buffer): the frame is kept in the
    // framebuffer itself, and present copies nothing. Its pixels count as lost when its size
    // changes and until a first frame has been drawn whole in it.
    void setRetainInTarget(bool on);
    bool beginRetained(const FrameSetup& setup) override;
    void setFrameClip(const Rect* pixels) override;
    void presentRetained() override;
    uint64_t renderTargetPushes() const override { return targetPushes_; }

protected:
    GLES2Renderer();
    bool init(std::string& error);
    // Frees the programs and buffers while the context is still current (idempotent).
    void releaseGl();
    // Makes the renderer's own GL context current, for back ends that own one (offscreen); the
    // window's single context is always current. makeActive() calls it.
    virtual void activateContext() {}

private:
    struct Target {
        uint32_t fbo = 0;
        int width = 0, height = 0;            // pixels
        int vpX = 0, vpY = 0, vpW = 0, vpH = 0;  // viewport, pixels
        float designW = 1, designH = 1;       // design units mapped onto the viewport
        std::vector<Rect> scissors;
        Texture2D* texture = nullptr;         // retained while pushed
    };
    struct Program {
        uint32_t id = 0;
        int projection = -1;
        int sampler = -1;
    };

    void flush();
    void applyTarget();
    void applyScissor();
    bool bindTexture(const Texture2D* texture);
    bool ensureFramebuffer(Texture2D* texture);
    void addBatch(const Texture2D* texture, BlendFunc blend, ProgramKind program);

    uint64_t id_ = 0;
    Program programs_[3];
    uint32_t vbo_ = 0, ibo_ = 0;
    // Frame pacing (see beginFrame): EGL fences of the last two frames, when EGL has them.
    struct FenceApi;
    bool fencesUsable();
    void waitForFence(void*& fence);
    void waitForFrameBeforeLast();
    void fenceThisFrame();
    void dropFences();
    std::unique_ptr<FenceApi> fences_;
    bool fencesChecked_ = false;
    // Between beginRetained and presentRetained: the frame's clipped passes share one wait for
    // the frame before last and one fence, instead of each pacing itself like a frame.
    bool retainedFrame_ = false;
    void* frameFences_[2] = {nullptr, nullptr};
    std::vector<Target> targets_;  // [0] is the frame
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    const Texture2D* batchTexture_ = nullptr;
    BlendFunc batchBlend_ = BlendFunc::kDisable;
    ProgramKind batchProgram_ = ProgramKind::PositionColor;
    int drawCalls_ = 0;
    int frameOriginX_ = 0, frameOriginY_ = 0;
    int lastProgram_ = -1;
    uint32_t lastGlTexture_ = 0;
    BlendFunc lastBlend_{0xffffffffu, 0xffffffffu};
    bool projectionDirty_[3] = {true, true, true};
    // Retained frames.
    Texture2D* canvas_ = nullptr;  // retained
    uint32_t outputFbo_ = 0;       // where present() copies the canvas
    bool retainInTarget_ = false;  // the frame is kept in outputFbo_ itself (no canvas)
    int keptWidth_ = 0, keptHeight_ = 0;  // the size of the frame kept there; 0: none
    bool hasClip_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;
    uint64_t targetPushes_ = 0;
};

}  // namespace engine

#pragma once
// The drawing interface that nodes submit to. Vertices arrive already transformed into
// world (design) coordinates, so a back end only has to project, batch and rasterise.
// Back ends: the GLES2 renderer (real pixels) and NullRenderer (records calls for tests).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Texture2D;

// Blend factors use the GL enumerants so that files (particle templates) can name them.
struct BlendFunc {
    uint32_t src;
    uint32_t dst;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc kDisable;                 // ONE, ZERO
    static const BlendFunc kAlphaPremultiplied;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc kAlphaNonPremultiplied;   // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc kAdditive;                // SRC_ALPHA, ONE
};

namespace gl {
constexpr uint32_t kZero = 0, kOne = 1;
constexpr uint32_t kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301;
constexpr uint32_t kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
constexpr uint32_t kDstAlpha = 0x0304, kOneMinusDstAlpha = 0x0305;
constexpr uint32_t kDstColor = 0x0306, kOneMinusDstColor = 0x0307;
}  // namespace gl

struct Vertex {
    Vec2 pos;
    Color4B color;
    float u = 0, v = 0;
};

// Built-in shader programs. PositionColor is the untextured one ("ShaderPositionColor").
enum class ProgramKind { PositionColor, PositionTextureColor, PositionTextureAlphaColor };

// The shader registry by name: "ShaderPositionColor", "ShaderPositionTextureColor",
// "ShaderPositionTextureA8Color". False for a name no back end provides.
bool programKindForName(const std::string& name, ProgramKind& out);
const char* programName(ProgramKind kind);

struct FrameSetup {
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;  // pixels
    Size designSize;   // the design rectangle mapped onto the viewport
    Size frameSize;    // window pixels
    Color4F clearColor{0, 0, 0, 1};
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;

    virtual void beginFrame(const FrameSetup& setup) = 0;
    virtual void endFrame() = 0;

    // Whether the back end reads the vertices it is given. One that only counts its calls says
    // no, and then nodes skip placing vertices (and may pass none): the same calls, no geometry.
    virtual bool readsVertices() const { return true; }

    // Quads: 4 vertices each, in the order bottom-left, bottom-right, top-left, top-right.
    virtual void drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount,
                           BlendFunc blend, ProgramKind program, const Node* source) = 0;
    // Indexed triangles (fans and strips are expanded by the caller).
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, BlendFunc blend,
                               ProgramKind program, const Node* source) = 0;

    // Scissor in design units (world coordinates); a stack, each rectangle already intersected
    // by the caller when nesting is wanted.
    virtual void pushScissor(const Rect& rect) = 0;
    virtual void popScissor() = 0;
    virtual int scissorDepth() const = 0;

    // Draw calls issued since beginFrame (after batching, for back ends that batch).
    virtual int drawCallsThisFrame() const = 0;

    // Render targets: until the matching pop, drawing goes into `target` (a texture made with
    // Texture2D::createRenderTarget), whose design units are its pixels. May be called outside
    // a frame. False when the target cannot be bound (nothing is pushed then).
    virtual bool pushRenderTarget(Texture2D* target) = 0;
    virtual void popRenderTarget() = 0;
    virtual int renderTargetDepth() const = 0;
    // Clears the whole current target (the scissor does not apply).
    virtual void clear(const Color4F& color) = 0;
    // The current target's pixels as 8-bit RGBA, top row first. False for back ends that keep
    // no pixels.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // Retained frames, for back ends that can keep the last frame and redraw parts of it (the
    // director decides what changed). beginRetained switches a back end to drawing into its
    // own copy of the frame and says whether that copy still holds the last frame (false after
    // it was made or resized: draw all of it then). setFrameClip limits the next frames'
    // drawing and clearing to one rectangle in frame pixels (GL convention, bottom-left
    // origin); null lifts it. presentRetained shows the copy on the real target.
    virtual bool supportsRetainedFrames() const { return false; }
    virtual bool beginRetained(const FrameSetup&) { return false; }
    virtual void setFrameClip(const Rect*) {}
    virtual void presentRetained() {}
    // Counts the render targets pushed so far: drawing into one changes what the frame shows
    // without the frame's own draws changing.
    virtual uint64_t renderTargetPushes() const { return 0; }
};

}  // namespace engine

/*
 * Draws textured and coloured quads and triangles through OpenGL ES 2 by gathering them on the CPU
 * and sending them in batches. drawQuads and drawTriangles append to one vertex and index list;
 * flush turns that list into a single draw call, and it has to run before a change of texture,
 * blend, program, scissor or target, since queued geometry is drawn with the state of the moment
 * it is flushed. Targets form a stack whose bottom entry is the frame itself. A retained frame
 * goes beginRetained, setFrameClip, beginFrame, drawing, endFrame, presentRetained; a plain one
 * needs just beginFrame to endFrame. GL names belong to the renderer whose id is stored in their
 * owner field, and file-wide variables tell which renderer is active.
 */
#include "engine/render/GLES2Renderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Ids start at 1 so that 0 can mean "no renderer" in gActiveRendererId and "no owner" in a
// texture's GPU state.
uint64_t gNextRendererId = 1;
uint64_t gActiveRendererId = 0;  // the renderer whose context is current
GLES2Renderer* gActiveRenderer = nullptr;

// Indices 0 to 65535 reach exactly this many vertices, so a batch may be filled to the limit but
// not beyond it.
constexpr size_t kMaxBatchVertices = 65536;  // 16-bit indices

// u_projection holds the scale in xy and the offset in zw; flush fills it in so that design units
// land in GL's -1..1 range.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentColor = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_color;
}
)";

const char* kFragmentTextureColor = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Colour comes from the vertex and the texture gives coverage alone. An alpha-only texture samples
// as (0, 0, 0, a), so multiplying all four channels, as the program above does, would turn it
// black.
const char* kFragmentTextureAlphaColor = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a);
}
)";

// Returns 0 with the driver's log in `error` when compilation fails; the shader object is already
// deleted then, so the caller has nothing to clean up for it.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Format and type describe the bytes in memory. bindTexture passes the format as the internal
// format too, because ES 2 requires the two to be equal.
void formatFor(PixelFormat f, GLenum& format, GLenum& type) {
    switch (f) {
        case PixelFormat::RGBA8888: format = GL_RGBA; type = GL_UNSIGNED_BYTE; return;
        case PixelFormat::RGB888: format = GL_RGB; type = GL_UNSIGNED_BYTE; return;
        case PixelFormat::RGB565: format = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; return;
        case PixelFormat::RGBA4444: format = GL_RGBA; type = GL_UNSIGNED_SHORT_4_4_4_4; return;
        case PixelFormat::RGB5A1: format = GL_RGBA; type = GL_UNSIGNED_SHORT_5_5_5_1; return;
        case PixelFormat::A8: format = GL_ALPHA; type = GL_UNSIGNED_BYTE; return;
        case PixelFormat::I8: format = GL_LUMINANCE; type = GL_UNSIGNED_BYTE; return;
        case PixelFormat::AI88: format = GL_LUMINANCE_ALPHA; type = GL_UNSIGNED_BYTE; return;
    }
    // Reached by a value outside the enumeration, so that both outputs are set in every case.
    format = GL_RGBA;
    type = GL_UNSIGNED_BYTE;
}

}  // namespace

// Null on failure, with the reason in `error`. The half-built renderer is destroyed on the way
// out, and its destructor deletes the programs that did link.
std::unique_ptr<GLES2Renderer> GLES2Renderer::create(std::string& error) {
    std::unique_ptr<GLES2Renderer> r(new GLES2Renderer());
    if (!r->init(error)) return nullptr;
    return r;
}

// The first target stands for the frame and stays for the renderer's whole life: popRenderTarget
// refuses to remove it and releaseGl shrinks the stack to it, so targets_.front() and back() can
// be used without a check for emptiness.
GLES2Renderer::GLES2Renderer() : id_(gNextRendererId++) { targets_.emplace_back(); }

// Issues GL calls without making a context current, so one must be current already.
bool GLES2Renderer::init(std::string& error) {
    // Set before anything can fail: releaseGl deletes GL objects just for the active renderer, and
    // would otherwise leave the programs of a failed init behind.
    gActiveRendererId = id_;
    gActiveRenderer = this;
    // The order must follow the numeric values of ProgramKind, since flush uses the kind as the
    // index into programs_.
    const char* fragments[3] = {kFragmentColor, kFragmentTextureColor, kFragmentTextureAlphaColor};
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    for (int i = 0; i < 3; ++i) {
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragments[i], error);
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        // Locations take effect at the link, so they are bound before it. The same three numbers
        // in all programs let flush set up the vertex attributes without asking which program is
        // in use.
        glBindAttribLocation(p, 0, "a_position");
        glBindAttribLocation(p, 1, "a_color");
        glBindAttribLocation(p, 2, "a_texCoord");
        glLinkProgram(p);
        // A shader still attached to a program is merely marked, and goes when the program does.
        // The vertex shader is shared by the three programs and is therefore deleted after the
        // loop.
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {0};
            glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
            error = std::string("shader program does not link: ") + log;
            glDeleteProgram(p);
            glDeleteShader(vs);
            return false;
        }
        programs_[i].id = p;
        programs_[i].projection = glGetUniformLocation(p, "u_projection");
        // -1 for the plain colour program, which has no sampler; flush tests for that before
        // setting it.
        programs_[i].sampler = glGetUniformLocation(p, "u_texture");
    }
    glDeleteShader(vs);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0) Texture2D::setMaxTextureSize(maxSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Rows are tightly packed. With GL's default alignment of 4, an RGB888 texture 3 pixels wide
    // would be read at 12 bytes a row instead of its 9, and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    return true;
}

GLES2Renderer::~GLES2Renderer() { releaseGl(); }

// Can be called twice: the first call clears the active id, so the second stops at the comparison
// with id_.
void GLES2Renderer::releaseGl() {
    // Textures are let go before the active id is cleared below, because releaseGpuState deletes
    // GL names just while their owner is the active renderer.
    safeRelease(canvas_);
    canvas_ = nullptr;
    // Starts at 1: the frame's own target holds no texture reference, while each pushed one was
    // retained by pushRenderTarget.
    for (size_t i = 1; i < targets_.size(); ++i) safeRelease(targets_[i].texture);
    targets_.resize(1);
    dropFences();
    // With another renderer active, the numbers kept here could name that context's objects, so
    // nothing is deleted.
    if (gActiveRendererId != id_) return;
    for (auto& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
    }
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vbo_ = ibo_ = 0;
    gActiveRendererId = 0;
    gActiveRenderer = nullptr;
}

// --- frame pacing ----------------------------------------------------------------------------
// Where nothing throttles the frames handed over (a software rasteriser, an offscreen surface, a
// swap without vsync) the driver queues them, each with its own bins and command blocks: tens of
// MB for nothing on screen yet. So a frame starts only once the one before the last is done:
// the last may still be drawn while this one is built, which keeps the two sides busy. On a
// GPU with vsync both are long done and the wait costs nothing. With EGL's fences that is
// exact; without them (another GL binding) the frame waits for everything before it.

struct GLES2Renderer::FenceApi {
    // The display is stored with the functions so that fences can be waited for and destroyed
    // later without asking for the current display again.
    EGLDisplay display = EGL_NO_DISPLAY;
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
};

// Looks once and remembers the answer, a negative one included. The first call therefore has to
// come with the context current, or the renderer stays with glFinish.
bool GLES2Renderer::fencesUsable() {
    if (!fencesChecked_) {
        fencesChecked_ = true;
        EGLDisplay d = eglGetCurrentDisplay();
        const char* ext = d == EGL_NO_DISPLAY ? nullptr : eglQueryString(d, EGL_EXTENSIONS);
        if (ext && std::strstr(ext, "EGL_KHR_fence_sync")) {
            auto api = std::make_unique<FenceApi>();
            api->display = d;
            api->create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
            api->wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
            api->destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
            // All three functions or none: a fence that could be created but not waited for or
            // destroyed would be of no use.
            if (api->create && api->wait && api->destroy) fences_ = std::move(api);
        }
    }
    return fences_ != nullptr;
}

// Takes the slot by reference and empties it, so a fence is waited for and destroyed once. The
// fence is destroyed after a timeout as well. A non-null fence implies that fences_ is set, as
// fenceThisFrame creates none without it.
void GLES2Renderer::waitForFence(void*& fence) {
    if (!fence) return;
    // Two seconds at most: a driver that never signals must not hang the program.
    fences_->wait(fences_->display, static_cast<EGLSyncKHR>(fence), EGL_SYNC_FLUSH_COMMANDS_BIT_KHR,
                  EGLTimeKHR(2000000000));
    fences_->destroy(fences_->display, static_cast<EGLSyncKHR>(fence));
    fence = nullptr;
}

// Slot 0 holds the older fence. When frame 5 starts, slot 0 has the fence of frame 3 and slot 1
// that of frame 4, so frame 3 must be done while frame 4 may still be drawing.
void GLES2Renderer::waitForFrameBeforeLast() {
    if (!fencesUsable()) {
        glFinish();
        return;
    }
    waitForFence(frameFences_[0]);
}

void GLES2Renderer::fenceThisFrame() {
    if (!fencesUsable()) return;
    waitForFence(frameFences_[0]);  // a frame that ended without starting through beginFrame
    // The last frame's fence becomes the older one and the new fence takes slot 1. If creation
    // fails the slot is null, and the later wait for it returns at once.
    frameFences_[0] = frameFences_[1];
    EGLSyncKHR f = fences_->create(fences_->display, EGL_SYNC_FENCE_KHR, nullptr);
    frameFences_[1] = f == EGL_NO_SYNC_KHR ? nullptr : static_cast<void*>(f);
}

// Destroys without waiting, as no further frame is going to be paced by these.
void GLES2Renderer::dropFences() {
    if (!fences_) return;
    for (void*& f : frameFences_) {
        if (f) fences_->destroy(fences_->display, static_cast<EGLSyncKHR>(f));
        f = nullptr;
    }
}

void GLES2Renderer::finish() {
    flush();
    glFinish();
}

// The cached program, texture and blend describe what this class last set, which no longer holds
// once another context was in use. They are set to values no batch can match, so the next flush
// sends all three to GL again.
void GLES2Renderer::makeActive() {
    activateContext();
    gActiveRendererId = id_;
    gActiveRenderer = this;
    lastProgram_ = -1;
    lastGlTexture_ = 0;
    lastBlend_ = BlendFunc{0xffffffffu, 0xffffffffu};
}

// Must be called while the texture is still alive: batchTexture_ is a plain pointer without a
// reference, and the flush below reads through it.
void GLES2Renderer::textureDying(const Texture2D* texture) {
    // Quads of a texture released in mid-frame (a label given new text) still wait in the
    // batch: draw them while the texture lives.
    if (gActiveRenderer && gActiveRenderer->batchTexture_ == texture) {
        gActiveRenderer->flush();
        // Cleared so that a new texture at the same address is not taken for the one in the batch.
        gActiveRenderer->batchTexture_ = nullptr;
    }
    releaseGpuState(texture->gpu());
}

// Sends changed pixels to GL ahead of the first draw, through the same checks as bindTexture.
// Render targets are skipped because their contents are drawn, not uploaded.
void GLES2Renderer::uploadToActive(const Texture2D* texture) {
    if (!gActiveRenderer || !texture || texture->isRenderTarget()) return;
    gActiveRenderer->bindTexture(texture);
}

void GLES2Renderer::releaseGpuState(const Texture2D::GpuState& state) {
    // The test for 0 matters when no renderer is active: both ids are 0 then and would compare
    // equal. Names owned by another context are left alone, since the same numbers may mean other
    // objects here.
    if (state.owner == 0 || state.owner != gActiveRendererId) return;
    if (state.framebuffer) glDeleteFramebuffers(1, &state.framebuffer);
    if (state.texture) glDeleteTextures(1, &state.texture);
}

void GLES2Renderer::setDefaultFramebuffer(uint32_t fbo, int width, int height) {
    Target& t = targets_.front();
    outputFbo_ = fbo;
    // While frames are retained, frames draw into the canvas (remade at the next beginRetained
    // when the size changed).
    if (!canvas_) t.fbo = fbo;
    t.width = width;
    t.height = height;
}

void GLES2Renderer::setRetainInTarget(bool on) {
    retainInTarget_ = on;
    // A size of 0 matches no valid target, so the next beginRetained reports that nothing was kept
    // and the whole frame is drawn.
    keptWidth_ = keptHeight_ = 0;
    if (on && canvas_) {
        safeRelease(canvas_);
        canvas_ = nullptr;
        targets_.front().fbo = outputFbo_;
    }
}

// True means the last frame's picture is still in place and just the changed parts need drawing;
// false asks for a full redraw, also when no canvas could be made. Call it before beginFrame.
bool GLES2Renderer::beginRetained(const FrameSetup&) {
    if (gActiveRendererId != id_) makeActive();
    flush();
    waitForFrameBeforeLast();
    // Tells beginFrame not to wait again and endFrame not to set a fence. The fence is left to
    // presentRetained, so that it also covers the copy to the output.
    retainedFrame_ = true;
    Target& t = targets_.front();
    if (t.width <= 0 || t.height <= 0) return false;
    if (retainInTarget_) {
        const bool kept = keptWidth_ == t.width && keptHeight_ == t.height;
        // Whatever is drawn now is what the framebuffer keeps for the next frame.
        keptWidth_ = t.width;
        keptHeight_ = t.height;
        t.fbo = outputFbo_;
        // With a render target pushed, that one stays bound; the frame's new framebuffer is bound
        // when the stack is back to one entry.
        if (targets_.size() == 1) applyTarget();
        return kept;
    }
    // Size alone is not enough: a canvas whose GL state belongs to another renderer has no picture
    // in this context.
    bool kept = canvas_ && canvas_->getPixelsWide() == t.width && canvas_->getPixelsHigh() == t.height &&
                canvas_->gpu().owner == id_ && canvas_->gpu().framebuffer;
    if (!kept) {
        safeRelease(canvas_);
        canvas_ = Texture2D::createRenderTarget(t.width, t.height, PixelFormat::RGBA8888);
        if (!canvas_) return false;
        canvas_->retain();
        canvas_->setAliasTexParameters();  // copied pixel for pixel: no filtering to pay for
        if (!ensureFramebuffer(canvas_)) {
            safeRelease(canvas_);
            canvas_ = nullptr;
            t.fbo = outputFbo_;
            return false;
        }
    }
    t.fbo = canvas_->gpu().framebuffer;
    if (targets_.size() == 1) applyTarget();
    return kept;
}

// Null removes the clip. It stays in force across frames until set again, and must be set before
// beginFrame to limit that frame's clear. The origin is added here, so setFrameOrigin comes first.
void GLES2Renderer::setFrameClip(const Rect* pixels) {
    flush();
    hasClip_ = pixels != nullptr;
    if (pixels) {
        // In the frame's pixels, which start at the frame origin in the target.
        clipX_ = static_cast<int>(std::floor(pixels->minX())) + frameOriginX_;
        clipY_ = static_cast<int>(std::floor(pixels->minY())) + frameOriginY_;
        clipW_ = std::max(0, static_cast<int>(std::ceil(pixels->maxX())) + frameOriginX_ - clipX_);
        clipH_ = std::max(0, static_cast<int>(std::ceil(pixels->maxY())) + frameOriginY_ - clipY_);
    }
    if (targets_.size() == 1) applyScissor();
}

// Expects the frame's own target on top of the stack, as endFrame leaves it, because flush and
// applyTarget work on targets_.back().
void GLES2Renderer::presentRetained() {
    retainedFrame_ = false;
    if (!canvas_ || retainInTarget_) {
        // Without a canvas the frame was drawn where it is shown.
        flush();
        fenceThisFrame();
        return;
    }
    // What is still queued belongs on the canvas, so it is drawn before the framebuffer changes.
    flush();
    Target& t = targets_.front();
    // The frame's target is borrowed for the copy: its viewport, design size, scissors and clip
    // are put aside here and restored below. A leftover scissor or clip would otherwise cut the
    // copy.
    const uint32_t canvasFbo = t.fbo;
    const int vpX = t.vpX, vpY = t.vpY, vpW = t.vpW, vpH = t.vpH;
    const float dw = t.designW, dh = t.designH;
    const bool clip = hasClip_;
    std::vector<Rect> scissors;
    scissors.swap(t.scissors);
    // One opaque quad over the whole output, in its pixels.
    t.fbo = outputFbo_;
    t.vpX = t.vpY = 0;
    t.vpW = t.width;
    t.vpH = t.height;
    t.designW = static_cast<float>(t.width);
    t.designH = static_cast<float>(t.height);
    hasClip_ = false;
    applyTarget();
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const Color4B white(255, 255, 255, 255);
    // Texture v = 0 lies at y = 0. Both canvas and output have their first row at the bottom, so
    // the picture is not flipped.
    const Vertex quad[4] = {{Vec2(0, 0), white, 0, 0}, {Vec2(w, 0), white, 1, 0}, {Vec2(0, h), white, 0, 1},
                            {Vec2(w, h), white, 1, 1}};
    drawQuads(canvas_, quad, 1, BlendFunc::kDisable, ProgramKind::PositionTextureColor, nullptr);
    flush();
    // Back to the canvas for what follows (read-backs, render targets, the next frame).
    t.fbo = canvasFbo;
    t.vpX = vpX;
    t.vpY = vpY;
    t.vpW = vpW;
    t.vpH = vpH;
    t.designW = dw;
    t.designH = dh;
    t.scissors.swap(scissors);
    hasClip_ = clip;
    applyTarget();
    fenceThisFrame();
}

// Takes effect at the next setFrameClip and beginFrame; values they have already computed are not
// adjusted.
void GLES2Renderer::setFrameOrigin(int x, int y) {
    frameOriginX_ = x;
    frameOriginY_ = y;
}

void GLES2Renderer::beginFrame(const FrameSetup& setup) {
    if (gActiveRendererId != id_) makeActive();
    flush();
    if (!retainedFrame_) waitForFrameBeforeLast();
    while (targets_.size() > 1) popRenderTarget();
    Target& t = targets_.front();
    t.vpX = setup.viewportX;
    t.vpY = setup.viewportY;
    t.vpW = setup.viewportWidth;
    t.vpH = setup.viewportHeight;
    // A setup without a viewport gets the whole target, and below, one without a design size gets
    // one unit per pixel.
    if (t.vpW <= 0 || t.vpH <= 0) {
        t.vpX = t.vpY = 0;
        t.vpW = t.width;
        t.vpH = t.height;
    }
    t.vpX += frameOriginX_;
    t.vpY += frameOriginY_;
    t.designW = setup.designSize.width > 0 ? setup.designSize.width : static_cast<float>(t.vpW);
    t.designH = setup.designSize.height > 0 ? setup.designSize.height : static_cast<float>(t.vpH);
    t.scissors.clear();
    drawCalls_ = 0;
    applyTarget();
    glClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
    // glClear ignores the viewport but obeys the scissor. With a clip, just the part to be redrawn
    // is cleared and the kept picture around it survives; without one the whole framebuffer is
    // cleared, beyond the viewport too.
    if (hasClip_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clipX_, clipY_, clipW_, clipH_);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

void GLES2Renderer::endFrame() {
    flush();
    if (!retainedFrame_) fenceThisFrame();
    while (targets_.size() > 1) {
        ENGINE_LOGW("render", "a render target was still pushed at the end of the frame");
        popRenderTarget();
    }
    if (!targets_.front().scissors.empty()) {
        ENGINE_LOGW("render", "%d scissor rectangles still pushed at the end of the frame",
                    static_cast<int>(targets_.front().scissors.size()));
        targets_.front().scissors.clear();
        glDisable(GL_SCISSOR_TEST);
    }
}

// Binds the top of the stack. It does not flush, so callers do that before they change the stack;
// otherwise queued geometry would end up in the new target.
void GLES2Renderer::applyTarget() {
    const Target& t = targets_.back();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(t.vpX, t.vpY, t.vpW, t.vpH);
    // Each program keeps its own projection uniform, so all are marked and flush updates each one
    // when it is next used.
    for (bool& d : projectionDirty_) d = true;
    applyScissor();
}

// Just the last pushed rectangle counts, cut to the frame clip where that applies. It is not
// intersected with the rectangles beneath it; a caller that nests them passes the intersection.
void GLES2Renderer::applyScissor() {
    const Target& t = targets_.back();
    // The frame clip bounds everything drawn into the frame itself, not into render targets.
    const bool clip = hasClip_ && targets_.size() == 1;
    if (t.scissors.empty() && !clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    int x0 = clipX_, y0 = clipY_, x1 = clipX_ + clipW_, y1 = clipY_ + clipH_;
    if (!t.scissors.empty()) {
        const Rect& r = t.scissors.back();
        const float sx = static_cast<float>(t.vpW) / t.designW, sy = static_cast<float>(t.vpH) / t.designH;
        // Pixel edges rounded outwards-in so that abutting rectangles neither overlap nor gap.
        int a0 = static_cast<int>(std::lround(static_cast<float>(t.vpX) + r.minX() * sx));
        int b0 = static_cast<int>(std::lround(static_cast<float>(t.vpY) + r.minY() * sy));
        int a1 = static_cast<int>(std::lround(static_cast<float>(t.vpX) + r.maxX() * sx));
        int b1 = static_cast<int>(std::lround(static_cast<float>(t.vpY) + r.maxY() * sy));
        if (clip) {
            x0 = std::max(x0, a0), y0 = std::max(y0, b0), x1 = std::min(x1, a1), y1 = std::min(y1, b1);
        } else {
            x0 = a0, y0 = b0, x1 = a1, y1 = b1;
        }
    }
    glEnable(GL_SCISSOR_TEST);
    // Rectangles that do not meet would give a negative size, which GL rejects as an error and so
    // keeps the old scissor; 0 lets nothing through.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GLES2Renderer::pushScissor(const Rect& rect) {
    // Geometry queued so far belongs under the previous scissor.
    flush();
    targets_.back().scissors.push_back(rect);
    applyScissor();
}

void GLES2Renderer::popScissor() {
    flush();
    if (targets_.back().scissors.empty()) {
        ENGINE_LOGW("render", "scissor popped with none pushed");
        return;
    }
    targets_.back().scissors.pop_back();
    applyScissor();
}

// Makes the texture and framebuffer once per owner and does nothing when they exist. It can run in
// the middle of a flush, through bindTexture, so it puts back the current target's framebuffer and
// scissor before it returns.
bool GLES2Renderer::ensureFramebuffer(Texture2D* texture) {
    Texture2D::GpuState& g = texture->gpu();
    if (g.owner == id_ && g.framebuffer) return true;
    // Names left by another renderer are forgotten, not deleted, as they mean nothing in this
    // context.
    g = Texture2D::GpuState();
    g.owner = id_;
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    lastGlTexture_ = g.texture;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->isLinearFiltered() ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->isLinearFiltered() ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Colour attachments are 8 bits per channel whatever format was asked for: the 16-bit
    // formats are not renderable everywhere (WebGL 1 among them).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.back().fbo);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOGE("render", "render target %dx%d incomplete (0x%x)", texture->getPixelsWide(),
                    texture->getPixelsHigh(), status);
        glDeleteFramebuffers(1, &g.framebuffer);
        glDeleteTextures(1, &g.texture);
        g = Texture2D::GpuState();
        return false;
    }
    // A fresh target starts transparent.
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    // The current scissor would restrict the clear and leave undefined pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.back().fbo);
    applyScissor();
    return true;
}

// On false nothing was pushed, so the caller must not pop.
bool GLES2Renderer::pushRenderTarget(Texture2D* target) {
    if (!target || !target->isRenderTarget()) {
        ENGINE_LOGE("render", "pushRenderTarget needs a render-target texture");
        return false;
    }
    if (gActiveRendererId != id_) makeActive();
    flush();
    if (!ensureFramebuffer(target)) return false;
    ++targetPushes_;
    Target t;
    t.fbo = target->gpu().framebuffer;
    t.width = t.vpW = target->getPixelsWide();
    t.height = t.vpH = target->getPixelsHigh();
    // One design unit is one pixel in a render target, whatever scale the frame uses.
    t.designW = static_cast<float>(t.width);
    t.designH = static_cast<float>(t.height);
    t.texture = target;
    // The stack holds its own reference, so the texture outlives a release by its owner until it
    // is popped.
    target->retain();
    targets_.push_back(std::move(t));
    applyTarget();
    return true;
}

void GLES2Renderer::popRenderTarget() {
    if (targets_.size() <= 1) {
        ENGINE_LOGW("render", "render target popped with none pushed");
        return;
    }
    flush();
    Texture2D* tex = targets_.back().texture;
    targets_.pop_back();
    applyTarget();
    // Released last, once the target below is bound: this may be the final reference, and the
    // framebuffer should not be in use then.
    safeRelease(tex);
}

void GLES2Renderer::clear(const Color4F& c) {
    flush();
    // Covers the whole current target, regardless of pushed scissors and the frame clip;
    // applyScissor brings those back afterwards.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
}

// Reads the current target as RGBA with the top row first. Width and height are set even when it
// returns false for an empty target.
bool GLES2Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    flush();
    const Target& t = targets_.back();
    width = t.width;
    height = t.height;
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Errors left by earlier calls are drained so that the result at the end speaks for this read
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle: with a height of 5, rows 0 and 4, then 1 and
    // 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

// Leaves the texture bound, first creating it, uploading its pixels or changing its filter where
// the GPU state lags behind. False is returned when a render target cannot be set up.
bool GLES2Renderer::bindTexture(const Texture2D* texture) {
    Texture2D::GpuState& g = texture->gpu();
    if (texture->isRenderTarget()) {
        if (g.owner != id_ || !g.texture) {
            if (!ensureFramebuffer(const_cast<Texture2D*>(texture))) return false;
        }
    } else {
        const bool fresh = g.owner != id_ || !g.texture;
        if (fresh) {
            g = Texture2D::GpuState();
            g.owner = id_;
            glGenTextures(1, &g.texture);
        }
        // The version stored at the last upload is compared with the texture's present one, so
        // unchanged pixels are sent once per renderer.
        const bool upload = fresh || g.uploadedVersion != texture->version();
        if (upload || g.linear != texture->isLinearFiltered()) {
            glBindTexture(GL_TEXTURE_2D, g.texture);
            lastGlTexture_ = g.texture;
            GLint filter = texture->isLinearFiltered() ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            g.linear = texture->isLinearFiltered();
        }
        if (upload) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            GLenum format, type;
            formatFor(texture->getPixelFormat(), format, type);
            const auto& data = texture->pixelsForUpload();
            // Without pixels, null makes GL allocate the storage with undefined contents. GL has
            // copied the data when the call returns, so pixelsUploaded may follow.
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), texture->getPixelsWide(),
                         texture->getPixelsHigh(), 0, format, type, data.empty() ? nullptr : data.data());
            g.uploadedVersion = texture->version();
            texture->pixelsUploaded();
            // An upload has always gone through the bind above, so the check below is not needed.
            return true;
        }
    }
    if (lastGlTexture_ != g.texture) {
        glBindTexture(GL_TEXTURE_2D, g.texture);
        lastGlTexture_ = g.texture;
    }
    return true;
}

void GLES2Renderer::addBatch(const Texture2D* texture, BlendFunc blend, ProgramKind program) {
    if (texture != batchTexture_ || blend != batchBlend_ || program != batchProgram_) {
        // Flushed before the new values are stored, because flush draws with the batch values it
        // finds.
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
        batchProgram_ = program;
    }
}

void GLES2Renderer::drawQuads(const Texture2D* texture, const Vertex* vertices, size_t quadCount, BlendFunc blend,
                              ProgramKind program, const Node*) {
    if (quadCount == 0 || !vertices) return;
    // Without a texture a sampling program would read whatever happens to be bound.
    if (!texture) program = ProgramKind::PositionColor;
    addBatch(texture, blend, program);
    size_t done = 0;
    while (done < quadCount) {
        // Rounded down to whole quads: with 65530 vertices queued, 6 places are left and one quad
        // fits. Large calls are thus split over several batches. flush empties the lists on every
        // path, so the loop goes on with the full room of 16384 quads.
        size_t room = (kMaxBatchVertices - vertices_.size()) / 4;
        if (room == 0) {
            flush();
            continue;
        }
        size_t n = std::min(room, quadCount - done);
        auto base = static_cast<uint16_t>(vertices_.size());
        vertices_.insert(vertices_.end(), vertices + done * 4, vertices + (done + n) * 4);
        for (size_t q = 0; q < n; ++q) {
            auto b = static_cast<uint16_t>(base + q * 4);
            // Two triangles, 0-1-2 and 2-1-3, sharing the edge between corners 1 and 2. Vertices
            // therefore come row by row, not around the outline.
            const uint16_t idx[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                     static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                                     static_cast<uint16_t>(b + 3)};
            indices_.insert(indices_.end(), idx, idx + 6);
        }
        done += n;
    }
}

void GLES2Renderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                                  const uint16_t* indices, size_t indexCount, BlendFunc blend, ProgramKind program,
                                  const Node*) {
    if (vertexCount == 0 || indexCount == 0 || !vertices || !indices) return;
    if (vertexCount > kMaxBatchVertices) {
        ENGINE_LOGE("render", "%zu vertices in one triangle set (at most %zu)", vertexCount, kMaxBatchVertices);
        return;
    }
    // All indices are checked before anything is queued. Once shifted by the base, a bad one would
    // point into another draw's vertices; the whole set is refused instead.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            ENGINE_LOGE("render", "triangle index %u out of range (%zu vertices)", indices[i], vertexCount);
            return;
        }
    }
    if (!texture) program = ProgramKind::PositionColor;
    addBatch(texture, blend, program);
    // A set is not split, since its indices may refer to any of its vertices. The limit checked
    // above guarantees that it fits an empty batch.
    if (vertices_.size() + vertexCount > kMaxBatchVertices) flush();
    auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Indices count from the set's own first vertex and are moved to its place in the batch: with
    // 100 vertices queued before it, index 2 becomes 102.
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
}

// Draws the batch and empties it. The batch's texture, blend and program stay set, so further
// draws of the same kind go on without a change.
void GLES2Renderer::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    const int pi = static_cast<int>(batchProgram_);
    Program& p = programs_[pi];
    if (lastProgram_ != pi) {
        glUseProgram(p.id);
        lastProgram_ = pi;
        // Uniforms go to the program in use, so this and the projection below must follow
        // glUseProgram.
        if (p.sampler >= 0) glUniform1i(p.sampler, 0);
    }
    if (projectionDirty_[pi]) {
        const Target& t = targets_.back();
        // Maps 0 to -1 and the full design size to +1. At a width of 800, x = 400 gives 400 * 2 /
        // 800 - 1 = 0, the centre.
        glUniform4f(p.projection, 2.0f / t.designW, 2.0f / t.designH, -1.0f, -1.0f);
        projectionDirty_[pi] = false;
    }
    if (batchTexture_ && batchProgram_ != ProgramKind::PositionColor) {
        if (!bindTexture(batchTexture_)) {
            // The batch is dropped when its texture cannot be bound; keeping it would make the
            // next flush fail on it again.
            vertices_.clear();
            indices_.clear();
            return;
        }
    }
    if (batchBlend_ != lastBlend_) {
        glBlendFunc(batchBlend_.src, batchBlend_.dst);
        lastBlend_ = batchBlend_;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for each batch, so the driver need not wait for a previous draw that still
    // reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The pointers are offsets into the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_
    // has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // Two floats are read from u onwards, so v must directly follow u in Vertex.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine

/*
 * Provides a renderer that draws without a window, and a helper that saves its last frame as a
 * PNG. createOffscreenRenderer goes through make, which obtains the shared EGL display, and setUp,
 * which builds a context, a 1x1 surface and a texture-backed framebuffer, then hands that
 * framebuffer to the GLES2 base class as its default target. The base class does the drawing; the
 * overrides here make the right context current before a frame and flush after it. Errors travel
 * back through the error string with a null or false result.
 */
#include "engine/render/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

// One EGL display for the process, shared by every offscreen renderer. It stays initialised
// until the process ends: terminating it unloads Mesa's driver, whose allocations then read
// as leaks, and a later renderer would pay the driver start-up again.
EGLDisplay gDisplay = EGL_NO_DISPLAY;

// Sets gDisplay only after eglInitialize has succeeded, so a failed attempt leaves it at
// EGL_NO_DISPLAY and the next call tries again from the start. Once it is set, later calls return
// at once.
bool acquireDisplay(std::string& error) {
    if (gDisplay != EGL_NO_DISPLAY) return true;
    // The function belongs to an EGL extension, so it is looked up at run time. A null pointer
    // leaves d at EGL_NO_DISPLAY and ends in the same error as a refused display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = EGL_NO_DISPLAY;
    if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) {
        error = "no EGL surfaceless display (is Mesa's EGL installed?)";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
        error = "eglInitialize failed (0x" + std::to_string(eglGetError()) + "); is libgl1-mesa-dri installed?";
        return false;
    }
    gDisplay = d;
    return true;
}

// GLES2 on an EGL context with no window: frames go into an 8-bit RGBA framebuffer object.
class OffscreenRenderer : public GLES2Renderer {
public:
    // Also runs on a half-built object when setUp fails, so each handle is tested against its
    // empty value. The order matters: GL names can be deleted only while their context is current,
    // and the context is unbound before it is destroyed because EGL puts off destroying one that
    // is still current. The display stays, as other renderers may be using it.
    ~OffscreenRenderer() override {
        makeCurrent();
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteTextures(1, &color_);
        releaseGl();
        eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(gDisplay, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(gDisplay, context_);
    }
    const char* name() const override { return "offscreen"; }

    // Checks the size before touching EGL. If setUp fails, the unique_ptr destroys the partial
    // renderer, and the destructor frees whatever had been made by then.
    static std::unique_ptr<Renderer> make(int width, int height, std::string& error) {
        if (width <= 0 || height <= 0) {
            error = "offscreen size must be positive";
            return nullptr;
        }
        if (!acquireDisplay(error)) return nullptr;
        std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
        if (!r->setUp(width, height, error)) return nullptr;
        return r;
    }

    // Another renderer's context may have become current since the last frame, and GL calls act on
    // whichever context is current, so the switch has to come before the base class issues any.
    void beginFrame(const FrameSetup& setup) override {
        makeCurrent();
        GLES2Renderer::beginFrame(setup);
    }

    // With no swap to end a frame, the driver would keep queueing every frame's commands
    // (hundreds of KB each) until something reads pixels back: hand them over once per frame.
    void endFrame() override {
        GLES2Renderer::endFrame();
        glFlush();
    }

protected:
    void activateContext() override {
        // Before setUp has created a context there is nothing to bind. Comparing with the current
        // context saves an eglMakeCurrent call, which can force a flush, when nothing would
        // change.
        if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() != context_) {
            eglMakeCurrent(gDisplay, surface_, surface_, context_);
        }
    }

private:
    void makeCurrent() {
        if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() != context_) makeActive();
    }

    bool setUp(int width, int height, std::string& error) {
        // The bound API decides what kind of context eglCreateContext makes, so this must come
        // before it.
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            error = "EGL has no OpenGL ES";
            return false;
        }
        // Ask for 8-8-8-8 explicitly: the first config offered may be 10-10-10-2.
        const EGLint attribs[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                  EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_NONE};
        EGLint count = 0;
        std::vector<EGLConfig> configs(64);
        if (!eglChooseConfig(gDisplay, attribs, configs.data(), static_cast<EGLint>(configs.size()), &count) ||
            count == 0) {
            error = "no 8-bit RGBA OpenGL ES 2 EGL configuration";
            return false;
        }
        // EGL treats the requested sizes as minimums and may list deeper formats first, so the
        // loop looks for a config with exactly 8 bits in all four channels. If none of the up to
        // 64 returned matches exactly, the first one is used.
        EGLConfig config = configs[0];
        for (EGLint i = 0; i < count; ++i) {
            EGLint r = 0, g = 0, b = 0, a = 0;
            eglGetConfigAttrib(gDisplay, configs[i], EGL_RED_SIZE, &r);
            eglGetConfigAttrib(gDisplay, configs[i], EGL_GREEN_SIZE, &g);
            eglGetConfigAttrib(gDisplay, configs[i], EGL_BLUE_SIZE, &b);
            eglGetConfigAttrib(gDisplay, configs[i], EGL_ALPHA_SIZE, &a);
            if (r == 8 && g == 8 && b == 8 && a == 8) {
                config = configs[i];
                break;
            }
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(gDisplay, config, EGL_NO_CONTEXT, contextAttribs);
        if (context_ == EGL_NO_CONTEXT) {
            error = "cannot create an OpenGL ES 2 context";
            return false;
        }
        // A 1x1 pbuffer keeps the context current everywhere; frames draw into our own FBO.
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        // The same config serves the context and the surface, which keeps the two compatible for
        // eglMakeCurrent.
        surface_ = eglCreatePbufferSurface(gDisplay, config, pbuffer);
        if (!eglMakeCurrent(gDisplay, surface_, surface_, context_)) {
            error = "cannot make the offscreen context current";
            return false;
        }
        // The base class can create its GL objects only now that the context is current.
        std::string glError;
        if (!init(glError)) {
            error = glError;
            return false;
        }
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        // The texture has a single level, and GL's default minifying filter expects mipmaps.
        // Clamping is needed too, because OpenGL ES 2 does not let textures whose sides are not
        // powers of two repeat.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer reserves storage without filling it, so the contents are undefined
        // until the clear below.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer is incomplete";
            return false;
        }
        // Gives the target a known content, opaque black, for pixels read before the first frame.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        setDefaultFramebuffer(fbo_, width, height);
        return true;
    }

    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    GLuint fbo_ = 0, color_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height, std::string& error) {
    return OffscreenRenderer::make(width, height, error);
}

// Works through the Renderer interface, so it accepts any back end. readPixels fills the image and
// its size directly, and its false result becomes an error that names the renderer.
bool writeFramePng(Renderer& renderer, const std::string& path, std::string& error) {
    Image image;
    if (!renderer.readPixels(image.rgba, image.width, image.height)) {
        error = std::string("the ") + renderer.name() + " renderer keeps no pixels; use --render offscreen";
        return false;
    }
    return writePngFile(image, path, error);
}

}  // namespace engine

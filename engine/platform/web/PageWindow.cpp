#include "engine/platform/web/PageWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Shutdown.h"
#include "engine/io/MessageBox.h"
#include "engine/platform/FrameFit.h"
#include "engine/platform/web/PageMessageBox.h"
#include "engine/render/GLES2Renderer.h"

namespace engine {

namespace {
const char* kTag = "window";
const char* kCanvas = "#canvas";
constexpr int kMouseTouchId = 0;
// Buffers beyond twice the CSS size cost fill rate and show nothing finer on a phone.
constexpr double kMaxPixelRatio = 2.0;

EM_JS(int, web_has_page, (), { return (typeof document !== 'undefined' && document.querySelector('#canvas')) ? 1 : 0; });

// The browser window's inner size in CSS pixels, and the display's pixel ratio.
EM_JS(void, web_window_size, (int* width, int* height, double* ratio), {
    HEAP32[width >> 2] = Math.max(1, window.innerWidth | 0);
    HEAP32[height >> 2] = Math.max(1, window.innerHeight | 0);
    HEAPF64[ratio >> 3] = window.devicePixelRatio || 1;
});

// Places the canvas at the fitted rectangle (CSS pixels); the page's background shows as bars.
EM_JS(void, web_place_canvas, (int x, int y, int width, int height), {
    var c = document.querySelector('#canvas');
    c.style.position = 'absolute';
    c.style.left = x + 'px';
    c.style.top = y + 'px';
    c.style.width = width + 'px';
    c.style.height = height + 'px';
});

// Tells the page (and tests) that a frame has been drawn; keeps the last frames' times.
EM_JS(void, web_frame_done, (double cpuMs), {
    var s = Module.engineStats || (Module.engineStats = {frames: 0, cpuMs: [], firstFrameAt: 0});
    if (s.frames === 0) {
        s.firstFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
    s.frames++;
    s.cpuMs.push(cpuMs);
    if (s.cpuMs.length > 600) s.cpuMs.shift();
});
// Leaving the page is the page's window close: the records are saved then, as on the desktop.
// A page brought back from the browser's history cache starts again, since its run has ended.
EM_JS(void, web_watch_page_close, (), {
    window.addEventListener('pagehide', function() { _engine_web_page_closing(); });
    window.addEventListener('pageshow', function(e) { if (e.persisted) location.reload(); });
});
}  // namespace

struct PageWindow::Impl {
    Application* app = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<GLES2Renderer> renderer;
    double lastMs = 0;
    bool hidden = false;
    bool mouseDown = false;
    int pixelWidth = 0, pixelHeight = 0;  // the drawing buffer
    int cssX = 0, cssY = 0;               // where the canvas sits in the window (CSS pixels)
    int cssWidth = 1, cssHeight = 1;      // the canvas on the page
    int frames = 0;
    int maxFrames = 0;
    bool closed = false;

    void resize() {
        int ww = 1, wh = 1;
        double ratio = 1;
        web_window_size(&ww, &wh, &ratio);
        ratio = std::clamp(ratio, 1.0, kMaxPixelRatio);
        Size design = Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
        FrameFit fit = fitFrame(ww, wh, design.width, design.height);
        cssX = fit.x;
        cssY = fit.y;
        cssWidth = std::max(1, fit.width);
        cssHeight = std::max(1, fit.height);
        web_place_canvas(fit.x, fit.y, cssWidth, cssHeight);
        pixelWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        pixelHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        emscripten_set_canvas_element_size(kCanvas, pixelWidth, pixelHeight);
        if (renderer) renderer->setDefaultFramebuffer(0, pixelWidth, pixelHeight);
        Director::getInstance()->getOpenGLView()->setFrameSize(
            Size(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)));
    }

    // Window CSS coordinates to drawing-buffer pixels.
    float toPixelX(double clientX) const { return static_cast<float>((clientX - cssX) * pixelWidth / cssWidth); }
    float toPixelY(double clientY) const { return static_cast<float>((clientY - cssY) * pixelHeight / cssHeight); }

    void goBackground() {
        if (hidden) return;
        hidden = true;
        Director::getInstance()->getOpenGLView()->cancelAllTouches();
        mouseDown = false;
        app->applicationDidEnterBackground();
    }
    void goForeground() {
        if (!hidden) return;
        hidden = false;
        lastMs = emscripten_get_now();
        app->applicationWillEnterForeground();
    }

    // The page goes away: the application hears of it as a background step, then the one
    // shutdown runs (the framework's exit hooks save the records) and the loop stops.
    void close() {
        if (closed) return;
        closed = true;
        goBackground();
        emscripten_cancel_main_loop();
        engine::shutdown();
    }

    void tick() {
        Director* d = Director::getInstance();
        if (d->isEnded()) {
            emscripten_cancel_main_loop();
            ENGINE_LOGI(kTag, "the director ended; the page stops drawing");
            return;
        }
        const double now = emscripten_get_now();
        const double dt = (now - lastMs) / 1000.0;
        lastMs = now;
        if (hidden || !d->isAnimating()) return;
        // A long stall (a background tab, a debugger) must not fling everything forward.
        d->mainLoop(static_cast<float>(std::clamp(dt, 0.0, 0.25)));
        web_frame_done(emscripten_get_now() - now);
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) emscripten_cancel_main_loop();
    }
};

namespace {
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* w = static_cast<PageWindow::Impl*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    View* view = Director::getInstance()->getOpenGLView();
    int id = kMouseTouchId;
    // Moves and releases are followed on the whole window, so that a drag may leave the canvas.
    float x = w->toPixelX(e->clientX), y = w->toPixelY(e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            w->mouseDown = true;
            view->handleTouchesBegin(1, &id, &x, &y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!w->mouseDown) return EM_FALSE;
            view->handleTouchesMove(1, &id, &x, &y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!w->mouseDown) return EM_FALSE;
            w->mouseDown = false;
            view->handleTouchesEnd(1, &id, &x, &y);
            return EM_TRUE;
        default: return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* w = static_cast<PageWindow::Impl*>(user);
    View* view = Director::getInstance()->getOpenGLView();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        // Touch ids start at 1, away from the mouse's.
        int id = 1 + static_cast<int>(static_cast<unsigned>(t.identifier) % 1000000u);
        float x = w->toPixelX(t.clientX), y = w->toPixelY(t.clientY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: view->handleTouchesBegin(1, &id, &x, &y); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: view->handleTouchesMove(1, &id, &x, &y); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: view->handleTouchesEnd(1, &id, &x, &y); break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: view->handleTouchesCancel(1, &id, &x, &y); break;
            default: break;
        }
    }
    // Handled here: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_FALSE;
    std::string key = e->key;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
        Director::getInstance()->getKeypadDispatcher()->dispatchBack();
        return EM_TRUE;
    }
    if (key == "ContextMenu") {
        Director::getInstance()->getKeypadDispatcher()->dispatchMenu();
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<PageWindow::Impl*>(user)->resize();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* w = static_cast<PageWindow::Impl*>(user);
    if (e->hidden) {
        w->goBackground();
    } else {
        w->goForeground();
    }
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    ENGINE_LOGE(kTag, "the WebGL context was lost; reload the page");
    return EM_TRUE;
}

void tickThunk(void* user) { static_cast<PageWindow::Impl*>(user)->tick(); }

PageWindow::Impl* gRunning = nullptr;  // the window whose loop the browser runs
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_page_closing() {
    if (gRunning) gRunning->close();
}

PageWindow::PageWindow(const LaunchOptions& options) : options_(options), impl_(std::make_unique<Impl>()) {}

PageWindow::~PageWindow() {
    if (gRunning == impl_.get()) gRunning = nullptr;
    if (impl_->renderer && Director::getInstance()->getRenderer() == impl_->renderer.get())
        Director::getInstance()->setRenderer(nullptr);
    impl_->renderer.reset();
    if (impl_->context) emscripten_webgl_destroy_context(impl_->context);
}

int PageWindow::run(Application& app) {
    if (!web_has_page()) {
        std::fprintf(stderr, "%s: there is no page to draw on here; use --headless\n", options_.programName.c_str());
        return 2;
    }
    Impl& w = *impl_;
    w.app = &app;
    w.maxFrames = options_.frames;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    w.context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (w.context <= 0) {
        std::fprintf(stderr, "%s: this browser cannot make a WebGL 1 context\n", options_.programName.c_str());
        return 2;
    }
    emscripten_webgl_make_context_current(w.context);
    std::string error;
    w.renderer = GLES2Renderer::create(error);
    if (!w.renderer) {
        std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), error.c_str());
        return 2;
    }
    w.resize();
    Director::getInstance()->setRenderer(w.renderer.get());
    MessageBox::setBackend(std::make_unique<PageMessageBox>());
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "%s: the application did not start\n", options_.programName.c_str());
        return 2;
    }
    // The design size is known now: fit again.
    w.resize();

    emscripten_set_mousedown_callback(kCanvas, &w, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &w, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &w, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, &w, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, &w, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, &w, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, &w, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &w, EM_TRUE, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &w, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(&w, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, &w, EM_FALSE, onContextLost);
    gRunning = &w;
    web_watch_page_close();
    w.lastMs = emscripten_get_now();
    // The browser runs the loop from here on; this call does not return.
    emscripten_set_main_loop_arg(tickThunk, &w, 0, 1);
    return 0;
}

}  // namespace engine

#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MessageBox.h"
#include "engine/platform/FrameFit.h"
#include "engine/render/GLES2Renderer.h"

namespace engine {

namespace {
// Shows parts of the back buffer without a swap, where the window system offers it (GLX's
// copy of a sub-buffer, which Mesa has): the back buffer then keeps the frame from one frame to
// the next, and a frame that changed a little costs that little to show.
class PartialPresent {
public:
    // Finds the way for the current context; false where there is none.
    bool find() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0) return false;
        auto currentContext = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
        auto currentDisplay = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        auto queryContext = reinterpret_cast<int (*)(void*, void*, int, int*)>(SDL_GL_GetProcAddress("glXQueryContext"));
        auto extensions = reinterpret_cast<const char* (*)(void*, int)>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        currentDrawable_ = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
        copy_ = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
            SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        if (!currentContext || !currentDisplay || !queryContext || !extensions || !currentDrawable_ || !copy_)
            return false;
        void* context = currentContext();  // null: the context is not GLX's (EGL)
        display_ = context ? currentDisplay() : nullptr;
        if (!display_) return false;
        constexpr int kGlxScreen = 0x800C;
        int screen = 0;
        if (queryContext(display_, context, kGlxScreen, &screen) != 0) return false;
        const char* list = extensions(display_, screen);
        return list && std::strstr(list, "GLX_MESA_copy_sub_buffer") != nullptr;
#else
        return false;
#endif
    }
    // Shows the rectangles (drawable pixels, bottom-left origin) of a drawable w x h.
    void show(const std::vector<Rect>& parts, int w, int h) {
        const unsigned long drawable = currentDrawable_();
        for (const Rect& r : parts) {
            const int x = std::max(0, static_cast<int>(std::floor(r.minX())));
            const int y = std::max(0, static_cast<int>(std::floor(r.minY())));
            const int x1 = std::min(w, static_cast<int>(std::ceil(r.maxX())));
            const int y1 = std::min(h, static_cast<int>(std::ceil(r.maxY())));
            if (x1 > x && y1 > y) copy_(display_, drawable, x, y, x1 - x, y1 - y);
        }
    }

private:
    void* display_ = nullptr;
    unsigned long (*currentDrawable_)() = nullptr;
    void (*copy_)(void*, unsigned long, int, int, int, int) = nullptr;
};
}  // namespace

struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GLES2Renderer> renderer;
    bool quit = false;
    bool minimised = false;
    bool mouseDown = false;
    bool sdlStarted = false;
    bool ownsMessageBoxes = false;
    Placement normal;        // the last place and size while neither maximised nor minimised
    bool haveNormal = false;
    FrameFit fit;  // where the picture sits in the drawable (pixels, top left)
    PartialPresent partial;
    bool partialPresent = false;  // frames are shown part by part, without swaps
};

namespace {
constexpr float kDesignAspect = 768.0f / 1280.0f;
constexpr int kMouseTouchId = 0;
// Finger ids from SDL are 64-bit; touches take small ints, away from the mouse's.
int touchIdFor(SDL_FingerID finger) { return 1 + static_cast<int>(static_cast<uint64_t>(finger) % 1000000u); }
}  // namespace

DesktopWindow::DesktopWindow(const LaunchOptions& options) : options_(options), impl_(new Impl()) {}

DesktopWindow::~DesktopWindow() {
    // Must run before the delete, because close() works on the handles inside impl_. After run()
    // has already closed the window, this second call finds null handles and does little.
    close();
    delete impl_;
}

// Fits a portrait window into the usable screen area: height first, then width from the aspect
// ratio, then the reverse if that is too wide. For 600x1600 the height is capped at 1280, giving a
// width of 768; that exceeds 600, so the result is 600x1000. The lower bounds come last and can
// override the ratio.
void DesktopWindow::initialSize(int screenWidth, int screenHeight, int& width, int& height) {
    height = std::min(1280, static_cast<int>(static_cast<float>(screenHeight) * 0.9f));
    width = static_cast<int>(static_cast<float>(height) * kDesignAspect + 0.5f);
    if (screenWidth > 0 && width > screenWidth) {
        width = screenWidth;
        height = static_cast<int>(static_cast<float>(width) / kDesignAspect + 0.5f);
    }
    width = std::max(width, 120);
    height = std::max(height, 200);
}

std::string DesktopWindow::placementFile() { return FileUtils::getInstance()->getWritablePath() + "window.ini"; }

bool DesktopWindow::readPlacement(const std::string& path, Placement& out) {
    std::ifstream f(path);
    if (!f) return false;
    Placement p;
    int seen = 0;
    std::string line;
    while (std::getline(f, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        long long v = 0;
        if (!parseIntStrict(line.substr(eq + 1), v) || v < -100000 || v > 100000) return false;
        int value = static_cast<int>(v);
        if (key == "x") p.x = value, seen |= 1;
        else if (key == "y") p.y = value, seen |= 2;
        else if (key == "width") p.width = value, seen |= 4;
        else if (key == "height") p.height = value, seen |= 8;
        else if (key == "maximised") p.maximised = value != 0;
    }
    if (seen != 15 || p.width <= 0 || p.height <= 0) return false;
    out = p;
    return true;
}

bool DesktopWindow::writePlacement(const std::string& path, const Placement& p) {
    std::ostringstream text;
    text << "x=" << p.x << "\ny=" << p.y << "\nwidth=" << p.width << "\nheight=" << p.height
         << "\nmaximised=" << (p.maximised ? 1 : 0) << "\n";
    // Written aside and renamed, so that a crash while writing leaves the last good file; like
    // everything in the data folder it is the player's alone (0600).
    const std::string body = text.str();
    return FileUtils::writeFile(path, body.data(), body.size()) == FileStatus::Ok;
}

namespace {
// A saved placement fits when its middle lies on a display connected now; its size is cut to
// that display's usable area.
bool fitToDisplays(DesktopWindow::Placement& p) {
    const int cx = p.x + p.width / 2, cy = p.y + p.height / 2;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0) continue;
        if (cx < r.x || cx >= r.x + r.w || cy < r.y || cy >= r.y + r.h) continue;
        p.width = std::max(120, std::min(p.width, r.w));
        p.height = std::max(200, std::min(p.height, r.h));
        p.x = std::max(r.x, std::min(p.x, r.x + r.w - p.width));
        p.y = std::max(r.y, std::min(p.y, r.y + r.h - p.height));
        return true;
    }
    return false;
}
}  // namespace

void DesktopWindow::notePlacement() {
    if (!impl_->window) return;
    Uint32 flags = SDL_GetWindowFlags(impl_->window);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN)) return;
    SDL_GetWindowPosition(impl_->window, &impl_->normal.x, &impl_->normal.y);
    SDL_GetWindowSize(impl_->window, &impl_->normal.width, &impl_->normal.height);
    impl_->haveNormal = impl_->normal.width > 0 && impl_->normal.height > 0;
}

void DesktopWindow::savePlacement() {
    if (!impl_->window) return;
    notePlacement();
    if (!impl_->haveNormal) return;
    Placement p = impl_->normal;
    p.maximised = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MAXIMIZED) != 0;
    const std::string path = placementFile();
    if (!writePlacement(path, p)) ENGINE_LOGW("window", "cannot keep the window's place in %s", path.c_str());
}

bool DesktopWindow::open(const char* title, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    impl_->sdlStarted = true;
    // Keep the GL driver loaded until the process ends: unloading Mesa's driver at window
    // close leaves its allocations unreachable (they read as leaks) and costs a reload when
    // the window reopens. Balanced by the video subsystem staying up (see close()).
    static bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int w = options_.windowWidth, h = options_.windowHeight;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    bool maximise = false;
    if (w <= 0 || h <= 0) {
        Placement last;
        if (readPlacement(placementFile(), last) && fitToDisplays(last)) {
            x = last.x;
            y = last.y;
            w = last.width;
            h = last.height;
            maximise = last.maximised;
        } else {
            SDL_Rect usable{0, 0, 768, 1280};
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 1024, 1400};
            initialSize(usable.w, usable.h, w, h);
        }
    }
    impl_->window = SDL_CreateWindow(title ? title : "", x, y, w, h,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        error = std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    notePlacement();
    if (maximise) SDL_MaximizeWindow(impl_->window);
    // Vsync when the driver offers it; the loop paces itself otherwise.
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) ENGINE_LOGI("window", "no vsync: %s", SDL_GetError());
    std::string glError;
    impl_->renderer = GLES2Renderer::create(glError);
    if (!impl_->renderer) {
        error = glError;
        return false;
    }
    // Without vsync there is no tearing to avoid by swapping (a virtual display, software GL):
    // there, where the window system can show a part of the back buffer, only what changed is
    // shown, and the frame is kept in the back buffer instead of a copy of its own.
    impl_->partialPresent = !vsync && impl_->partial.find();
    impl_->renderer->setRetainInTarget(impl_->partialPresent);
    if (impl_->partialPresent) ENGINE_LOGI("window", "frames are shown part by part, without swaps");
    syncFrameSize();
    Director::getInstance()->setRenderer(impl_->renderer.get());
    // A screen where nothing moves costs nothing to show: only what changed is drawn again.
    Director::getInstance()->setRetainedDrawing(true);
    MessageBox::setBackend(std::make_unique<SdlMessageBoxBackend>());
    impl_->ownsMessageBoxes = true;
    return true;
}

void DesktopWindow::close() {
    if (impl_->ownsMessageBoxes) MessageBox::setBackend(nullptr);
    impl_->ownsMessageBoxes = false;
    Director* d = Director::getInstance();
    if (impl_->renderer && d->getRenderer() == impl_->renderer.get()) {
        d->setRenderer(nullptr);
        d->setRetainedDrawing(false);
    }
    impl_->renderer.reset();
    savePlacement();
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    impl_->context = nullptr;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    // The video subsystem stays initialised for the process (see open()).
    impl_->sdlStarted = false;
}

void DesktopWindow::present() {
    Director* d = Director::getInstance();
    if (!impl_->partialPresent) {
        SDL_GL_SwapWindow(impl_->window);
        return;
    }
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    std::vector<Rect> parts = d->lastFrameDamage();
    if (parts.empty()) {
        parts.emplace_back(0.0f, 0.0f, static_cast<float>(pw), static_cast<float>(ph));
    } else {
        // Frame pixels to the drawable's: the frame sits at the fit's place (bars around it).
        const FrameFit& fit = impl_->fit;
        const float ox = static_cast<float>(fit.x), oy = static_cast<float>(ph - fit.y - fit.height);
        for (Rect& r : parts) r.origin = Vec2(r.origin.x + ox, r.origin.y + oy);
    }
    impl_->partial.show(parts, pw, ph);
}

void DesktopWindow::syncFrameSize() {
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    if (pw <= 0 || ph <= 0) return;
    View* view = Director::getInstance()->getOpenGLView();
    const Size design = view->getDesignResolutionSize();
    // The whole window within phone shapes, the whole design with bars beyond (FrameFit.h).
    FrameFit& fit = impl_->fit;
    fit = fitFrame(pw, ph, design.width, design.height);
    impl_->renderer->setDefaultFramebuffer(0, pw, ph);
    impl_->renderer->setFrameOrigin(fit.x, ph - fit.y - fit.height);
    view->setFrameSize(Size(static_cast<float>(fit.width), static_cast<float>(fit.height)));
}

void DesktopWindow::pumpEvents(Application& app) {
    View* view = Director::getInstance()->getOpenGLView();
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    SDL_GL_GetDrawableSize(impl_->window, &pw, &ph);
    // Mouse coordinates are in window points; the view wants drawable pixels.
    const float sx = static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
    // Input lands in the picture's own pixels, whatever bars are beside it.
    const float ox = static_cast<float>(impl_->fit.x), oy = static_cast<float>(impl_->fit.y);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: impl_->quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        syncFrameSize();
                        notePlacement();
                        break;
                    case SDL_WINDOWEVENT_MOVED: notePlacement(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (!impl_->minimised) {
                            impl_->minimised = true;
                            view->cancelAllTouches();
                            impl_->mouseDown = false;
                            app.applicationDidEnterBackground();
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // The window system may have lost the picture: show it again in full.
                        Director::getInstance()->invalidateFrame();
                        if (impl_->minimised && !(SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED)) {
                            impl_->minimised = false;
                            app.applicationWillEnterForeground();
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (impl_->mouseDown) {
                            view->cancelAllTouches();
                            impl_->mouseDown = false;
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                {
                    int id = kMouseTouchId;
                    float x = static_cast<float>(e.button.x) * sx - ox, y = static_cast<float>(e.button.y) * sy - oy;
                    impl_->mouseDown = true;
                    view->handleTouchesBegin(1, &id, &x, &y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                {
                    int id = kMouseTouchId;
                    float x = static_cast<float>(e.motion.x) * sx - ox, y = static_cast<float>(e.motion.y) * sy - oy;
                    view->handleTouchesMove(1, &id, &x, &y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !impl_->mouseDown) break;
                {
                    int id = kMouseTouchId;
                    float x = static_cast<float>(e.button.x) * sx - ox, y = static_cast<float>(e.button.y) * sy - oy;
                    impl_->mouseDown = false;
                    view->handleTouchesEnd(1, &id, &x, &y);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are normalised to the window.
                int id = touchIdFor(e.tfinger.fingerId);
                float x = e.tfinger.x * static_cast<float>(pw) - ox, y = e.tfinger.y * static_cast<float>(ph) - oy;
                if (e.type == SDL_FINGERDOWN) view->handleTouchesBegin(1, &id, &x, &y);
                if (e.type == SDL_FINGERMOTION) view->handleTouchesMove(1, &id, &x, &y);
                if (e.type == SDL_FINGERUP) view->handleTouchesEnd(1, &id, &x, &y);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE) {
                    Director::getInstance()->getKeypadDispatcher()->dispatchEscape();
                } else if (e.key.keysym.sym == SDLK_AC_BACK) {
                    Director::getInstance()->getKeypadDispatcher()->dispatchBack();
                } else if (e.key.keysym.sym == SDLK_MENU) {
                    Director::getInstance()->getKeypadDispatcher()->dispatchMenu();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!impl_->minimised) {
                    impl_->minimised = true;
                    app.applicationDidEnterBackground();
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (impl_->minimised) {
                    impl_->minimised = false;
                    app.applicationWillEnterForeground();
                }
                break;
            default: break;
        }
    }
}

int DesktopWindow::run(Application& app) {
    std::string error;
    if (!open(app.windowTitle(), error)) {
        std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), error.c_str());
        close();
        return 2;
    }
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "%s: the application did not start\n", options_.programName.c_str());
        close();
        return 2;
    }
    // The design size is known now: fit the picture to it.
    syncFrameSize();
    Director* d = Director::getInstance();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    int frames = 0;
    const std::string title = SDL_GetWindowTitle(impl_->window);
    uint64_t statsStart = last;
    int statsFrames = 0;
    bool statsShown = false;
    while (!impl_->quit && !d->isEnded()) {
        pumpEvents(app);
        if (impl_->quit) break;
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        if (impl_->minimised || !d->isAnimating()) {
            // Nothing to draw: wait for events instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60.0;
        if (dt < interval * 0.9) {
            // Vsync missing or a faster display: keep to the animation interval.
            SDL_Delay(static_cast<Uint32>((interval - dt) * 1000.0 * 0.9));
            continue;
        }
        last = now;
        // A long stall (a debugger, a dragged window) must not fling everything forward.
        d->mainLoop(static_cast<float>(std::min(dt, 0.25)));
        // A frame where nothing changed leaves the picture on screen as it is.
        if (d->drewLastFrame()) present();
        if (frames == 0) {
            ENGINE_LOGD("startup", "first frame shown %.0f ms after the program started", Clock::sinceStartMillis());
        }
        ++frames;
        // The director's statistics switch shows the frame rate in the title, once a second.
        ++statsFrames;
        if (d->isDisplayStats() && static_cast<double>(now - statsStart) >= freq) {
            char text[64];
            std::snprintf(text, sizeof text, " (%.0f fps)", statsFrames * freq / static_cast<double>(now - statsStart));
            SDL_SetWindowTitle(impl_->window, (title + text).c_str());
            statsShown = true;
        } else if (!d->isDisplayStats() && statsShown) {
            SDL_SetWindowTitle(impl_->window, title.c_str());
            statsShown = false;
        }
        if (static_cast<double>(now - statsStart) >= freq) {
            statsStart = now;
            statsFrames = 0;
        }
        if (options_.frames > 0 && frames >= options_.frames) break;
    }
    close();
    return 0;
}

}  // namespace engine

/*
 * Drives the game loop frame by frame: run() reads the script, builds a renderer, launches the
 * application and turns the steps into touches, key events, files and frames. Frames go through
 * frame(), which moves frameCount_, and the clock source installed by setUp() is computed from
 * that counter, so its time stands still between frames. setUp() has to come before the first
 * frame. fitPicture() belongs after the application has set its design size and before the first
 * scripted touch, because touches are converted through the view. A stop request is noticed
 * between frames and between steps.
 */
#include "engine/platform/HeadlessDriver.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/FrameFit.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

HeadlessDriver::HeadlessDriver(const LaunchOptions& options) : options_(options) {}

// Undoes the process-wide settings of setUp(). The clock source captures this object, so if it
// stayed installed, later clock reads would use a dead driver. The director gives up the renderer
// only if it is still this driver's own, and does so before the renderer_ member is destroyed.
HeadlessDriver::~HeadlessDriver() {
    Clock::setSource(nullptr);
    TextureCache::setPixelsWanted(true);
    Director* d = Director::getInstance();
    if (d->getRenderer() == renderer_.get()) d->setRenderer(nullptr);
}

bool HeadlessDriver::setUp(std::string& error) {
    // fitPicture() uses the same fallback size. The two have to agree, or the picture would be
    // fitted to a window other than the one the renderer was made for.
    int w = options_.windowWidth > 0 ? options_.windowWidth : 768;
    int h = options_.windowHeight > 0 ? options_.windowHeight : 1280;
    if (options_.render == "offscreen") {
        renderer_ = createOffscreenRenderer(w, h, error);
        if (!renderer_) return false;
    } else {
        // Nothing reads a headless run's draw records: count the calls only.
        auto null = std::make_unique<NullRenderer>();
        null->setRecording(false);
        renderer_ = std::move(null);
    }
    // Nothing is drawn: pictures need their sizes, not their pixels.
    TextureCache::setPixelsWanted(options_.render == "offscreen");
    Director* d = Director::getInstance();
    d->getOpenGLView()->setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
    d->setRenderer(renderer_.get());
    // The run's clock starts at the real time and then moves one frame time per frame.
    const int64_t start = Clock::systemMicros();
    // 60 frames move the clock by 60 * 16667 = 1,000,020 microseconds, so a wait of 300 s (18000
    // frames) reads as 300.006 s. The product has to be 64 bits wide: 32 bits would overflow after
    // about 128,800 frames, some 36 minutes of play.
    Clock::setSource([this, start] { return start + static_cast<int64_t>(frameCount_) * kFrameMicros; });
    return true;
}

void HeadlessDriver::fitPicture() {
    // The design size is known once the application has launched: the picture goes where a
    // window of this size would put it (FrameFit.h), bars and all.
    View* view = Director::getInstance()->getOpenGLView();
    const Size design = view->getDesignResolutionSize();
    const int w = options_.windowWidth > 0 ? options_.windowWidth : 768;
    const int h = options_.windowHeight > 0 ? options_.windowHeight : 1280;
    FrameFit fit = fitFrame(w, h, design.width, design.height);
    // fit.y counts from the top and OpenGL from the bottom, so the origin is what remains below
    // the picture: in a window 1001 high, a picture at y 100 and 800 high gives 101. With a
    // NullRenderer the cast gives null and the origin is skipped.
    if (auto* gl = dynamic_cast<GLES2Renderer*>(renderer_.get())) gl->setFrameOrigin(fit.x, h - fit.y - fit.height);
    // Replaces the full window size set by setUp() with that of the picture alone.
    view->setFrameSize(Size(static_cast<float>(fit.width), static_cast<float>(fit.height)));
}

void HeadlessDriver::frame() {
    Director::getInstance()->mainLoop(kFrameTime);
    // Counted after the loop has run, so the clock keeps one value throughout a frame and moves on
    // between frames.
    ++frameCount_;
    // A library started during the run (sound) may have put its own handlers in place of ours.
    if (frameCount_ % 60 == 0) StopSignals::reassert();
}

bool HeadlessDriver::stopping() const { return Director::getInstance()->isEnded() || StopSignals::caught() != 0; }

// Returns early once stopping() is true; a count of zero or less runs nothing.
void HeadlessDriver::frames(int n) {
    for (int i = 0; i < n && !stopping(); ++i) frame();
}

// Script points are in design units and the view takes pixels, so the point is converted at the
// moment it is sent. touchMove() and touchUp() do the same with the same kTouchId, which ties the
// three calls together as one finger.
void HeadlessDriver::touchDown(float x, float y) {
    View* v = Director::getInstance()->getOpenGLView();
    Vec2 p = v->designToPixel(Vec2(x, y));
    int id = kTouchId;
    v->handleTouchesBegin(1, &id, &p.x, &p.y);
}

void HeadlessDriver::touchMove(float x, float y) {
    View* v = Director::getInstance()->getOpenGLView();
    Vec2 p = v->designToPixel(Vec2(x, y));
    int id = kTouchId;
    v->handleTouchesMove(1, &id, &p.x, &p.y);
}

void HeadlessDriver::touchUp(float x, float y) {
    View* v = Director::getInstance()->getOpenGLView();
    Vec2 p = v->designToPixel(Vec2(x, y));
    int id = kTouchId;
    v->handleTouchesEnd(1, &id, &p.x, &p.y);
}

// Rounds to the nearest frame: 0.5 s gives 30, while 0.004 s gives 0.24 and so no frame at all.
// The longest time a script accepts, 86400 s, is 5,184,000 frames and fits an int.
static int framesFor(float seconds) { return static_cast<int>(std::lround(seconds * 60.0f)); }

// Errors leave with the script's line number in front, and run() adds the script's path. Result 1
// is kept for a scene mismatch and 2 for a step that could not be carried out.
int HeadlessDriver::execute(const ScriptStep& s, std::string& error) {
    const std::string where = "line " + std::to_string(s.line) + ": ";
    switch (s.kind) {
        case ScriptStep::Kind::Tap:
            touchDown(s.x0, s.y0);
            // The frame between down and up lets the game update once with the finger held.
            frame();
            touchUp(s.x0, s.y0);
            frame();
            return 0;
        case ScriptStep::Kind::Drag: {
            touchDown(s.x0, s.y0);
            frame();
            // At least one move is made, which also keeps the division below off zero. For 0.1 s n
            // is 6 and t runs from 1/6 to 1, so the last move lands on the end point. With the
            // frames after down and up, the step takes 8 frames.
            int n = std::max(1, framesFor(s.seconds));
            for (int i = 1; i <= n && !stopping(); ++i) {
                float t = static_cast<float>(i) / static_cast<float>(n);
                touchMove(s.x0 + (s.x1 - s.x0) * t, s.y0 + (s.y1 - s.y0) * t);
                frame();
            }
            // Sent even when a stop cut the moves short, so the touch is not left held down.
            touchUp(s.x1, s.y1);
            frame();
            return 0;
        }
        case ScriptStep::Kind::Wait:
            frames(framesFor(s.seconds));
            return 0;
        // Tree, shot and expect-scene run no frame: they look at the state the previous step left
        // and do not move the clock.
        case ScriptStep::Kind::Tree:
            if (!writeTree(s.text, error)) {
                error = where + error;
                return 2;
            }
            return 0;
        case ScriptStep::Kind::Shot:
            if (!writeFramePng(*renderer_, s.text, error)) {
                error = where + error;
                return 2;
            }
            return 0;
        case ScriptStep::Kind::Background:
        case ScriptStep::Kind::Foreground:
            // app_ is set only by run(), so a test that calls execute() directly gets an error
            // here instead of a call through null.
            if (!app_) {
                error = where + "no application is running";
                return 2;
            }
            if (s.kind == ScriptStep::Kind::Background) {
                app_->applicationDidEnterBackground();
            } else {
                app_->applicationWillEnterForeground();
            }
            frame();
            return 0;
        case ScriptStep::Kind::Escape:
            Director::getInstance()->getKeypadDispatcher()->dispatchEscape();
            frame();
            return 0;
        case ScriptStep::Kind::Back:
            Director::getInstance()->getKeypadDispatcher()->dispatchBack();
            frame();
            return 0;
        case ScriptStep::Kind::ExpectScene: {
            Scene* running = Director::getInstance()->getRunningScene();
            // With no scene running, the step "expect-scene (none)" passes.
            std::string name = running ? running->getName() : std::string("(none)");
            if (name != s.text) {
                error = where + "expected scene " + s.text + ", running scene is " + name;
                return 1;
            }
            return 0;
        }
    }
    return 0;
}

std::string HeadlessDriver::treeJson() const {
    Director* d = Director::getInstance();
    JsonWriter out;
    out.beginObject();
    out.key("frame").value(frameCount_);
    Scene* s = d->getRunningScene();
    out.key("scene").value(s ? s->getName() : std::string());
    // After fitPicture() the frame size is that of the picture, without the bars, so it can be
    // smaller than the window asked for.
    Size design = d->getWinSize(), frame = d->getOpenGLView()->getFrameSize(), visible = d->getVisibleSize();
    Vec2 origin = d->getVisibleOrigin();
    out.key("design").beginArray(true).value(static_cast<double>(design.width)).value(static_cast<double>(design.height)).endArray();
    out.key("frameSize").beginArray(true).value(static_cast<double>(frame.width)).value(static_cast<double>(frame.height)).endArray();
    out.key("visibleOrigin").beginArray(true).value(static_cast<double>(origin.x)).value(static_cast<double>(origin.y)).endArray();
    out.key("visibleSize").beginArray(true).value(static_cast<double>(visible.width)).value(static_cast<double>(visible.height)).endArray();
    out.key("root");
    // The root key is written either way, so a reader finds the same keys with or without a
    // running scene.
    if (s) {
        s->writeTree(out);
    } else {
        out.null();
    }
    out.endObject();
    return out.str() + "\n";
}

bool HeadlessDriver::writeTree(const std::string& path, std::string& error) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    f << treeJson();
    // The stream buffers its output, so a full disk may show only when the rest is flushed.
    // Closing before the check turns that into an error instead of a cut-off file reported as
    // written.
    f.close();
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

int HeadlessDriver::run(Application& app) {
    std::string error;
    std::vector<ScriptStep> steps;
    // The script is parsed whole before anything is launched, so a mistake on its last line stops
    // the run before the game starts. Without a script only the first frame and the remainder of
    // --frames are run.
    if (!options_.scriptPath.empty()) {
        std::ifstream f(options_.scriptPath, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "%s: cannot read script %s\n", options_.programName.c_str(),
                         options_.scriptPath.c_str());
            return 2;
        }
        std::stringstream buf;
        buf << f.rdbuf();
        if (!parseScript(buf.str(), steps, error)) {
            std::fprintf(stderr, "%s: %s: %s\n", options_.programName.c_str(), options_.scriptPath.c_str(),
                         error.c_str());
            return 2;
        }
    }
    if (!setUp(error)) {
        std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), error.c_str());
        return 2;
    }
    // Before the application starts its sound, so that the audio library finds ours in place.
    StopSignals::Scope stopSignals;
    app_ = &app;
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "%s: the application did not start\n", options_.programName.c_str());
        return 2;
    }
    fitPicture();
    // The first frame brings the first scene in.
    frame();
    ENGINE_LOGD("startup", "first frame drawn %.0f ms after the program started", Clock::sinceStartMillis());
    for (const ScriptStep& s : steps) {
        if (stopping()) break;
        int code = execute(s, error);
        if (code != 0) {
            std::fprintf(stderr, "%s: %s: %s\n", options_.programName.c_str(), options_.scriptPath.c_str(),
                         error.c_str());
            return code;
        }
    }
    // --frames is a total that includes the first frame and those of the script: with 100 asked
    // for and 40 used, 60 more run. After a stop, frames() returns at once.
    if (frameCount_ < options_.frames) frames(options_.frames - frameCount_);
    // Comes before the tree is written; SIGTERM, which is 15, gives 143. When the director ended
    // without a signal, this is passed over and the tree is still written.
    if (int sig = StopSignals::caught()) {
        ENGINE_LOGW("headless", "stopped by signal %d (%s) at frame %d", sig, strsignal(sig), frameCount_);
        return 128 + sig;
    }
    if (!options_.treePath.empty() && !writeTree(options_.treePath, error)) {
        std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace engine

#pragma once
// The director runs the game loop: one scene at a time (with a stack for push/pop), the
// scheduler (which steps the action manager), the touch and key dispatchers, the view with its
// design resolution, and the renderer that the running scene is visited with each frame.
//
// A frame: scene changes asked for since the last frame take effect, the scheduler ticks
// (actions first, at system priority), the running scene is visited, and the autorelease pool
// is drained. The director is a process-wide singleton; destroyInstance() tears it down.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/Keypad.h"
#include "engine/render/FrameRecorder.h"
#include "engine/core/View.h"

namespace engine {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();
    // Ends the running scenes (exit, cleanup), drops every reference the director holds and
    // deletes it; the next getInstance() builds a fresh one.
    static void destroyInstance();

    // --- scenes ------------------------------------------------------------------------
    Scene* getRunningScene() const { return runningScene_; }
    // The scene that becomes the running one at the next frame, or null.
    Scene* getNextScene() const { return nextScene_; }
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pops the top scene; popping the last one ends the director.
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    // Pops until `level` scenes remain (0 ends the director).
    void popToSceneStackLevel(int level);
    size_t getSceneCount() const { return scenes_.size(); }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // Ends the director at the next frame: scenes exit and clean up, the loop stops.
    void end();
    bool isEnded() const { return ended_; }

    // --- loop --------------------------------------------------------------------------
    // Runs one frame of dt seconds.
    void mainLoop(float dt);
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Frame-rate statistics: the desktop window shows the frame rate in its title while on.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Counts the calls of drawScene. A retained frame walks the scene several times (once to
    // see what changed, once per changed place): a node whose look moves on with every drawn
    // frame moves on when this count changes, not with every walk.
    uint64_t sceneDraws() const { return sceneDraws_; }
    void setClearColor(const Color4F& c) { clearColor_ = c; }
    const Color4F& getClearColor() const { return clearColor_; }
    // Draws the running scene once with the renderer, without advancing time (captures,
    // redraws while paused). Nothing without a renderer.
    void drawScene();
    // Retained drawing, for a window that shows every frame it is given: with a renderer that
    // keeps its last frame, a frame is drawn again only where it changed, and not at all when
    // nothing changed (drewLastFrame() is false then, and the window has nothing new to show).
    // Off by default: every frame is drawn whole.
    void setRetainedDrawing(bool on);
    bool isRetainedDrawing() const { return retained_; }
    bool drewLastFrame() const { return drewLastFrame_; }
    // How many clipped passes the last drawn frame took (0: it was drawn whole).
    size_t lastFramePasses() const { return lastPasses_; }
    // Where the last drawn frame changed, in frame pixels (GL convention, bottom-left origin):
    // the rectangles of its clipped passes; empty when it was drawn whole.
    const std::vector<Rect>& lastFrameDamage() const { return lastDamage_; }
    // The next frame is drawn whole (the window's picture was lost or damaged).
    void invalidateFrame() { haveLastFrame_ = false; }

    // --- services ------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_; }
    // Installs another scheduler (retained). Work scheduled on the old one stays there.
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return actionManager_; }
    void setActionManager(ActionManager* manager);
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }
    KeypadDispatcher* getKeypadDispatcher() { return &keypad_; }
    View* getOpenGLView() { return &view_; }
    // The renderer is owned by the platform layer; null renders nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Frames that run the game without drawing the running scene (a simulator that needs only
    // the game's logic). Render textures still draw through the renderer. On by default.
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }

    // --- geometry ------------------------------------------------------------------------
    // The design size (the size scenes and layers take).
    Size getWinSize() const;
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    // Window pixels (top-left origin) <-> design units (bottom-left origin).
    Vec2 convertToGL(const Vec2& pixel) const { return view_.pixelToDesign(pixel); }
    Vec2 convertToUI(const Vec2& design) const { return view_.designToPixel(design); }

private:
    Director();
    ~Director();
    void setNextScene();
    void purge();

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    TouchDispatcher* touchDispatcher_ = nullptr;
    KeypadDispatcher keypad_;
    View view_;
    Renderer* renderer_ = nullptr;
    bool retained_ = false;
    bool retainedStarted_ = false;
    size_t lastPasses_ = 0;
    std::vector<Rect> lastDamage_;
    uint64_t sceneDraws_ = 0;
    bool drewLastFrame_ = false;
    bool haveLastFrame_ = false;
    uint64_t lastTargetPushes_ = 0;
    const Renderer* lastRenderer_ = nullptr;
    std::unique_ptr<FrameRecorder> recorder_;
    FrameRecorder::Frame lastFrame_;

    std::vector<Scene*> scenes_;  // retained
    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // not retained: it is on the stack
    bool sendCleanupToScene_ = false;
    bool purgeRequested_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool drawing_ = true;
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
    Color4F clearColor_{0, 0, 0, 1};
};

}  // namespace engine

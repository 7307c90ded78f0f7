/*
 * Runs the frame loop and keeps the stack of scenes. Scene changes edit the retained stack and set
 * nextScene_; the switch itself waits for mainLoop, which then updates the scheduler, draws and
 * drains the frame pool, in that order. Ending works the same way, through a flag that makes the
 * next mainLoop call purge everything. Drawing goes straight to the renderer or, in retained mode,
 * records the frame, compares it with the last one and repaints just the changed places when that
 * is possible and worthwhile.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    g_director->purge();
    delete g_director;
    g_director = nullptr;
    // purge has drained this pool already; this pass releases what that drain or the director's
    // deletion queued.
    AutoreleasePool::framePool().drain();
}

Director::Director() {
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    scheduler_->scheduleUpdate(actionManager_, Scheduler::kPrioritySystem, false);
    touchDispatcher_ = new TouchDispatcher();
    view_.setTouchDispatcher(touchDispatcher_);
    // Until a platform says otherwise, a 768 x 1280 portrait window shows the design 1:1.
    view_.setFrameSize(Size(768, 1280));
    view_.setDesignResolutionSize(768, 1280, ResolutionPolicy::NoBorder);
}

Director::~Director() {
    view_.setTouchDispatcher(nullptr);
    touchDispatcher_->removeAllDelegates();
    touchDispatcher_->release();
    scheduler_->unscheduleAllForTarget(actionManager_);
    actionManager_->release();
    scheduler_->release();
}

Size Director::getWinSize() const { return view_.getDesignResolutionSize(); }

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == scheduler_) return;
    scheduler->retain();
    scheduler_->release();
    scheduler_ = scheduler;
}

void Director::setActionManager(ActionManager* manager) {
    if (!manager || manager == actionManager_) return;
    manager->retain();
    actionManager_->release();
    actionManager_ = manager;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "runWithScene: null scene");
    ENGINE_ASSERT(runningScene_ == nullptr && scenes_.empty(), "runWithScene: a scene is already running");
    if (!scene || !scenes_.empty()) return;
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "replaceScene: null scene");
    if (!scene) return;
    if (scenes_.empty()) {
        pushScene(scene);
        return;
    }
    // Retained first, so that replacing the top scene with itself cannot delete it.
    scene->retain();
    scenes_.back()->release();
    scenes_.back() = scene;
    sendCleanupToScene_ = true;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    ENGINE_ASSERT(scene != nullptr, "pushScene: null scene");
    if (!scene) return;
    // The scene being covered exits but is not cleaned up, since popScene may bring it back.
    sendCleanupToScene_ = false;
    scene->retain();
    scenes_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    ENGINE_ASSERT(runningScene_ != nullptr || !scenes_.empty(), "popScene: no scene");
    if (scenes_.empty()) return;
    if (scenes_.size() == 1) {
        end();
        return;
    }
    Scene* top = scenes_.back();
    scenes_.pop_back();
    // The running scene stays retained by runningScene_ until the switch and is cleaned up
    // then; any other popped scene was covered (already exited) and is cleaned up now.
    if (top != runningScene_) {
        if (top->isRunning()) top->onExit();
        top->cleanup();
    }
    top->release();
    sendCleanupToScene_ = true;
    nextScene_ = scenes_.back();
}

// The level is the number of scenes to keep: with 4 stacked, level 2 drops the upper two, and
// level 4 or more does nothing.
void Director::popToSceneStackLevel(int level) {
    if (level <= 0) {
        end();
        return;
    }
    if (static_cast<size_t>(level) >= scenes_.size()) return;
    while (scenes_.size() > static_cast<size_t>(level)) {
        Scene* top = scenes_.back();
        scenes_.pop_back();
        if (top != runningScene_ && top->isRunning()) {
            top->onExit();
        }
        if (top != runningScene_) top->cleanup();
        top->release();
    }
    sendCleanupToScene_ = true;
    nextScene_ = scenes_.back();
}

// The teardown waits for the next mainLoop call, so a scene may ask for it from its own update.
void Director::end() { purgeRequested_ = true; }

// Pausing holds back the scheduler's updates; scene switches and drawing go on.
void Director::pause() {
    if (paused_) return;
    paused_ = true;
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    deltaTime_ = 0;
}

// Going from scene A through a transition to scene B takes two calls: the first enters the
// transition and leaves A's exit to it, the second exits the transition and does not enter B
// again.
void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    bool runningIsTransition = dynamic_cast<TransitionScene*>(runningScene_) != nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    // Pushing a scene and popping it before the next frame makes the running scene the next one
    // again, with nothing to exit or enter.
    if (next == runningScene_) return;

    // A transition takes over the outgoing scene's exit; a scene brought in by a transition
    // has already entered.
    Scene* old = runningScene_;
    runningScene_ = nullptr;
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
    }
    // This is the running scene's own reference, apart from the stack's; it keeps the scene alive
    // when it is popped or replaced before the switch.
    next->retain();
    runningScene_ = next;
    if (old) old->release();
    if (!runningIsTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    if (purgeRequested_) {
        purge();
        return;
    }
    if (ended_) return;
    if (!animating_) {
        AutoreleasePool::framePool().drain();
        return;
    }
    ++totalFrames_;
    deltaTime_ = dt;
    // Switching before the update lets the new scene be updated and drawn in this same frame.
    if (nextScene_) setNextScene();
    if (!paused_) scheduler_->update(dt);
    drawScene();
    AutoreleasePool::framePool().drain();
}

void Director::setRetainedDrawing(bool on) {
    retained_ = on;
    retainedStarted_ = false;
    haveLastFrame_ = false;
    if (on && !recorder_) recorder_ = std::make_unique<FrameRecorder>();
}

// In retained mode, with a renderer that supports it, the first frame is drawn directly, the
// second has no recording to compare with and is drawn whole, and from the third on a partial
// repaint is possible. drewLastFrame_ stays false when nothing was drawn.
void Director::drawScene() {
    ++sceneDraws_;
    drewLastFrame_ = false;
    lastPasses_ = 0;
    lastDamage_.clear();
    if (!renderer_ || !drawing_) return;
    FrameSetup setup;
    Rect vp = view_.getViewportRect();
    setup.viewportX = static_cast<int>(vp.origin.x);
    setup.viewportY = static_cast<int>(vp.origin.y);
    setup.viewportWidth = static_cast<int>(vp.size.width);
    setup.viewportHeight = static_cast<int>(vp.size.height);
    setup.designSize = view_.getDesignResolutionSize();
    setup.frameSize = view_.getFrameSize();
    setup.clearColor = clearColor_;
    auto drawAll = [&] {
        renderer_->beginFrame(setup);
        if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity(), false);
        renderer_->endFrame();
    };
    if (!retained_ || !renderer_->supportsRetainedFrames() || !retainedStarted_) {
        // The very first frame goes straight to the screen: the kept copy and the copying
        // cost a little more the first time, and the start of the program waits for this one.
        if (retained_) retainedStarted_ = true;
        drawAll();
        drewLastFrame_ = true;
        return;
    }

    // What this frame would draw, against what the kept frame shows.
    recorder_->beginFrame(setup);
    if (runningScene_) runningScene_->visit(*recorder_, AffineTransform::identity(), false);
    FrameRecorder::Frame now = recorder_->take();
    const bool kept = renderer_->beginRetained(setup);
    std::vector<Rect> changed;
    // A partial repaint needs all of these to hold; with a different renderer, render targets
    // pushed since the last frame, or differences that cannot be listed, the frame is drawn whole.
    bool partial = kept && haveLastFrame_ && lastRenderer_ == renderer_ &&
                   renderer_->renderTargetPushes() == lastTargetPushes_ &&
                   FrameRecorder::changes(lastFrame_, now, changed);
    std::vector<Rect> clips;
    if (partial) {
        if (changed.empty()) {
            lastFrame_ = std::move(now);
            return;  // nothing moved: nothing to draw or show
        }
        // Up to twelve places: a board's outline that pulses keeps its four sides apart from a
        // hint on the board and the status bar's buttons, instead of one box over all of them.
        clips = damageInPixels(changed, setup, 2.0f, 12);
        // On a 768 x 1280 frame the limit below is 589,824 pixels: a single 768 x 800 clip covers
        // 614,400 and so leads to a whole pass.
        float area = 0;
        for (const Rect& r : clips) area += r.size.width * r.size.height;
        // Mostly changed: one whole pass costs less than several clipped ones.
        if (area > 0.6f * setup.frameSize.width * setup.frameSize.height) partial = false;
    }
    if (partial) {
        lastPasses_ = clips.size();
        for (const Rect& clip : clips) {
            renderer_->setFrameClip(&clip);
            drawAll();
        }
        renderer_->setFrameClip(nullptr);
        lastDamage_ = std::move(clips);
    } else {
        renderer_->setFrameClip(nullptr);
        drawAll();
    }
    renderer_->presentRetained();
    lastFrame_ = std::move(now);
    haveLastFrame_ = true;
    lastRenderer_ = renderer_;
    // Read after drawing, so that this frame's own pushes do not count as a change when the next
    // frame is compared.
    lastTargetPushes_ = renderer_->renderTargetPushes();
    drewLastFrame_ = true;
}

void Director::purge() {
    purgeRequested_ = false;
    // Touches are cancelled first, while the scenes and touch delegates are still in place.
    view_.cancelAllTouches();
    Scene* running = runningScene_;
    runningScene_ = nullptr;
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
    }
    nextScene_ = nullptr;
    // Covered scenes exited when they were covered; they are cleaned up now.
    std::vector<Scene*> stack;
    // The stack is detached before the loop, so a callback that changes scenes_ cannot disturb the
    // iteration.
    stack.swap(scenes_);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        // The running scene was cleaned up above; here it loses just the stack's reference, and
        // its own is dropped after the loop.
        if (*it != running) {
            if ((*it)->isRunning()) (*it)->onExit();
            (*it)->cleanup();
        }
        (*it)->release();
    }
    if (running) running->release();
    scheduler_->unscheduleAll();
    touchDispatcher_->removeAllDelegates();
    // From now on mainLoop returns early without draining, so the pool gets its drain here.
    ended_ = true;
    AutoreleasePool::framePool().drain();
}

}  // namespace engine

/*
 * Runs two scenes at once and ends by asking the director to replace the transition with the
 * incoming one. Both scenes are retained members rather than children, so enter, exit, cleanup and
 * drawing are passed on to them by hand. A slide places them on entry, moves them in update()
 * until its time is up and then calls finish(). The outgoing scene's exit and the incoming scene's
 * finished notice follow in onExit().
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* in) {
    auto* t = new TransitionScene();
    if (!t->initWithDuration(duration, in)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (!in) {
        ENGINE_LOGE("director", "transition without an incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Director* d = Director::getInstance();
    Scene* out = d->getRunningScene();
    if (in == out) {
        ENGINE_LOGE("director", "transition into the scene that is already running");
        return false;
    }
    duration_ = std::max(0.0f, duration);
    inScene_ = in;
    inScene_->retain();
    // With nothing running, an empty scene takes the outgoing place, so the other methods can use
    // outScene_ without a null check.
    outScene_ = out ? out : Scene::create();
    outScene_->retain();
    // A virtual call, made here rather than in the constructor so that a subclass's choice takes
    // effect.
    sceneOrder();
    return true;
}

TransitionScene::~TransitionScene() {
    safeRelease(inScene_);
    safeRelease(outScene_);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    cleanupOutScene_ = Director::getInstance()->isSendCleanupToScene();
    // Touches stay off while scenes move.
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    // onEnter() told the outgoing scene only that its exit had started; the exit itself happens
    // here, unless the scene has already stopped running. The incoming scene entered back then and
    // now gets just the finished notice.
    if (outScene_->isRunning()) outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOutScene_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    Scene::visit(renderer, parentToWorld, parentDirty);
    if (inSceneOnTop_) {
        outScene_->visit(renderer, parentToWorld, parentDirty);
        inScene_->visit(renderer, parentToWorld, parentDirty);
    } else {
        inScene_->visit(renderer, parentToWorld, parentDirty);
        outScene_->visit(renderer, parentToWorld, parentDirty);
    }
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    inScene_->setVisible(true);
    // Clears what an animation may have left on the scenes, as finish() can also be called before
    // the movement is done.
    inScene_->setPosition(Vec2());
    inScene_->setScale(1.0f);
    inScene_->setRotation(0);
    outScene_->setVisible(false);
    outScene_->setPosition(Vec2());
    outScene_->setScale(1.0f);
    outScene_->setRotation(0);
    Director::getInstance()->replaceScene(inScene_);
}

// ----- slide in -------------------------------------------------------------------------------

TransitionSlideIn* TransitionSlideIn::create(float duration, Scene* in, Edge from) {
    auto* t = new TransitionSlideIn();
    if (!t->initSlide(duration, in, from)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionSlideIn::initSlide(float duration, Scene* in, Edge from) {
    edge_ = from;
    return initWithDuration(duration, in);
}

Vec2 TransitionSlideIn::startOffset() const {
    Size win = Director::getInstance()->getWinSize();
    switch (edge_) {
        case Edge::Left: return Vec2(-win.width, 0);
        case Edge::Right: return Vec2(win.width, 0);
        case Edge::Top: return Vec2(0, win.height);
        case Edge::Bottom: return Vec2(0, -win.height);
    }
    return Vec2();
}

void TransitionSlideIn::place(float progress) {
    // Ease out (quadratic): fast start, gentle arrival.
    float e = 1.0f - (1.0f - progress) * (1.0f - progress);
    // At progress 0.5, e is 0.75: from the right edge of a 480-wide window the incoming scene is
    // at 120 and the outgoing one at -360. They stay one window apart throughout, so their edges
    // meet.
    Vec2 start = startOffset();
    inScene_->setPosition(start * (1.0f - e));
    outScene_->setPosition(start * -e);
}

void TransitionSlideIn::onEnter() {
    TransitionScene::onEnter();
    elapsed_ = 0;
    // Puts the incoming scene off screen at once; otherwise it could be drawn at its rest position
    // before the first update.
    place(0);
    scheduleUpdate();
}

void TransitionSlideIn::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // A zero duration goes straight to the end without a division by zero; the cap keeps a long
    // last step from overshooting.
    float p = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
    place(p);
    if (p >= 1.0f) {
        unscheduleUpdate();
        finish();
    }
}

// Each edge class needs its own create() because it must build that very class, whose className()
// differs; the steps match TransitionSlideIn::create with a fixed edge.
#define ENGINE_SLIDE_CREATE(Cls, EdgeValue)                  \
    Cls* Cls::create(float duration, Scene* in) {            \
        auto* t = new Cls();                                 \
        if (!t->initSlide(duration, in, Edge::EdgeValue)) {  \
            delete t;                                        \
            return nullptr;                                  \
        }                                                    \
        t->autorelease();                                    \
        return t;                                            \
    }
ENGINE_SLIDE_CREATE(TransitionSlideInL, Left)
ENGINE_SLIDE_CREATE(TransitionSlideInR, Right)
ENGINE_SLIDE_CREATE(TransitionSlideInT, Top)
ENGINE_SLIDE_CREATE(TransitionSlideInB, Bottom)
#undef ENGINE_SLIDE_CREATE

}  // namespace engine

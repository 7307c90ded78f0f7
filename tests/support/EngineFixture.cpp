/*
 * Brackets a test between two destructions of the director and passes scenes and touches to it in
 * between. The live-object count is read after the old director is gone, to keep its objects out
 * of the baseline.
 */
#include "EngineFixture.h"

#include "engine/base/Ref.h"

using namespace engine;

namespace enginetest {

void EngineFixture::SetUp() {
    Director::destroyInstance();
    liveAtStart_ = Ref::liveCount();
    director()->setRenderer(&renderer_);
}

void EngineFixture::TearDown() {
    director()->setRenderer(nullptr);
    Director::destroyInstance();
    // Comes last, so that objects autoreleased while the director goes down are drained too.
    AutoreleasePool::framePool().drain();
}

Scene* EngineFixture::runScene(Scene* scene) {
    // A scene may be on the stack without running yet; in that case too the new scene replaces it.
    if (director()->getRunningScene() || director()->getSceneCount() > 0) {
        director()->replaceScene(scene);
    } else {
        director()->runWithScene(scene);
    }
    frame();
    return scene;
}

static void feed(void (View::*fn)(int, const int[], const float[], const float[]), int id, float x, float y) {
    View* v = Director::getInstance()->getOpenGLView();
    // One touch per call, so the addresses of single values serve as arrays of length 1.
    Vec2 p = v->designToPixel(Vec2(x, y));
    (v->*fn)(1, &id, &p.x, &p.y);
}

void EngineFixture::touchBegin(int id, float x, float y) { feed(&View::handleTouchesBegin, id, x, y); }
void EngineFixture::touchMove(int id, float x, float y) { feed(&View::handleTouchesMove, id, x, y); }
void EngineFixture::touchEnd(int id, float x, float y) { feed(&View::handleTouchesEnd, id, x, y); }
void EngineFixture::touchCancel(int id, float x, float y) { feed(&View::handleTouchesCancel, id, x, y); }

}  // namespace enginetest

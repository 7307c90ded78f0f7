/*
 * Wraps the engine's render texture in factories that share one init path, and offers a screen
 * capture and a forced redraw of the current scene.
 */
#include "ZuRenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

ZuRenderTexture* ZuRenderTexture::create(int w, int h) { return create(w, h, engine::PixelFormat::RGBA8888); }

ZuRenderTexture* ZuRenderTexture::create(int w, int h, engine::PixelFormat format) {
    auto* t = new ZuRenderTexture();
    if (!t->initWithSize(w, h, format)) {
        // A failed object has not reached the autorelease pool, so it is deleted here directly.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

ZuRenderTexture* ZuRenderTexture::create(int w, int h, engine::PixelFormat format, ZuDepthStencil depthStencil) {
    if (depthStencil != ZuDepthStencil::kNone)
        ENGINE_LOGW("zuveno", "render textures have no depth or stencil buffer; drawing goes on without");
    return create(w, h, format);
}

engine::Image zu_screen_image() {
    engine::Image image;
    std::string error;
    if (!engine::captureScreen(image, error)) ENGINE_LOGW("zuveno", "screen capture: %s", error.c_str());
    return image;
}

void zu_draw_screen_no_update() {
    engine::Director* d = engine::Director::getInstance();
    // A director that was already paused stays paused afterwards; otherwise the pause lasts just
    // for the two draws.
    bool wasPaused = d->isPaused();
    if (!wasPaused) d->pause();
    d->drawScene();
    d->drawScene();
    if (!wasPaused) d->resume();
}

/*
 * Pairs an off-screen texture with a child sprite that shows it, and redirects drawing by pushing
 * that texture as the renderer's target and popping it later. begin() remembers the renderer it
 * pushed onto, and clear() and render() use that one until end() lets it go. Reading pixels reuses
 * an open begin/end pair or pushes the target just for the read. captureScreen works apart from
 * the class, on the director's renderer directly.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* r = new RenderTexture();
    if (!r->initWithSize(width, height, format)) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    if (!Node::init()) return false;
    texture_ = Texture2D::createRenderTarget(width, height, format);
    if (!texture_) {
        ENGINE_LOGE("render", "cannot make a %dx%d render texture", width, height);
        return false;
    }
    // This reference belongs to the node and is dropped in the destructor, which also covers a
    // failure further down, since create() then deletes the half-built node.
    texture_->retain();
    format_ = format;
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    // GL fills targets bottom row first.
    sprite_->setFlippedY(true);
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() {
    // A node destroyed between begin() and end() must pop its target before it gives up its
    // reference to the texture.
    if (drawing_) end();
    safeRelease(texture_);
}

Renderer* RenderTexture::getRenderer() const { return Director::getInstance()->getRenderer(); }

bool RenderTexture::begin() {
    if (drawing_) {
        ENGINE_LOGW("render", "render texture begun twice");
        // Nothing is pushed a second time, so calls don't nest: after two begin() calls the first
        // end() closes the drawing and the second does nothing.
        return true;
    }
    Renderer* r = getRenderer();
    if (!r) {
        ENGINE_LOGW("render", "render texture drawn with no renderer");
        return false;
    }
    if (!r->pushRenderTarget(texture_)) return false;
    // Set only after the push succeeded, so end() never pops a target that was not pushed.
    drawing_ = true;
    drawingRenderer_ = r;
    return true;
}

bool RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (!begin()) return false;
    drawingRenderer_->clear(Color4F(r, g, b, a));
    return true;
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    // The renderer may have changed since begin (the platform swapped it): only pop our own.
    if (drawingRenderer_ == getRenderer()) drawingRenderer_->popRenderTarget();
    drawingRenderer_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) {
        drawingRenderer_->clear(Color4F(r, g, b, a));
        return;
    }
    if (beginWithClear(r, g, b, a)) end();
}

void RenderTexture::render(Node* node) {
    if (!node) return;
    if (!drawing_) {
        ENGINE_LOGW("render", "render texture: render() outside begin/end");
        return;
    }
    // Starting from the identity leaves out the transforms of the node's ancestors.
    node->visit(*drawingRenderer_, AffineTransform::identity(), true);
}

bool RenderTexture::newImage(Image& out) {
    Renderer* r = getRenderer();
    if (!r) return false;
    bool pushed = false;
    // Inside begin/end the texture is already the target, so it is neither pushed nor popped here
    // and drawing can go on after the read.
    if (!drawing_) {
        if (!r->pushRenderTarget(texture_)) return false;
        pushed = true;
    }
    bool ok = r->readPixels(out.rgba, out.width, out.height);
    if (pushed) r->popRenderTarget();
    if (!ok) {
        // Drops whatever the failed read left, so the caller gets an empty image.
        out = Image();
        ENGINE_LOGW("render", "the %s renderer keeps no pixels to read", r->name());
    }
    return ok;
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image img;
    if (!newImage(img)) return false;
    std::string error;
    if (!writePngFile(img, path, error)) {
        ENGINE_LOGE("render", "%s", error.c_str());
        return false;
    }
    return true;
}

bool captureScreen(Image& out, std::string& error) {
    Director* d = Director::getInstance();
    Renderer* r = d->getRenderer();
    if (!r) {
        error = "no renderer";
        return false;
    }
    d->drawScene();
    if (!r->readPixels(out.rgba, out.width, out.height)) {
        out = Image();
        error = std::string("the ") + r->name() + " renderer keeps no pixels";
        return false;
    }
    return true;
}

}  // namespace engine

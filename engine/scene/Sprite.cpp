/*
 * Turns a rectangle of a texture into four textured corners and submits them to the renderer as
 * one quad. Sprites made from a texture or a frame are set up through the same setters that change
 * them later. Those setters mark the kept corners stale, and refreshQuad rebuilds them at the next
 * draw or getLocalQuad that needs them. Tint and opacity stay out of the kept corners and are
 * worked out at each use, so a fade does not force a rebuild.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
// Autorelease comes only after `initialise` succeeds: a sprite already in the pool could not be
// deleted here, as the pool would release it again later.
template <class F>
Sprite* make(F&& initialise) {
    auto* s = new Sprite();
    if (!initialise(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) {
        ENGINE_LOGE("sprite", "no sprite: cannot load %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(t);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) {
        ENGINE_LOGE("sprite", "no sprite: cannot load %s", file.c_str());
        return nullptr;
    }
    return createWithTexture(t, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        ENGINE_LOGE("sprite", "no sprite: null texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        ENGINE_LOGE("sprite", "no sprite: null texture");
        return nullptr;
    }
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        ENGINE_LOGE("sprite", "no sprite: null sprite frame");
        return nullptr;
    }
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        ENGINE_LOGE("sprite", "no sprite: unknown frame %s", name.c_str());
        return nullptr;
    }
    Sprite* s = createWithSpriteFrame(f);
    // A frame stored under an alias still carries its first name, so the name asked for replaces
    // the one copied from the frame.
    if (s) s->frameName_ = name;
    return s;
}

Sprite::~Sprite() { safeRelease(texture_); }

bool Sprite::init() {
    if (!Node::init()) return false;
    anchorPoint_ = Vec2(0.5f, 0.5f);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::updateBlendForTexture() {
    blend_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::kAlphaPremultiplied
                                                              : BlendFunc::kAlphaNonPremultiplied;
}

// A real change of texture also picks the blend function again, replacing one given to
// setBlendFunc; setting the same texture returns early and keeps it. The new texture is retained
// before the old one is released, so that release cannot free it.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    safeRetain(texture);
    safeRelease(texture_);
    texture_ = texture;
    geometryChanged();
    updateBlendForTexture();
    // Once a rectangle is set it survives a texture change, so a caller swapping to a texture with
    // another layout must set the rectangle as well.
    if (texture_ && !hasRect_) setTextureRect(Rect(Vec2(), texture_->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    hasRect_ = true;
    rect_ = rect;
    rectRotated_ = rotated;
    geometryChanged();
    // The content size has to be in place before the offset is computed, because
    // updateOffsetPosition centres the rectangle inside it.
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

void Sprite::updateOffsetPosition() {
    // The trimmed picture sits centred in the untrimmed size, moved by the frame's offset.
    float ox = flipX_ ? -unflippedOffsetFromCenter_.x : unflippedOffsetFromCenter_.x;
    float oy = flipY_ ? -unflippedOffsetFromCenter_.y : unflippedOffsetFromCenter_.y;
    const Vec2 before = offsetPosition_;
    // With an untrimmed width of 100, a trimmed width of 60 and an offset of 5, the left edge lies
    // at 5 + 20 = 25; flipped, it lies at -5 + 20 = 15, which mirrors the 15 units that were free
    // on the right.
    offsetPosition_.x = ox + (contentSize_.width - rect_.size.width) / 2;
    offsetPosition_.y = oy + (contentSize_.height - rect_.size.height) / 2;
    if (!(offsetPosition_ == before)) geometryChanged();
}

// Some sprites set their flip every frame: only a real change drops the kept corners.
void Sprite::setFlippedX(bool on) {
    // An untrimmed picture keeps its offset when flipped, so updateOffsetPosition would not notice
    // the change, yet the texture coordinates must still be swapped.
    if (on != flipX_) geometryChanged();
    flipX_ = on;
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool on) {
    if (on != flipY_) geometryChanged();
    flipY_ = on;
    updateOffsetPosition();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frameName_ = frame->getName();
    // Stored ahead of the setTextureRect call below, which derives the final offset from it.
    unflippedOffsetFromCenter_ = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        ENGINE_LOGE("sprite", "unknown frame %s", frameName.c_str());
        return false;
    }
    setSpriteFrame(f);
    frameName_ = frameName;
    return true;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    // The current content size serves as the frame's untrimmed size, so a size set on the node
    // after its frame shows up here.
    SpriteFrame* f = SpriteFrame::create(texture_, rect_, rectRotated_, unflippedOffsetFromCenter_, contentSize_);
    if (f) f->setName(frameName_);
    return f;
}

// Compares texture, rectangle, rotation and offset but not the name, so a frame matches under any
// of its aliases.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffsetFromCenter_;
}

bool Sprite::getLocalQuad(Vertex q[4]) const {
    if (!texture_) return false;
    refreshQuad();
    const Color4B c = quadColor();
    for (int i = 0; i < 4; ++i) {
        q[i] = quad_[i];
        q[i].color = c;
    }
    return true;
}

void Sprite::refreshQuad() const {
    const float tw = static_cast<float>(texture_->getPixelsWide()), th = static_cast<float>(texture_->getPixelsHigh());
    // The pixel size is part of the key because the coordinates are divided by it: the same
    // texture object with a new size needs new ones.
    if (quadValid_ && quadTexture_ == texture_ && quadTw_ == tw && quadTh_ == th) return;
    Vertex* k = quad_;
    const float x0 = offsetPosition_.x, y0 = offsetPosition_.y;
    const float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    k[0].pos = Vec2(x0, y0);
    k[1].pos = Vec2(x1, y0);
    k[2].pos = Vec2(x0, y1);
    k[3].pos = Vec2(x1, y1);
    // rect_ keeps the picture's upright size even when it is stored turned. A 30 by 50 picture at
    // (10, 20) therefore covers x 10 to 60 and y 20 to 50 in the texture, and a horizontal flip
    // swaps top and bottom there.
    if (rectRotated_) {
        // Stored turned clockwise: the picture's width runs down the texture.
        float left = rect_.origin.x / tw, right = (rect_.origin.x + rect_.size.height) / tw;
        float top = rect_.origin.y / th, bottom = (rect_.origin.y + rect_.size.width) / th;
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        k[0].u = left;  k[0].v = top;
        k[1].u = left;  k[1].v = bottom;
        k[2].u = right; k[2].v = top;
        k[3].u = right; k[3].v = bottom;
    } else {
        float left = rect_.origin.x / tw, right = (rect_.origin.x + rect_.size.width) / tw;
        float top = rect_.origin.y / th, bottom = (rect_.origin.y + rect_.size.height) / th;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        // Node space has y up while v grows down the texture, so the lower corners take the larger
        // v.
        k[0].u = left;  k[0].v = bottom;
        k[1].u = right; k[1].v = bottom;
        k[2].u = left;  k[2].v = top;
        k[3].u = right; k[3].v = top;
    }
    quadTexture_ = texture_;
    quadTw_ = tw;
    quadTh_ = th;
    quadValid_ = true;
}

Color4B Sprite::quadColor() const {
    Color4B c(displayedColor_, displayedOpacity_);
    if (opacityModifyRGB_ && texture_->hasPremultipliedAlpha()) {
        // Scales the colour to match premultiplied texels; alpha itself stays as it is. A channel
        // of 200 at opacity 128 becomes 200 * 128 / 255 = 100, rounded down, and the product is
        // computed as int, so it cannot overflow.
        c.r = static_cast<uint8_t>(c.r * displayedOpacity_ / 255);
        c.g = static_cast<uint8_t>(c.g * displayedOpacity_ / 255);
        c.b = static_cast<uint8_t>(c.b * displayedOpacity_ / 255);
    }
    return c;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& m) {
    if (!texture_) return;
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // A renderer that reads no vertices still gets the call with its texture, blend and quad
    // count, but the corner work is skipped and the vertex pointer is null.
    if (!renderer.readsVertices()) {
        renderer.drawQuads(texture_, nullptr, 1, blend_, ProgramKind::PositionTextureColor, this);
        return;
    }
    refreshQuad();
    const Color4B c = quadColor();
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        // Transforms into a local copy, so the kept corners stay in node space and remain valid
        // when the node moves.
        q[i].pos = m.apply(quad_[i].pos);
        q[i].color = c;
        q[i].u = quad_[i].u;
        q[i].v = quad_[i].v;
    }
    renderer.drawQuads(texture_, q, 1, blend_, ProgramKind::PositionTextureColor, this);
}

void Sprite::writeTreeFields(JsonWriter& out) const {
    if (!frameName_.empty()) out.key("frame").value(frameName_);
}

}  // namespace engine

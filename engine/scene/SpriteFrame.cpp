/*
 * Creates, copies and destroys sprite frames; each frame keeps one retain on its texture from
 * create() until its destructor.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

// With no offset and an original size equal to the rectangle's, the frame counts as untrimmed and
// upright.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) {
        ENGINE_LOGE("sprite", "sprite frame without a texture");
        return nullptr;
    }
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    texture->retain();
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() { safeRelease(texture_); }

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* f = create(texture_, rect_, rotated_, offset_, originalSize_);
    // create() leaves the name empty, so it is copied separately.
    if (f) f->name_ = name_;
    return f;
}

}  // namespace engine

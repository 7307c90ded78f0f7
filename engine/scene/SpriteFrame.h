#pragma once
// A picture inside a texture: its rectangle (in texture pixels, top-left origin), whether the
// packer stored it turned 90 degrees clockwise, and for trimmed pictures the offset of the
// trimmed rectangle's centre from the untrimmed centre (y up) and the untrimmed size.
// `create` returns an autoreleased frame that retains its texture; null without a texture.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    // The name the frame cache first stored it under (empty for frames made elsewhere).
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // A new autoreleased frame with the same texture and geometry.
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine

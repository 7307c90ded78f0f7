#pragma once
// A textured rectangle: a sprite frame (or a texture and rectangle) drawn at the node's content
// size, with trimmed frames placed at their offset inside the untrimmed size, flips, tint,
// opacity and blend function. Consecutive sprites of one texture batch into one draw call.
//
// `create*` return autoreleased sprites, or null (with a "sprite" log line) when the file,
// texture or frame is missing. The scene tree records the frame name under "frame".
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;
    const char* className() const override { return "Sprite"; }

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    Texture2D* getTexture() const { return texture_; }
    // Changes the texture; a sprite without a rectangle yet takes the whole texture.
    virtual void setTexture(Texture2D* texture);
    // The rectangle in texture pixels; the content size becomes `untrimmedSize`.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the drawn rectangle's bottom-left corner lies inside the content size.
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // Null when the frame name is unknown (the sprite keeps its picture).
    bool setSpriteFrame(const std::string& frameName);
    // A new autoreleased frame describing what the sprite shows.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The frame name shown, when it came from the frame cache; else empty.
    const std::string& getFrameName() const { return frameName_; }

    // A flip mirrors the picture and a trimmed picture's place inside the content size.
    void setFlippedX(bool on);
    void setFlippedY(bool on);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // With premultiplied textures the tint is multiplied by opacity (the default).
    void setOpacityModifyRGB(bool on) { opacityModifyRGB_ = on; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // The four corners (bl, br, tl, tr) in the node's own space, with texture coordinates and
    // the displayed colour; false without a texture.
    bool getLocalQuad(Vertex out[4]) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void writeTreeFields(JsonWriter& out) const override;

protected:
    void updateBlendForTexture();
    void updateOffsetPosition();
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 offsetPosition_;
    Vec2 unflippedOffsetFromCenter_;
    bool flipX_ = false, flipY_ = false;
    bool opacityModifyRGB_ = true;
    bool hasRect_ = false;
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    std::string frameName_;
    // Corners and texture coordinates of the last getLocalQuad, kept until the rectangle, the
    // offset, a flip or the texture (or its size) changes: most sprites keep them for life.
    void geometryChanged() { quadValid_ = false; }
    void refreshQuad() const;      // texture_ must be set
    Color4B quadColor() const;     // the displayed colour as drawn; texture_ must be set
    mutable Vertex quad_[4];
    mutable const Texture2D* quadTexture_ = nullptr;
    mutable float quadTw_ = 0, quadTh_ = 0;
    mutable bool quadValid_ = false;
};

}  // namespace engine

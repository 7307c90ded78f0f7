#pragma once
// A label drawn from a bitmap font (text ".fnt" plus page pictures): UTF-8 text laid out with
// kerning, an optional width limit and an alignment, tinted by the node's colour and opacity.
// Anchor (0.5, 0.5) by default; the content size is the laid-out text's size.
//
// `create` returns an autoreleased label, or null with an "fnt" log line when the font file or
// one of its pages cannot be loaded. Parsed fonts are shared between labels until
// purgeCachedData(). The scene tree records the text under "text".
#include <memory>
#include <string>
#include <vector>

#include "engine/io/formats/BMFontLayout.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class LabelBMFont : public Node {
public:
    static constexpr float kAutomaticWidth = -1;
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = kAutomaticWidth,
                               TextAlignment alignment = TextAlignment::Left, const Vec2& imageOffset = Vec2());
    ~LabelBMFont() override;
    const char* className() const override { return "LabelBMFont"; }
    bool initWithString(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment,
                        const Vec2& imageOffset);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return alignment_; }
    const std::string& getFntFile() const { return fntFile_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setOpacityModifyRGB(bool on) { opacityModifyRGB_ = on; }
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // Where each character went (label space, y up), for callers that place things on letters.
    const TextLayout& getLayout() const { return *layout_; }
    // The font's line height in label units.
    float getLineHeight() const { return layout_->lineHeight; }

    // Drops the parsed fonts shared by labels (textures stay in the texture cache).
    static void purgeCachedData();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void writeTreeFields(JsonWriter& out) const override;

    // A parsed font with its page textures (shared, immutable).
    struct Font;

private:
    void relayout();
    std::shared_ptr<const Font> font_;
    std::string text_;
    std::string fntFile_;
    float width_ = kAutomaticWidth;
    TextAlignment alignment_ = TextAlignment::Left;
    Vec2 imageOffset_;
    // Shared with the font's kept layouts and other labels of the same text; never null.
    static std::shared_ptr<const TextLayout> noLayout();
    std::shared_ptr<const TextLayout> layout_ = noLayout();
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    bool opacityModifyRGB_ = true;
    std::vector<Vertex> vertices_;  // reused between frames
    // The glyph quads in label space with their texture coordinates, page after page (page p
    // holds [pageEnds_[p-1], pageEnds_[p])), built once per layout: a frame only transforms.
    void buildLocalQuads();
    std::vector<Vertex> local_;
    std::vector<size_t> pageEnds_;
    bool localValid_ = false;
};

}  // namespace engine

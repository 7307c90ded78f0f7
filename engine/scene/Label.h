#pragma once
// A text label drawn from a TrueType font (stb_truetype): the text is rasterised into its own
// texture, white with coverage as alpha, and shown as a sprite tinted by the node's colour, so
// the texture can also serve other sprites. Lines break at '\n' and, with a box width, at
// spaces or between CJK characters; lines align left, centre or right within the box.
//
// Fonts: a font file name (".ttf"/".ttc") that resolves is used; any other name ("Arial")
// gets the default, WenQuanYi Micro Hei (covers Chinese), with DejaVu Sans for characters it
// lacks. `create` returns an autoreleased label, or null with a "label" log line when no font
// can be read. The scene tree records the text under "text".
#include <string>

#include "engine/scene/Sprite.h"

namespace engine {

enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

class Label : public Sprite {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `dimensions` (0, 0) sizes the label to its text; a width alone wraps at it.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                         TextVAlignment vAlign = TextVAlignment::Top);
    const char* className() const override { return "Label"; }
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size);
    void setDimensions(const Size& d);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    // Characters neither font has (drawn as the missing-glyph box) in the last rendering.
    int missingGlyphCount() const { return missingGlyphs_; }

    // Drops the font files read so far.
    static void purgeCachedData();

    void writeTreeFields(JsonWriter& out) const override;

private:
    bool render();
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    int missingGlyphs_ = 0;
};

}  // namespace engine

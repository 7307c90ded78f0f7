#pragma once
// Glyph layout for the bitmap-font label: where each character's quad goes, line widths and
// the label's content size, from UTF-8 text, a width limit and an alignment. Pure data.
//
// Rules: '\n' starts a new line ('\r' is ignored). With a width limit, a line breaks at its
// last space when the next glyph would pass the limit (that space and the spaces after it are
// dropped); a word longer than the limit breaks between characters. Kerning applies between
// neighbours on a line. Characters the font lacks take no room and are skipped; each one is
// logged once per font under "fnt". Invalid UTF-8 bytes read as U+FFFD (skipped likewise
// when the font has no such glyph).
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/io/formats/BMFontData.h"

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct GlyphPlacement {
    char32_t codepoint = 0;
    // Index of the character in the decoded text, counting missing ones and line breaks: the
    // label keeps one sprite per index so callers can reach a letter by its place.
    size_t index = 0;
    int line = 0;
    int page = 0;
    // The glyph's picture on its page in texture pixels (origin top-left, y down), moved by
    // the label's image offset.
    Rect textureRect;
    // The quad in label space: origin at the label's bottom-left, y up, in font pixels.
    // A sprite anchored at its centre goes at (quad.midX(), quad.midY()).
    Rect quad;
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;
    std::vector<float> lineWidths;  // before alignment
    // Content size: width = the width limit when one is set (lines align inside it; a wider
    // unbreakable line widens it), else the widest line; height = lines × lineHeight.
    // Empty text has no lines and size (0, 0).
    Size size;
    float lineHeight = 0;
    float base = 0;  // from the top of each line to its baseline
    std::vector<char32_t> missing;  // characters of this text the font lacks, first-seen order
};

struct BMFontLayoutOptions {
    float widthLimit = -1;  // <= 0: no limit
    TextAlignment alignment = TextAlignment::Left;
    Vec2 imageOffset;       // added to every glyph's textureRect origin
};

class BMFontLayout {
public:
    static TextLayout layout(const BMFontData& font, std::string_view utf8, const BMFontLayoutOptions& options = {},
                             const char* fontName = "<font>");
};

}  // namespace engine

/*
 * Turns a UTF-8 string into positioned glyph quads for a bitmap font. The text is decoded and each
 * character matched to its glyph once; a first pass splits the text into line ranges, a second
 * places the glyphs, and a last step shifts lines for alignment. Both passes advance the pen by
 * the same kerning and advance rules, so a change to one must be made in the other or lines will
 * overrun the limit they were broken for. Coordinates have y pointing up, with the bottom of the
 * block at 0.
 */
#include "engine/io/formats/BMFontLayout.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/formats/Utf8.h"

namespace engine {

namespace {

struct LineRange {
    size_t begin, end;  // [begin, end) in the decoded text
};

// A glyph's image may reach past its advance: at pen 10 with advance 8, offset 1 and width 9, the
// right edge is 20, not 18.
float glyphRight(float pen, const BMFontChar& g) {
    return std::max(pen + float(g.xAdvance), pen + float(g.xOffset) + g.rect.size.width);
}

}  // namespace

TextLayout BMFontLayout::layout(const BMFontData& font, std::string_view utf8, const BMFontLayoutOptions& options,
                                const char* fontName) {
    if (!fontName) fontName = "<font>";
    TextLayout out;
    out.lineHeight = float(font.common().lineHeight);
    out.base = float(font.common().base);
    const std::u32string text = decodeUtf8(utf8);
    if (text.empty()) return out;

    // Runs parallel to text. A null entry, for a line break or a character the font lacks, is
    // skipped by both passes.
    std::vector<const BMFontChar*> glyph(text.size(), nullptr);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n' || c == '\r') continue;
        glyph[i] = font.findChar(c);
        if (!glyph[i]) {
            // out.missing lists each character once per call, while noteMissing() limits the log
            // to once per font.
            if (std::find(out.missing.begin(), out.missing.end(), c) == out.missing.end()) out.missing.push_back(c);
            if (font.noteMissing(c)) {
                std::string shown;
                if (c >= 0x20) appendUtf8(shown, c);
                ENGINE_LOGW("fnt", "%s has no glyph for U+%04X '%s'; skipped", fontName, static_cast<unsigned>(c),
                            shown.c_str());
            }
        }
    }

    // Break into lines.
    const float limit = options.widthLimit > 0 ? options.widthLimit : -1;
    std::vector<LineRange> lines;
    size_t paraBegin = 0;
    // The <= gives text ending in '\n' a final empty line: for "a\n" the loop runs again with
    // paraBegin equal to the size.
    while (paraBegin <= text.size()) {
        size_t paraEnd = paraBegin;
        while (paraEnd < text.size() && text[paraEnd] != '\n') ++paraEnd;
        size_t i = paraBegin;
        for (;;) {
            const size_t lineBegin = i;
            float pen = 0;
            char32_t prev = 0;
            bool any = false;
            size_t lastSpace = std::string::npos;
            bool wrapped = false;
            size_t end = paraEnd, next = paraEnd;
            for (; i < paraEnd; ++i) {
                const BMFontChar* g = glyph[i];
                if (!g) continue;
                const char32_t c = text[i];
                const float kern = any ? float(font.kerning(prev, c)) : 0.f;
                // The first glyph of a line is accepted even if it is wider than the limit, which
                // guarantees progress. Spaces do not trigger a wrap.
                if (limit > 0 && any && c != ' ' && glyphRight(pen + kern, *g) > limit) {
                    // With advances of 10 and a limit of 40, "ab cd" overflows at 'd' and breaks
                    // at the space, giving "ab" and "cd". Without a usable space the word is split
                    // before the overflowing glyph.
                    if (lastSpace != std::string::npos && lastSpace > lineBegin) {
                        end = lastSpace;
                        next = lastSpace + 1;
                    } else {
                        end = i;
                        next = i;
                    }
                    wrapped = true;
                    break;
                }
                if (c == ' ') lastSpace = i;
                pen += kern + float(g->xAdvance);
                prev = c;
                any = true;
            }
            if (!wrapped) {
                lines.push_back({lineBegin, paraEnd});
                break;
            }
            while (end > lineBegin && text[end - 1] == ' ') --end;
            lines.push_back({lineBegin, end});
            i = next;
            while (i < paraEnd && text[i] == ' ') ++i;
            if (i >= paraEnd) break;
        }
        paraBegin = paraEnd + 1;
    }

    // Place glyphs line by line, top line first.
    const float totalHeight = float(lines.size()) * out.lineHeight;
    out.lineWidths.reserve(lines.size());
    std::vector<size_t> lineFirstGlyph;
    for (size_t l = 0; l < lines.size(); ++l) {
        lineFirstGlyph.push_back(out.glyphs.size());
        // With three lines of height 20, the tops lie at 60, 40 and 20.
        const float top = totalHeight - float(l) * out.lineHeight;
        float pen = 0, width = 0;
        char32_t prev = 0;
        bool any = false;
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            const BMFontChar* g = glyph[i];
            if (!g) continue;
            const char32_t c = text[i];
            if (any) pen += float(font.kerning(prev, c));
            GlyphPlacement p;
            p.codepoint = c;
            // An index into the decoded code points, not a byte offset into utf8.
            p.index = i;
            p.line = static_cast<int>(l);
            p.page = g->page;
            p.textureRect = Rect(g->rect.origin + options.imageOffset, g->rect.size);
            p.quad = Rect(pen + float(g->xOffset), top - float(g->yOffset) - g->rect.size.height, g->rect.size.width,
                          g->rect.size.height);
            width = std::max(width, glyphRight(pen, *g));
            out.glyphs.push_back(p);
            pen += float(g->xAdvance);
            prev = c;
            any = true;
        }
        out.lineWidths.push_back(std::max(width, pen));
    }
    // The extra entry closes the last line's range, so the alignment loop can read l + 1 for every
    // line.
    lineFirstGlyph.push_back(out.glyphs.size());

    float widest = 0;
    for (float w : out.lineWidths) widest = std::max(widest, w);
    const float blockWidth = limit > 0 ? std::max(limit, widest) : widest;
    if (options.alignment != TextAlignment::Left) {
        for (size_t l = 0; l < lines.size(); ++l) {
            float shift = blockWidth - out.lineWidths[l];
            if (options.alignment == TextAlignment::Center) shift *= 0.5f;
            for (size_t k = lineFirstGlyph[l]; k < lineFirstGlyph[l + 1]; ++k) out.glyphs[k].quad.origin.x += shift;
        }
    }
    out.size = Size(blockWidth, totalHeight);
    return out;
}

}  // namespace engine

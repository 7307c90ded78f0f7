// Bitmap fonts in the text .fnt form: any bytes give a font or a refusal; a font it accepts
// lays out text (every glyph on an existing page) without fault.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/io/formats/BMFontData.h"
#include "engine/io/formats/BMFontLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    engine::BMFontData font;
    if (!engine::BMFontData::parse(data, size, font, "fuzz.fnt").ok()) return 0;
    for (size_t p = 0; p < font.pages().size(); ++p) (void)font.pagePathFor("font/fuzz.fnt", int(p));
    static const char* const kTexts[] = {"Level 12\nGold: 1400", "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x8D\x93 x", "",
                                         "\xFF\xFE broken \xE4"};
    for (const char* text : kTexts) {
        for (float width : {-1.0f, 40.0f}) {
            engine::BMFontLayoutOptions options;
            options.widthLimit = width;
            options.alignment = width > 0 ? engine::TextAlignment::Center : engine::TextAlignment::Left;
            engine::TextLayout layout = engine::BMFontLayout::layout(font, text, options, "fuzz");
            for (const engine::GlyphPlacement& g : layout.glyphs) {
                if (g.page < 0 || size_t(g.page) >= font.pages().size()) std::abort();
            }
        }
    }
    return 0;
}

#pragma once
// A bitmap font in the text ".fnt" format (info, common, page, chars, char, kernings, kerning
// lines of key=value pairs; values may be quoted and hold spaces), as plain data for the
// bitmap-font label. Owns nothing but its tables; page images are the caller's to load.
//
// Strict: a bad number, a missing required key, a page without a file, a glyph outside the
// page or on a page that does not exist, a duplicate glyph, an unterminated quote, no common
// line or no page is an error naming the line, logged under "fnt"; the result is then empty.
// Unknown keys and tags are ignored (generators add their own). The binary and XML flavours
// are refused with an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/io/formats/ParseStatus.h"

namespace engine {

struct BMFontInfo {
    std::string face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    std::string charset;
    bool unicode = false;
    int stretchH = 100;
    bool smooth = false;
    int aa = 1;
    int padding[4] = {0, 0, 0, 0};  // up, right, down, left
    int spacing[2] = {0, 0};        // horizontal, vertical
    int outline = 0;
};

struct BMFontCommon {
    int lineHeight = 0;
    int base = 0;  // from the top of a line to the baseline
    int scaleW = 0;
    int scaleH = 0;
    int pages = 1;
    bool packed = false;
};

struct BMFontChar {
    char32_t id = 0;
    Rect rect;  // on its page, texture pixels, origin top-left, y down
    int xOffset = 0;
    int yOffset = 0;  // from the top of the line to the top of the glyph
    int xAdvance = 0;
    int page = 0;
    int channel = 15;
};

class BMFontData {
public:
    static ParseStatus parse(const void* data, size_t size, BMFontData& out, const char* sourceName = "<memory>");

    const BMFontInfo& info() const { return info_; }
    const BMFontCommon& common() const { return common_; }
    // Page file names by page id, as written in the file.
    const std::vector<std::string>& pages() const { return pages_; }
    // A page's image path relative to the .fnt file's folder.
    std::string pagePathFor(const std::string& fntPath, int page) const;
    // The number the "chars" line announced (-1 when absent); the glyph table is the truth.
    int declaredCharCount() const { return declaredChars_; }
    size_t charCount() const { return chars_.size(); }

    const BMFontChar* findChar(char32_t id) const;
    int kerning(char32_t first, char32_t second) const;
    size_t kerningCount() const { return kernings_.size(); }

    // Layout reports each character the font lacks once per font: true the first time.
    // Like the rest of the scene side, main thread only.
    bool noteMissing(char32_t id) const { return reportedMissing_.insert(id).second; }

private:
    static uint64_t pairKey(char32_t a, char32_t b) { return (uint64_t(a) << 32) | uint64_t(b); }

    BMFontInfo info_;
    BMFontCommon common_;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, BMFontChar> chars_;
    std::unordered_map<uint64_t, int> kernings_;
    int declaredChars_ = -1;
    mutable std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace engine

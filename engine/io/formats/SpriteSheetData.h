#pragma once
// The contents of a sprite-sheet property list: its metadata and its frames, in file order,
// as plain data for the frame cache and the sheet registry. No texture is touched here.
//
// Formats 0, 1, 2 and 3 are read with their own keys. A format above 3 is not refused:
// its frames are read with the format-3 keys and `format` tells the caller, whose rules decide
// (formatKnown() is false). A document that is not a sheet (no "frames" dictionary, bad
// metadata, a negative format) is an error and gives no frames. A bad frame is skipped, logged
// under "sheet" and listed in frameErrors; the good frames are kept.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/io/formats/ParseStatus.h"

namespace engine {

struct FrameDef {
    std::string name;
    // In texture pixels, origin at the texture's top-left, y down. The size is the picture as
    // shown; a rotated frame is stored turned 90° clockwise and covers rect.size.height ×
    // rect.size.width pixels of the texture from rect.origin.
    Rect rect;
    bool rotated = false;
    // Centre of the trimmed picture minus centre of the untrimmed canvas, y up.
    Vec2 offset;
    // The untrimmed canvas ("sourceSize").
    Size originalSize;
    // Where the trimmed picture lies on the canvas, origin top-left, y down; from the file
    // when it says, otherwise derived from offset and sizes.
    Rect sourceColorRect;
    // Other names of the same frame (format 3).
    std::vector<std::string> aliases;
};

struct FrameError {
    std::string name;
    std::string message;
};

struct SpriteSheetData {
    static constexpr int kNewestFormat = 3;

    int format = 0;            // "metadata"/"format"; 0 without metadata
    bool hasMetadata = false;
    std::string textureFileName;      // as written; may be empty
    std::string realTextureFileName;  // as written; may be empty
    Size textureSize;                 // "metadata"/"size"; (0, 0) when absent
    std::vector<FrameDef> frames;     // file order (name order when read from a Value alone)
    std::vector<FrameError> frameErrors;

    bool formatKnown() const { return format >= 0 && format <= kNewestFormat; }
    const FrameDef* findFrame(std::string_view name) const;

    // The texture to load for a sheet found at sheetPath: textureFileName relative to the
    // sheet's folder when given, else the sheet's path with its extension replaced by ".png".
    std::string texturePathFor(const std::string& sheetPath) const;

    // Reads property-list bytes; keeps the frames in file order.
    static ParseStatus parse(const void* data, size_t size, SpriteSheetData& out,
                             const char* sourceName = "<memory>");
    // From an already parsed document. frameOrder (the "frames" keys in file order) is
    // optional; without it frames come in name order.
    static ParseStatus fromValue(const Value& root, SpriteSheetData& out, const char* sourceName = "<memory>",
                                 const std::vector<std::string>* frameOrder = nullptr);

    // The string forms sheets use: "{x,y}", "{w,h}" and "{{x,y},{w,h}}", with optional spaces.
    // Strict: finite numbers only, nothing else around them. Sizes must not be negative.
    static bool parsePoint(std::string_view text, Vec2& out);
    static bool parseSize(std::string_view text, Size& out);
    static bool parseRect(std::string_view text, Rect& out);
};

}  // namespace engine

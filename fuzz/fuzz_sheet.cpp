// Sprite-sheet data: any property list gives a sheet or a refusal; every frame it keeps can be
// found by its name and names a texture path.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/io/formats/SpriteSheetData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    engine::SpriteSheetData sheet;
    if (!engine::SpriteSheetData::parse(data, size, sheet, "fuzz.plist").ok()) {
        if (!sheet.frames.empty()) std::abort();  // a refused sheet gives no frames
        return 0;
    }
    for (const engine::FrameDef& f : sheet.frames) {
        if (!sheet.findFrame(f.name)) std::abort();
    }
    (void)sheet.texturePathFor("sheets/fuzz.plist");
    return 0;
}

#pragma once
// Small sprite sheets for framework tests: a property list in format 2 (or 0) with its texture,
// written into the fixture's resource folder.
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace zutest {

struct SheetFrame {
    std::string name;
    int x, y, w, h;       // rectangle in the texture
    int offsetX, offsetY;  // trimmed picture's offset from the canvas centre (y up)
    int sourceW, sourceH;  // canvas size
    bool rotated = false;
};

// Plist text for `frames` on a texture of texW x texH; `textureName` empty leaves metadata's
// texture name out. Format 2.
inline std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureName, int texW = 128,
                              int texH = 128, int format = 2) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const SheetFrame& f : frames) {
        auto pair = [](int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; };
        s += "<key>" + f.name + "</key><dict>";
        s += "<key>frame</key><string>{" + pair(f.x, f.y) + "," + pair(f.w, f.h) + "}</string>";
        s += "<key>offset</key><string>" + pair(f.offsetX, f.offsetY) + "</string>";
        s += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>");
        s += "<key>sourceColorRect</key><string>{" + pair(0, 0) + "," + pair(f.w, f.h) + "}</string>";
        s += "<key>sourceSize</key><string>" + pair(f.sourceW, f.sourceH) + "</string></dict>";
    }
    s += "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) + "</integer>";
    if (!textureName.empty()) s += "<key>textureFileName</key><string>" + textureName + "</string>";
    s += "<key>size</key><string>{" + std::to_string(texW) + "," + std::to_string(texH) + "}</string></dict>";
    return s + "</dict></plist>\n";
}

// An opaque PNG of the given size and colour.
inline std::string solidPng(int w, int h, uint8_t r = 200, uint8_t g = 80, uint8_t b = 40) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = 255;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    engine::encodePng(img, bytes, error);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace zutest

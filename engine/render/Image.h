#pragma once
// Decoded pictures in memory (8-bit RGBA, top row first) and their PNG form.
// Decoding and encoding go through stb_image / stb_image_write, which also build for the browser.
// Failures return false with a reason in `error`; nothing is logged here (callers tag the log).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // Reverses the row order (GL read-backs arrive bottom row first).
    void flipVertically();
};

// PNG (and JPEG) bytes -> RGBA. Corrupt or truncated data returns false.
bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error);
// The picture's size from its header alone (nothing is decoded).
bool readImageSize(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error);
// RGBA -> PNG bytes.
bool encodePng(const Image& image, std::vector<uint8_t>& out, std::string& error);
// Writes the image as a PNG file.
bool writePngFile(const Image& image, const std::string& path, std::string& error);

}  // namespace engine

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

// The largest picture decodeImage takes: a side and a pixel count (every picture becomes 8-bit
// RGBA, 4 bytes a pixel, whatever its file holds). The size is read from the header and
// checked before anything is decoded, so a small file that claims a huge picture costs nothing.
struct ImageLimits {
    int maxSide = 8192;
    int64_t maxPixels = int64_t(16) << 20;
};

// The picture's size from its PNG header alone. False with `error` when the bytes are not a PNG
// (no other format is read).
bool readImageSize(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error);

// PNG bytes -> RGBA (anything else is refused). Corrupt or truncated data returns false, and so does a PNG
// whose chunk CRC-32 or image-data Adler-32 does not match, or a picture over `limits`.
bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error,
                 const ImageLimits& limits = ImageLimits());
// RGBA -> PNG bytes.
bool encodePng(const Image& image, std::vector<uint8_t>& out, std::string& error);
// Writes the image as a PNG file.
bool writePngFile(const Image& image, const std::string& path, std::string& error);

}  // namespace engine

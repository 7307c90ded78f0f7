#include "engine/render/Image.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/io/formats/Inflate.h"

#if ENGINE_HAVE_ZLIB
#include <zlib.h>
#endif

// The one place in the program that compiles the stb image coder (its inflater is there too).
// PNG only: the game ships nothing else, and the system's copy of the JPEG reader writes past a
// table on a crafted Huffman header, so no other format is handed to it.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// Swaps row y with row height - 1 - y through a one-row buffer. With height 5 it swaps 0 with 4
// and 1 with 3, and row 2 stays put.
void Image::flipVertically() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool isPng(const uint8_t* bytes, size_t size) {
    return size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

struct PngHeader {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
};

// Bytes of filtered image data the header promises: one filter byte per row, per pass.
uint64_t pngRawSize(const PngHeader& h) {
    int channels = 0;
    switch (h.colourType) {
        case 0: case 3: channels = 1; break;
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return 0;
    }
    const uint64_t bits = static_cast<uint64_t>(channels) * static_cast<uint64_t>(h.bitDepth);
    auto rows = [&](uint64_t w, uint64_t hgt) { return w == 0 || hgt == 0 ? 0 : hgt * (1 + (w * bits + 7) / 8); };
    if (h.interlace == 0) return rows(h.width, h.height);
    // Adam7: the seven passes' origins and steps.
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        uint64_t w = h.width > uint32_t(x0[p]) ? (h.width - x0[p] + dx[p] - 1) / dx[p] : 0;
        uint64_t hgt = h.height > uint32_t(y0[p]) ? (h.height - y0[p] + dy[p] - 1) / dy[p] : 0;
        total += rows(w, hgt);
    }
    return total;
}

uint32_t chunkCrc(const uint8_t* p, size_t n) {
#if ENGINE_HAVE_ZLIB
    return static_cast<uint32_t>(::crc32(0, p, static_cast<uInt>(n)));
#else
    return Inflate::crc32(p, n);
#endif
}

// Inflates the image data only to learn that its Adler-32 holds and how many bytes it makes;
// the output goes through a small window, so the check costs no memory. False with `error`.
bool checkImageData(const std::vector<uint8_t>& idat, uint64_t expected, std::string& error) {
#if ENGINE_HAVE_ZLIB
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        error = "zlib initialisation failed";
        return false;
    }
    if (idat.size() > UINT_MAX) {
        inflateEnd(&zs);
        error = "PNG image data too large";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(idat.data());
    zs.avail_in = static_cast<uInt>(idat.size());
    uint8_t window[65536];
    uint64_t produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK && produced <= expected) {
        zs.next_out = window;
        zs.avail_out = sizeof window;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        produced += sizeof window - zs.avail_out;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // out of input before the end
    }
    const bool leftover = zs.avail_in != 0;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END && produced <= expected) {
        error = std::string("PNG image data is damaged: ") +
                (rc == Z_DATA_ERROR ? "corrupt data or a wrong Adler-32" : "the stream is cut short");
        return false;
    }
    if (rc == Z_STREAM_END && leftover) {
        error = "PNG image data is damaged: bytes after the end of the stream";
        return false;
    }
#else
    std::vector<uint8_t> raw;
    ParseStatus st = Inflate::decompress(idat.data(), idat.size(), raw, static_cast<size_t>(expected));
    if (!st) {
        error = "PNG image data is damaged: " + st.error;
        return false;
    }
    const uint64_t produced = raw.size();
#endif
    if (produced != expected) {
        error = "PNG image data holds " + std::string(produced > expected ? "more than " : "") +
                std::to_string(produced) + " bytes where " + std::to_string(expected) + " were expected";
        return false;
    }
    return true;
}

bool withinLimits(uint64_t w, uint64_t h, const ImageLimits& limits, std::string& error) {
    if (w == 0 || h == 0) {
        error = "image has no pixels";
        return false;
    }
    if (w > uint64_t(limits.maxSide) || h > uint64_t(limits.maxSide) || w * h > uint64_t(limits.maxPixels)) {
        error = "image " + std::to_string(w) + "x" + std::to_string(h) + " is larger than allowed (" +
                std::to_string(limits.maxSide) + " a side, " + std::to_string(limits.maxPixels) + " pixels)";
        return false;
    }
    return true;
}

// Walks every chunk, checking each CRC-32; the header's size against the limits before any
// pixel is decoded; then inflates the image data once to check its Adler-32 and length, which
// the pixel decoder does not. Data after IEND is ignored, as PNG readers do.
bool checkPng(const uint8_t* bytes, size_t size, const ImageLimits& limits, std::string& error) {
    size_t pos = sizeof kPngSignature;
    bool haveHeader = false, haveEnd = false;
    PngHeader h;
    std::vector<uint8_t> idat;
    while (pos < size && !haveEnd) {
        if (size - pos < 12) {
            error = "truncated PNG chunk";
            return false;
        }
        const uint32_t length = be32(bytes + pos);
        if (length > 0x7fffffffu || size - pos - 12 < length) {
            error = "truncated PNG chunk";
            return false;
        }
        const uint8_t* type = bytes + pos + 4;
        const uint8_t* data = type + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (chunkCrc(type, length + 4) != be32(data + length)) {
            error = "PNG chunk " + name + " fails its CRC-32 check";
            return false;
        }
        if (!haveHeader) {
            if (name != "IHDR" || length != 13) {
                error = "PNG does not start with its header chunk";
                return false;
            }
            h.width = be32(data);
            h.height = be32(data + 4);
            h.bitDepth = data[8];
            h.colourType = data[9];
            h.interlace = data[12];
            if (!withinLimits(h.width, h.height, limits, error)) return false;
            haveHeader = true;
        } else if (name == "IDAT") {
            idat.insert(idat.end(), data, data + length);
        } else if (name == "IEND") {
            haveEnd = true;
        }
        pos += 12 + size_t(length);
    }
    if (!haveHeader || !haveEnd) {
        error = haveHeader ? "truncated PNG: no IEND chunk" : "PNG has no header chunk";
        return false;
    }
    const uint64_t expected = pngRawSize(h);
    if (expected == 0) {
        error = "PNG with an unknown colour type";
        return false;
    }
    return checkImageData(idat, expected, error);
}

// stb_image copies each IDAT chunk onto the end of a buffer it allocates at the first non-empty
// one; a zero-length IDAT before that is copied to a null pointer (undefined, even for no
// bytes). Such chunks carry nothing, so a PNG that has them is decoded without them: `copy`
// receives the bytes less those chunks, and true is returned; false when there are none.
bool withoutEmptyDataChunks(const uint8_t* bytes, size_t size, std::vector<uint8_t>& copy) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return false;
    bool found = false;
    size_t pos = 8, keptUpTo = 0;
    while (size - pos >= 12) {
        uint32_t length = be32(bytes + pos);
        if (length > size - pos - 12) break;
        if (length == 0 && std::memcmp(bytes + pos + 4, "IDAT", 4) == 0) {
            if (!found) copy.clear();
            found = true;
            copy.insert(copy.end(), bytes + keptUpTo, bytes + pos);
            keptUpTo = pos + 12;
        }
        pos += 12 + size_t(length);
    }
    if (found) copy.insert(copy.end(), bytes + keptUpTo, bytes + size);
    return found;
}

}  // namespace

bool readImageSize(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error) {
    width = height = 0;
    if (!bytes || size == 0 || size > 0x7fffffff) {
        error = "no image data";
        return false;
    }
    if (isPng(bytes, size)) {
        // The header chunk's own fields: stb's reader refuses sizes over its limit outright.
        if (size < 33 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
            error = "PNG does not start with its header chunk";
            return false;
        }
        uint32_t w = be32(bytes + 16), h = be32(bytes + 20);
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
            error = "PNG size out of range";
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    error = "not a PNG picture";
    return false;
}

bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error, const ImageLimits& limits) {
    out = Image();
    if (!bytes || size == 0) {
        error = "no image data";
        return false;
    }
    if (size > 0x7fffffff) {
        error = "image data too large";
        return false;
    }
    if (!isPng(bytes, size)) {
        error = "not a PNG picture";
        return false;
    }
    if (!checkPng(bytes, size, limits, error)) return false;
    std::vector<uint8_t> cleaned;
    if (withoutEmptyDataChunks(bytes, size, cleaned)) {
        bytes = cleaned.data();
        size = cleaned.size();
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode image: ") + (why ? why : "unknown reason");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return true;
}

// The context is the vector that encodePng passes in; appending keeps the pieces in order.
static void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool encodePng(const Image& image, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    // A buffer shorter than the dimensions claim would make stb read past its end; a 2x2 image
    // needs 16 bytes.
    if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "empty image";
        return false;
    }
    if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot encode PNG";
        return false;
    }
    return true;
}

bool writePngFile(const Image& image, const std::string& path, std::string& error) {
    std::vector<uint8_t> png;
    // Encoding comes before fopen, so an image that cannot be encoded does not truncate an
    // existing file.
    if (!encodePng(image, png, error)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered bytes may reach the disk only on close, so its result counts too. fclose stands
    // first in the && so that it runs even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace engine

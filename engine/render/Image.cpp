#include "engine/render/Image.h"

#include <cstdio>
#include <cstring>

// The one place in the program that compiles the stb image coder (its inflater is there too).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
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

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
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
        uint32_t length = bigEndian32(bytes + pos);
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

// The decoder sizes its image-data buffer from each chunk's length field before it reads the
// chunk, so a few bytes claiming a 2 GB chunk cost 2 GB. A chunk before IEND that claims more
// bytes than the file holds is a file cut short or damaged: refused here, with nothing decoded.
// Data after IEND is ignored, as PNG readers do.
bool chunksFit(const uint8_t* bytes, size_t size, std::string& error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return true;  // not a PNG: not ours to check
    size_t pos = 8;
    while (pos < size) {
        if (size - pos < 12 || bigEndian32(bytes + pos) > size - pos - 12) {
            error = "truncated PNG chunk at byte " + std::to_string(pos);
            return false;
        }
        uint32_t length = bigEndian32(bytes + pos);
        if (std::memcmp(bytes + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + size_t(length);
    }
    return true;
}

}  // namespace

bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error) {
    out = Image();
    if (!bytes || size == 0) {
        error = "no image data";
        return false;
    }
    if (size > 0x7fffffff) {
        error = "image data too large";
        return false;
    }
    if (!chunksFit(bytes, size, error)) return false;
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

bool readImageSize(const uint8_t* bytes, size_t size, int& width, int& height, std::string& error) {
    width = height = 0;
    if (!bytes || size == 0 || size > 0x7fffffff) {
        error = "no image data";
        return false;
    }
    int n = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &n) || width <= 0 || height <= 0) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot read the image's size: ") + (why ? why : "unknown reason");
        return false;
    }
    return true;
}

static void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool encodePng(const Image& image, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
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
    if (!encodePng(image, png, error)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace engine

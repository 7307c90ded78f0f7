/*
 * Holds a texture's pixels in CPU memory, converts them from decoded RGBA to the chosen format and
 * hands them to a renderer for upload. Pixels enter through initWithImage, which validates,
 * converts and takes a fresh version number, by which a renderer can tell that its GPU copy is out
 * of date. After an upload, a texture with a source file drops its pixels, and pixelsForUpload
 * decodes the file again if they are needed later. The default format and the largest side are
 * process-wide settings read when textures are made.
 */
#include "engine/render/Texture2D.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/ResourceFiles.h"

namespace engine {

namespace {
PixelFormat gDefaultFormat = PixelFormat::RGBA8888;
// Stands until setMaxTextureSize replaces it. Changing it does not affect textures that already
// exist.
int gMaxTextureSize = 4096;
}  // namespace

const char* pixelFormatName(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return "RGBA8888";
        case PixelFormat::RGB888: return "RGB888";
        case PixelFormat::RGB565: return "RGB565";
        case PixelFormat::A8: return "A8";
        case PixelFormat::I8: return "I8";
        case PixelFormat::AI88: return "AI88";
        case PixelFormat::RGBA4444: return "RGBA4444";
        case PixelFormat::RGB5A1: return "RGB5A1";
    }
    return "?";
}

int bytesPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return 4;
        case PixelFormat::RGB888: return 3;
        case PixelFormat::RGB565:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::AI88: return 2;
        case PixelFormat::A8:
        case PixelFormat::I8: return 1;
    }
    return 4;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat f) { gDefaultFormat = f; }
PixelFormat Texture2D::defaultAlphaPixelFormat() { return gDefaultFormat; }
int Texture2D::maxTextureSize() { return gMaxTextureSize; }
void Texture2D::setMaxTextureSize(int pixels) {
    // Zero and negative values are ignored, so the limit stays positive and the size checks never
    // end up refusing everything.
    if (pixels > 0) gMaxTextureSize = pixels;
}

// The image must hold width * height * 4 bytes; that is not checked here, and initWithImage does
// so before calling. Rows are packed without padding, so a 3-pixel-wide RGB565 row takes 6 bytes,
// and whoever uploads them has to allow for row lengths that are not multiples of 4.
std::vector<uint8_t> convertRgba(const Image& image, PixelFormat format, bool premultiply) {
    const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::vector<uint8_t> out(n * static_cast<size_t>(bytesPerPixel(format)));
    const uint8_t* s = image.rgba.data();
    uint8_t* d = out.data();
    for (size_t i = 0; i < n; ++i, s += 4) {
        unsigned r = s[0], g = s[1], b = s[2], a = s[3];
        // Adding 127 rounds to the nearest value where plain division would cut off: 100 at alpha
        // 130 gives 13127 / 255 = 51, not 50. Alpha 255 would leave the colour unchanged, so
        // opaque pixels skip the work.
        if (premultiply && a != 255) {
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
        }
        switch (format) {
            case PixelFormat::RGBA8888:
                *d++ = static_cast<uint8_t>(r); *d++ = static_cast<uint8_t>(g);
                *d++ = static_cast<uint8_t>(b); *d++ = static_cast<uint8_t>(a);
                break;
            case PixelFormat::RGB888:
                *d++ = static_cast<uint8_t>(r); *d++ = static_cast<uint8_t>(g); *d++ = static_cast<uint8_t>(b);
                break;
            case PixelFormat::RGB565: {
                // Keeps the top 5, 6 and 5 bits: red 255, green 128, blue 0 become 31, 32 and 0,
                // packed as 0xFC00. memcpy stores the value in the machine's own byte order, which
                // is what GL expects of its packed 16-bit formats.
                uint16_t v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                std::memcpy(d, &v, 2);
                d += 2;
                break;
            }
            case PixelFormat::RGBA4444: {
                // Keeps the top four bits of each channel, red highest: 255, 128, 64, 16 pack to
                // 0xF841.
                uint16_t v = static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
                std::memcpy(d, &v, 2);
                d += 2;
                break;
            }
            case PixelFormat::RGB5A1: {
                // Alpha has a single bit here: 128 and above count as opaque, 127 and below as
                // transparent.
                uint16_t v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >= 128 ? 1 : 0));
                std::memcpy(d, &v, 2);
                d += 2;
                break;
            }
            case PixelFormat::A8: *d++ = static_cast<uint8_t>(a); break;
            // The weights add up to 256, so the shift by 8 maps white to exactly 255 and the
            // result always fits a byte.
            case PixelFormat::I8: *d++ = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8); break;
            case PixelFormat::AI88:
                *d++ = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
                *d++ = static_cast<uint8_t>(a);
                break;
        }
    }
    return out;
}

// A failed texture is deleted directly, which is correct only because it has not been autoreleased
// yet; the pool would otherwise release it a second time.
Texture2D* Texture2D::createWithImage(const Image& image, PixelFormat format, bool premultiply) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image, format, premultiply)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createRenderTarget(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > gMaxTextureSize || height > gMaxTextureSize) {
        ENGINE_LOGE("texture", "render target %dx%d is outside 1..%d", width, height, gMaxTextureSize);
        return nullptr;
    }
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    // The flag makes pixelsForUpload return the empty data_ without looking for a file, and makes
    // updateWithImage refuse.
    t->renderTarget_ = true;
    t->premultiplied_ = true;
    t->autorelease();
    return t;
}

// Unlike a render target, this texture can still receive pixels: updateWithImage accepts it, and
// once it has a source file pixelsForUpload will decode that file.
Texture2D* Texture2D::createSizeOnly(int width, int height, PixelFormat format, bool premultiplied) {
    if (width <= 0 || height <= 0 || width > gMaxTextureSize || height > gMaxTextureSize) {
        ENGINE_LOGE("texture", "texture %dx%d is outside 1..%d", width, height, gMaxTextureSize);
        return nullptr;
    }
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    t->premultiplied_ = premultiplied;
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() { GLES2Renderer::textureDying(this); }

// All checks come before the first member is changed, so when updateWithImage fails the texture
// keeps its old pixels, size and version.
bool Texture2D::initWithImage(const Image& image, PixelFormat format, bool premultiply) {
    if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        ENGINE_LOGE("texture", "empty image");
        return false;
    }
    if (image.width > gMaxTextureSize || image.height > gMaxTextureSize) {
        ENGINE_LOGE("texture", "image %dx%d is larger than the context allows (%d)", image.width, image.height,
                    gMaxTextureSize);
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    format_ = format;
    premultiplied_ = premultiply;
    data_ = convertRgba(image, format, premultiply);
    version_ = nextVersion();
    return true;
}

uint32_t Texture2D::nextVersion() {
    static uint32_t last = 0;  // main thread: textures are made and changed there
    // Counting starts at 1, so a new texture never matches the uploadedVersion of 0 in a fresh
    // GpuState.
    return ++last;
}

bool Texture2D::updateWithImage(const Image& image, bool premultiply) {
    if (renderTarget_) return false;
    if (!initWithImage(image, format_, premultiply)) return false;
    sourceFile_.clear();  // the file no longer holds these pixels
    return true;
}

// Returns the copy in memory if there is one, and otherwise tries the source file. The result
// refers to data_ itself, so it is valid only until the pixels change or pixelsUploaded drops
// them.
const std::vector<uint8_t>& Texture2D::pixelsForUpload() const {
    if (!data_.empty() || renderTarget_ || sourceFile_.empty()) return data_;
    std::vector<uint8_t> bytes;
    Image image;
    std::string error;
    ImageLimits limits;
    limits.maxSide = gMaxTextureSize;
    if (!readResourceFile(sourceFile_, bytes)) {
        error = "cannot read it";
    } else if (decodeImage(bytes.data(), bytes.size(), image, error, limits)) {
        // Users of the texture already rely on its size, so a file that now decodes to another
        // size is rejected.
        if (image.width != width_ || image.height != height_) {
            error = "it is " + std::to_string(image.width) + "x" + std::to_string(image.height) + " now, not " +
                    std::to_string(width_) + "x" + std::to_string(height_);
        } else {
            // The stored format and premultiply flag repeat the first conversion. The version
            // stays the same, since the picture has not changed.
            data_ = convertRgba(image, format_, premultiplied_);
            return data_;
        }
    }
    ENGINE_LOGE("texture", "%s: the pixels cannot be read again (%s); the texture draws empty", sourceFile_.c_str(),
                error.c_str());
    return data_;
}

void Texture2D::pixelsUploaded() const {
    if (sourceFile_.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the allocation.
    std::vector<uint8_t>().swap(data_);
}

}  // namespace engine

#pragma once
// A picture the renderer can draw from: pixels in one of the 16/24/32-bit formats, kept in
// memory so that any GL context can upload them when it first draws the texture (and again
// after the pixels change). Render-target textures have no pixels here: they live on the GPU.
//
// Ownership: `create*` functions return autoreleased objects; the texture cache retains what
// it holds. Failures (bad size, too large for the context) log under "texture" and give null.
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

// The numbering follows the values the game passes for these formats (RGBA4444 is 6).
enum class PixelFormat {
    RGBA8888 = 0,
    RGB888 = 1,
    RGB565 = 2,
    A8 = 3,
    I8 = 4,
    AI88 = 5,
    RGBA4444 = 6,
    RGB5A1 = 7,
};

const char* pixelFormatName(PixelFormat f);
int bytesPerPixel(PixelFormat f);

class Texture2D : public Ref {
public:
    // From decoded RGBA (straight alpha). With `premultiply`, colour is multiplied by alpha
    // before conversion, as every texture loaded from a file is.
    static Texture2D* createWithImage(const Image& image, PixelFormat format, bool premultiply = true);
    // A texture that drawing can target (render textures); its pixels exist only on the GPU.
    static Texture2D* createRenderTarget(int width, int height, PixelFormat format);
    // A texture of that size without pixels, for a renderer that draws nothing.
    static Texture2D* createSizeOnly(int width, int height, PixelFormat format, bool premultiplied = true);
    ~Texture2D() override;

    bool initWithImage(const Image& image, PixelFormat format, bool premultiply);
    // Replaces the pixels (same rules as initWithImage); the next draw re-uploads them.
    bool updateWithImage(const Image& image, bool premultiply);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    bool isRenderTarget() const { return renderTarget_; }
    // Pixels in the texture's format, top row first; empty for render targets and size-only
    // textures.
    const std::vector<uint8_t>& data() const { return data_; }
    // Bumped whenever the pixels change.
    uint32_t version() const { return version_; }
    // Frees the pixels kept here, keeping the size and format: for a process that draws with
    // the null renderer only (a simulator's copies share less memory that way). A renderer
    // that uploads afterwards gets no pixels.
    void dropPixels() {
        std::vector<uint8_t>().swap(data_);
        ++version_;
    }

    // Linear filtering (the default) or nearest-neighbour.
    void setAntiAliasTexParameters() { linear_ = true; ++version_; }
    void setAliasTexParameters() { linear_ = false; ++version_; }
    bool isLinearFiltered() const { return linear_; }

    // The format textures loaded from files get (the game sets RGBA4444 at launch).
    static void setDefaultAlphaPixelFormat(PixelFormat f);
    static PixelFormat defaultAlphaPixelFormat();
    // Largest side the current GL context accepts; renderers set it when they start.
    static int maxTextureSize();
    static void setMaxTextureSize(int pixels);

    // Back-end state: which renderer uploaded the pixels, under which names and version.
    struct GpuState {
        uint64_t owner = 0;
        uint32_t texture = 0;
        uint32_t framebuffer = 0;
        uint32_t uploadedVersion = 0;
    };
    GpuState& gpu() const { return gpu_; }

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    bool renderTarget_ = false;
    bool linear_ = true;
    uint32_t version_ = 1;
    std::vector<uint8_t> data_;
    mutable GpuState gpu_;
};

// Converts straight-alpha RGBA to `format` (optionally premultiplying first).
std::vector<uint8_t> convertRgba(const Image& image, PixelFormat format, bool premultiply);

}  // namespace engine

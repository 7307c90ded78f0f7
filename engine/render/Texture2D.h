#pragma once
// A picture the renderer can draw from: pixels in one of the 16/24/32-bit formats. They stay in
// memory until a renderer has uploaded them; then a texture read from a file drops its copy (the
// file gives the pixels again should another GL context need them), while a picture made in
// memory (text, generated art, embedded images) keeps it, having nowhere else to get it from.
// Render-target textures have no pixels here: they live on the GPU.
//
// Ownership: `create*` functions return autoreleased objects; the texture cache retains what
// it holds. Failures (bad size, too large for the context) log under "texture" and give null.
#include <cstdint>
#include <string>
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
    // Pixels in the texture's format, top row first; empty for render targets, size-only
    // textures, and a texture read from a file once a renderer holds its pixels.
    const std::vector<uint8_t>& data() const { return data_; }
    bool hasPixelsInMemory() const { return !data_.empty(); }
    // Changes whenever the pixels change; no two textures of a process share a version, so a
    // texture made where another was freed is told apart from it.
    uint32_t version() const { return version_; }
    // Frees the pixels kept here, keeping the size and format: for a process that draws with
    // the null renderer only (a simulator's copies share less memory that way). A renderer
    // that uploads afterwards gets no pixels.
    void dropPixels() {
        std::vector<uint8_t>().swap(data_);
        ++version_;
    }

    // The file (a full path) the pixels were decoded from, which lets the memory copy go once a
    // renderer has uploaded them. New pixels (updateWithImage) forget it.
    void setSourceFile(const std::string& fullPath) { sourceFile_ = fullPath; }
    const std::string& sourceFile() const { return sourceFile_; }

    // For renderers: the pixels to upload, read from the source file again when the copy was
    // dropped (empty, with an error line, when the file no longer gives the same picture); then
    // the word that they are uploaded, after which a texture with a source file drops its copy.
    const std::vector<uint8_t>& pixelsForUpload() const;
    void pixelsUploaded() const;

    // Linear filtering (the default) or nearest-neighbour.
    void setAntiAliasTexParameters() { linear_ = true; version_ = nextVersion(); }
    void setAliasTexParameters() { linear_ = false; version_ = nextVersion(); }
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
        bool linear = true;  // the filter set on the GL texture
    };
    GpuState& gpu() const { return gpu_; }

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    bool renderTarget_ = false;
    bool linear_ = true;
    uint32_t version_ = nextVersion();
    static uint32_t nextVersion();
    mutable std::vector<uint8_t> data_;  // dropped and read again behind a const interface
    std::string sourceFile_;
    mutable GpuState gpu_;
};

// Converts straight-alpha RGBA to `format` (optionally premultiplying first).
std::vector<uint8_t> convertRgba(const Image& image, PixelFormat format, bool premultiply);

}  // namespace engine

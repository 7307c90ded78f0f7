#pragma once
// A texture that nodes are drawn into: begin() (or beginWithClear) redirects the director's
// renderer into it, end() restores drawing to the screen. Its sprite (a child, centred on the
// node's origin) shows the result; saveToFile writes it as a PNG.
//
// `create` returns an autoreleased node, or null with a "render" log line for a bad size.
// The GPU keeps 8 bits per channel whatever format is asked for (16-bit targets are not
// renderable everywhere); the format is remembered. With a renderer that keeps no pixels
// (the null renderer) drawing is recorded but saving and reading back fail.
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;
class Sprite;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    ~RenderTexture() override;
    const char* className() const override { return "RenderTexture"; }

    // Starts drawing into the texture (false when there is no renderer or no target).
    bool begin();
    bool beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture (inside or outside begin/end).
    void clear(float r, float g, float b, float a);
    // Draws `node` (and its children) into the texture, its position taken in texture pixels.
    // Call between begin() and end().
    void render(Node* node);
    // The renderer drawing goes through (the director's), or null.
    Renderer* getRenderer() const;

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool isDrawing() const { return drawing_; }

    // The texture's pixels, 8-bit RGBA, top row first.
    bool newImage(Image& out);
    bool saveToFile(const std::string& path);

protected:
    bool initWithSize(int width, int height, PixelFormat format);

private:
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // a child
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool drawing_ = false;
    Renderer* drawingRenderer_ = nullptr;
};

// Draws the running scene once more into the screen's frame and reads it back (8-bit RGBA,
// top row first, window size). False, with `error`, without a renderer that keeps pixels.
bool captureScreen(Image& out, std::string& error);

}  // namespace engine

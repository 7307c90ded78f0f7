#pragma once
// Drawing into textures and reading the screen back: the board and colour effects draw into
// render textures; sharing reads the screen.
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"

// depth-stencil formats the framework accepts; the engine's targets have none, so only
// kNone is honoured (others are logged and ignored).
enum class ZuDepthStencil { kNone = 0, kDepth24Stencil8 = 1 };

// The engine's render texture, unchanged in behaviour.
class ZuRenderTexture : public engine::RenderTexture {
public:
    // Autoreleased, or null when the engine cannot make one of that size.
    static ZuRenderTexture* create(int w, int h);
    static ZuRenderTexture* create(int w, int h, engine::PixelFormat format);
    static ZuRenderTexture* create(int w, int h, engine::PixelFormat format, ZuDepthStencil depthStencil);
    const char* className() const override { return "ZuRenderTexture"; }
};

// The window's pixels (8-bit RGBA, top row first, window size); empty when the renderer keeps
// none (headless with the null renderer).
engine::Image zu_screen_image();
// Draws the current scene twice without advancing time.
void zu_draw_screen_no_update();

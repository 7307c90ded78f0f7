// The web build draws only on the page's canvas: offscreen rendering (EGL on the desktop) is
// not there, and headless runs under node use the null renderer. Pictures of the page are
// taken by the browser tests instead.
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int, int, std::string& error) {
    error = "offscreen rendering is not part of the web build (pictures come from the page); use --render null";
    return nullptr;
}

bool writeFramePng(Renderer& renderer, const std::string& path, std::string& error) {
    Image image;
    if (!renderer.readPixels(image.rgba, image.width, image.height)) {
        error = std::string("the ") + renderer.name() + " renderer keeps no pixels; use --render offscreen";
        return false;
    }
    return writePngFile(image, path, error);
}

}  // namespace engine

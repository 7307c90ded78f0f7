#include "engine/render/Offscreen.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int, int, std::string& error) {
    error = "offscreen rendering is not available in this build";
    return nullptr;
}

bool writeFramePng(Renderer& renderer, const std::string&, std::string& error) {
    error = std::string("the ") + renderer.name() + " renderer keeps no pixels; use --render offscreen";
    return false;
}

}  // namespace engine

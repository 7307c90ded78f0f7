#pragma once
// Real rendering without a window (tests, reviews, screenshots): a GLES2 renderer on an
// offscreen surface of the given pixel size. Returns null and sets `error` when the machine
// cannot provide one.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height, std::string& error);

// Writes the last frame drawn by `renderer` as a PNG (top row first). False with `error` when
// the renderer keeps no pixels (the null renderer) or the file cannot be written.
bool writeFramePng(Renderer& renderer, const std::string& path, std::string& error);

}  // namespace engine

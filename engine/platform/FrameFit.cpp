/*
 * Places the picture in the window: all of it when the window's shape is within the phone range,
 * otherwise the largest centred rectangle of the design's aspect.
 */
#include "engine/platform/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameFit fitFrame(int windowWidth, int windowHeight, float designWidth, float designHeight) {
    FrameFit fit{0, 0, windowWidth, windowHeight};
    // Guards the divisions below; the window's size goes back unchanged, even zero or negative.
    if (windowWidth <= 0 || windowHeight <= 0 || designWidth <= 0 || designHeight <= 0) return fit;
    const bool portrait = designHeight >= designWidth;
    // The window's shape measured along the design's long side.
    const float shape = portrait ? static_cast<float>(windowHeight) / static_cast<float>(windowWidth)
                                 : static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    if (shape >= kSquarestPhoneShape && shape <= kTallestPhoneShape) return fit;
    // The smaller ratio keeps both sides inside: 1600x1280 with a 768x1280 design gives min(2.08,
    // 1) = 1, so bars of 416 left and right.
    const float scale = std::min(static_cast<float>(windowWidth) / designWidth,
                                 static_cast<float>(windowHeight) / designHeight);
    // At least one pixel, even when a very thin window rounds a side to 0.
    fit.width = std::clamp(static_cast<int>(std::lround(designWidth * scale)), 1, windowWidth);
    fit.height = std::clamp(static_cast<int>(std::lround(designHeight * scale)), 1, windowHeight);
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

}  // namespace engine

#pragma once
// Golden-picture checks for render tests: draws a node tree with a real GLES2 renderer on an
// offscreen surface and compares the pixels with a committed PNG, allowing small per-channel
// differences (rasterisers differ in rounding). BERRYWICK_UPDATE_GOLDEN=1 rewrites the PNGs;
// a failing comparison leaves the actual picture next to the test binary for inspection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace golden {

inline std::string goldenPath(const std::string& name) {
    return std::string(BERRYWICK_SOURCE_DIR) + "/tests/engine/render/golden/" + name + ".png";
}

inline bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Draws `root` as one frame of `width` x `height` design units = pixels.
inline engine::Image renderFrame(engine::Renderer& r, engine::Node* root, int width, int height,
                                 engine::Color4F clear = engine::Color4F(0, 0, 0, 1)) {
    engine::FrameSetup setup;
    setup.viewportWidth = width;
    setup.viewportHeight = height;
    setup.designSize = engine::Size(static_cast<float>(width), static_cast<float>(height));
    setup.frameSize = setup.designSize;
    setup.clearColor = clear;
    r.beginFrame(setup);
    root->visit(r, engine::AffineTransform::identity(), false);
    r.endFrame();
    engine::Image img;
    r.readPixels(img.rgba, img.width, img.height);
    return img;
}

inline engine::Color4B pixelAt(const engine::Image& img, int x, int yFromBottom) {
    int y = img.height - 1 - yFromBottom;
    const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Compares with the golden picture at `path`: a pixel differs when a channel is off by more
// than `tolerance`; at most `maxBadFraction` of the pixels may differ. `name` names the
// actual picture left behind on failure.
inline ::testing::AssertionResult matchesGoldenAt(const engine::Image& actual, const std::string& path,
                                                  const std::string& name, int tolerance = 8,
                                                  double maxBadFraction = 0.002) {
    std::string error;
    const char* update = std::getenv("BERRYWICK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!engine::writePngFile(actual, path, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess() << "golden written";
    }
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        return ::testing::AssertionFailure() << "no golden picture " << path
                                             << " (run with BERRYWICK_UPDATE_GOLDEN=1 to make it)";
    }
    engine::Image expected;
    if (!engine::decodeImage(bytes.data(), bytes.size(), expected, error)) {
        return ::testing::AssertionFailure() << path << ": " << error;
    }
    engine::writePngFile(actual, name + ".actual.png", error);
    if (expected.width != actual.width || expected.height != actual.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", golden "
                                             << expected.width << "x" << expected.height;
    }
    size_t bad = 0, n = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
    int worst = 0;
    for (size_t i = 0; i < n * 4; i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        worst = std::max(worst, d);
        if (d > tolerance) ++bad;
    }
    if (static_cast<double>(bad) > maxBadFraction * static_cast<double>(n)) {
        return ::testing::AssertionFailure() << bad << " of " << n << " pixels differ from " << path
                                             << " (worst channel difference " << worst << "); actual picture in "
                                             << name << ".actual.png";
    }
    std::remove((name + ".actual.png").c_str());
    return ::testing::AssertionSuccess();
}

// The same for the engine's golden picture `name`.
inline ::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                                int tolerance = 8, double maxBadFraction = 0.002) {
    return matchesGoldenAt(actual, goldenPath(name), name, tolerance, maxBadFraction);
}

// One offscreen renderer shared by a test suite (contexts take tens of milliseconds to make).
class OffscreenSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        renderer_ = engine::createOffscreenRenderer(kSize, kSize, error).release();
        if (!renderer_) setUpError_ = error;
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(renderer_, nullptr) << "offscreen rendering failed: " << setUpError_; }
    static constexpr int kSize = 128;
    static inline engine::Renderer* renderer_ = nullptr;
    static inline std::string setUpError_;
};

}  // namespace golden

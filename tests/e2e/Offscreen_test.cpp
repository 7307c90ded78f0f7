// `shot` in headless runs: real pixels with --render offscreen (the picture the scene draws,
// top row first, at the window size), a clear refusal with the null renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/render/Image.h"

namespace {

struct RunResult {
    int code;
    std::string output;
};

// The engine's demo program: the driver and the renderer need nothing of the game.
RunResult runDemo(const std::string& args, const std::string& dir) {
    std::string cmd = std::string(BERRYWICK_DEMO_BINARY) + " " + args + " > " + dir + "/out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream f(dir + "/out.txt");
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1,
            std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>())};
}

class OffscreenShot : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/berrywick-shot-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::string rm = "rm -rf '" + dir_ + "'";
        (void)std::system(rm.c_str());
    }
    std::string dir_;
};

TEST_F(OffscreenShot, WritesTheFrameAsDrawnAtTheWindowSize) {
    std::ofstream(dir_ + "/s.txt") << "wait 0.1\nshot " << dir_ << "/a.png\n";
    // Half the design size: the design area is scaled by 0.5.
    RunResult r = runDemo("--headless --render offscreen --window 384x640 --script " + dir_ + "/s.txt", dir_);
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream f(dir_ + "/a.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    engine::Image img;
    std::string error;
    ASSERT_TRUE(engine::decodeImage(bytes.data(), bytes.size(), img, error)) << error;
    ASSERT_EQ(img.width, 384);
    ASSERT_EQ(img.height, 640);
    auto px = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 384 + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The demo's background (250, 240, 214) at the top-left, its green button (46, 160, 67)
    // centred at design (384, 300) = pixel (192, 640 - 150) from the top.
    EXPECT_EQ(px(2, 2), (std::vector<int>{250, 240, 214}));
    EXPECT_EQ(px(192, 490), (std::vector<int>{46, 160, 67}));
}

TEST_F(OffscreenShot, TheNullRendererRefusesToShoot) {
    std::ofstream(dir_ + "/s.txt") << "shot " << dir_ << "/a.png\n";
    RunResult r = runDemo("--headless --script " + dir_ + "/s.txt", dir_);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("keeps no pixels; use --render offscreen"), std::string::npos) << r.output;
    EXPECT_FALSE(std::ifstream(dir_ + "/a.png").good());
}

}  // namespace

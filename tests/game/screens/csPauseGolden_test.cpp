// Golden pictures of the pause panel with sound on and off, over the orchard background and the
// status bar as in play, drawn with the real GLES2 renderer offscreen at half the design size.
// BERRYWICK_UPDATE_GOLDEN=1 rewrites them; a mismatch leaves <name>.actual.png beside the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ScreenFixture.h"
#include "ZuLayout.h"
#include "ZuSprite.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "player/shop_lg.h"
#include "screens/csPause.h"
#include "tests/engine/render/GoldenImage.h"

namespace {

// The golden pictures have this size too; after a change here they all fail the size check until
// they are rewritten.
constexpr int kWidth = 384, kHeight = 640;

class csPlayBackground : public engine::Layer {
public:
    static ZuScene* __scene1() { return zu_build_scene<csPlayBackground>("csGame", &csPlayBackground::__scene1); }
    bool init() override {
        if (!Layer::init()) return false;
        // A missing background does not fail init(); it shows up later as a picture that does not
        // match.
        if (ZuSprite* background = ZuSprite::zucreate(nullptr, 0, nullptr, "p1-01.png")) {
            zu_anchor_mb(background);
            background->setPosition(zu_pos_mb(0, 0));
            addChild(background, -9988);
        }
        return true;
    }
};

::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name) {
    const std::string path = std::string(BERRYWICK_SOURCE_DIR) + "/tests/game/screens/golden/" + name + ".png";
    std::string error;
    // Only the value 1 rewrites the pictures. Such a run succeeds without comparing anything, so
    // it takes a second run without the variable to test them.
    const char* update = std::getenv("BERRYWICK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!engine::writePngFile(actual, path, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    std::vector<uint8_t> bytes;
    engine::Image expected;
    if (!golden::readFile(path, bytes) || !engine::decodeImage(bytes.data(), bytes.size(), expected, error)) {
        return ::testing::AssertionFailure() << "no golden picture " << path << " " << error;
    }
    // Has to come before the pixel loop, which uses one index for both pictures and would read
    // past the end of the smaller one.
    if (expected.width != actual.width || expected.height != actual.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height;
    }
    // A pixel counts as bad when any of its four channels is off by more than 8. Of the 384 * 640
    // = 245760 pixels 0.2 % may be bad, which is 491.52: 491 still pass and 492 fail.
    size_t bad = 0, n = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
    for (size_t i = 0; i < n * 4; i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        if (d > 8) ++bad;
    }
    if (static_cast<double>(bad) > 0.002 * static_cast<double>(n)) {
        engine::writePngFile(actual, name + ".actual.png", error);
        return ::testing::AssertionFailure() << bad << " of " << n << " pixels differ from " << path << "; see "
                                             << name << ".actual.png";
    }
    return ::testing::AssertionSuccess();
}

class csPauseGolden : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        std::string error;
        offscreen_ = engine::createOffscreenRenderer(kWidth, kHeight, error);
        ASSERT_NE(offscreen_, nullptr) << "offscreen rendering failed: " << error;
        setScreen(kWidth, kHeight);
    }
    // The director lets go of the renderer before it is destroyed, so it is not left with a
    // pointer to a freed object.
    void TearDown() override {
        director()->setRenderer(nullptr);
        offscreen_.reset();
        ScreenFixture::TearDown();
    }
    // Time runs on the fixture's own renderer and just one draw goes to the offscreen one. The
    // pixels can be read after switching back because offscreen_ still holds them.
    engine::Image shoot(float seconds) {
        runFor(seconds);
        director()->setRenderer(offscreen_.get());
        director()->drawScene();
        director()->setRenderer(&renderer_);
        engine::Image img;
        offscreen_->readPixels(img.rgba, img.width, img.height);
        return img;
    }
    std::unique_ptr<engine::Renderer> offscreen_;
};

TEST_F(csPauseGolden, SoundOnAndSoundOff) {
    const struct {
        const char* name;
        uint8_t sound;
    } cases[] = {{"pause_sound_on", 1}, {"pause_sound_off", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record()->soundOn = c.sound;
        // A fresh scene for each case also takes the panel of the case before with it;
        // csPause::create() returns null while one is still open.
        open(&csPlayBackground::__scene1);
        shop_lg::create();
        ASSERT_NE(csPause::create(), nullptr);
        // One second is enough for the panel to finish sliding in, so the picture shows it at
        // rest.
        EXPECT_TRUE(matchesGolden(shoot(1.0f), c.name));
    }
}

}  // namespace

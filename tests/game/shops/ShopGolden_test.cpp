// Golden pictures of the status bar and of every shop page, drawn with the real GLES2 renderer
// offscreen at half the design size, once the page has slid in and its buttons have popped.
// BERRYWICK_UPDATE_GOLDEN=1 rewrites them; a mismatch leaves <name>.actual.png beside the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ZuLayout.h"
#include "ZuScene.h"
#include "ZuSprite.h"
#include "engine/render/Image.h"
#include "engine/render/Offscreen.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/ShopTestSupport.h"
#include "shops/shop_gold.h"
#include "shops/shop_prop.h"
#include "tests/engine/render/GoldenImage.h"

namespace {

// The 3:5 shape matches the 768 x 1280 screen ShopFixture sets. These numbers size both the
// renderer and the screen, and a stored picture of another size fails before its pixels are
// compared, so changing them means rewriting the pictures.
constexpr int kWidth = 384, kHeight = 640;

std::string shopGoldenPath(const std::string& name) {
    return std::string(BERRYWICK_SOURCE_DIR) + "/tests/game/shops/golden/" + name + ".png";
}

::testing::AssertionResult matchesShopGolden(const engine::Image& actual, const std::string& name) {
    const std::string path = shopGoldenPath(name);
    std::string error;
    // In update mode the picture is written and the check succeeds with nothing compared, so such
    // a run says nothing about the drawing. Values other than "1" leave the comparison on.
    const char* update = std::getenv("BERRYWICK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        if (!engine::writePngFile(actual, path, error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    std::vector<uint8_t> bytes;
    engine::Image expected;
    // When the file can't be read, decodeImage is not reached and the message ends with an empty
    // error; a file that fails to decode adds its reason.
    if (!golden::readFile(path, bytes) || !engine::decodeImage(bytes.data(), bytes.size(), expected, error)) {
        return ::testing::AssertionFailure() << "no golden picture " << path << " " << error;
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height;
    }
    size_t bad = 0, n = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
    for (size_t i = 0; i < n * 4; i += 4) {
        int d = 0;
        // A pixel is judged by its worst channel, alpha included. A channel of 100 against 108
        // still passes, 100 against 109 makes the pixel bad.
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        if (d > 8) ++bad;
    }
    // At 384 x 640 there are 245760 pixels and the limit is 491.52, so 491 bad pixels pass and 492
    // fail.
    if (static_cast<double>(bad) > 0.002 * static_cast<double>(n)) {
        engine::writePngFile(actual, name + ".actual.png", error);
        return ::testing::AssertionFailure() << bad << " of " << n << " pixels differ from " << path << "; see "
                                             << name << ".actual.png";
    }
    return ::testing::AssertionSuccess();
}

// The tests share one offscreen renderer, made once for the suite. Frames run on the fixture's own
// renderer_, and shoot swaps the offscreen one in for a single draw.
class ShopGolden : public shoptest::ShopFixture {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The raw pointer owns the renderer from release() until TearDownTestSuite deletes it. A
        // failure is kept as text here and reported by the assertion in SetUp.
        offscreen_ = engine::createOffscreenRenderer(kWidth, kHeight, error).release();
        if (!offscreen_) setUpError_ = error;
    }
    static void TearDownTestSuite() {
        delete offscreen_;
        offscreen_ = nullptr;
    }
    void SetUp() override {
        ShopFixture::SetUp();
        ASSERT_NE(offscreen_, nullptr) << "offscreen rendering failed: " << setUpError_;
        // The base SetUp has already built a screen at 768 x 1280, so the size is changed first
        // and a new screen then laid out for it.
        setScreen(kWidth, kHeight);
        newScreen();
        // The orchard background every screen has.
        ZuSprite* background = ZuSprite::zucreate(nullptr, 0, nullptr, "p1-01.png");
        ASSERT_NE(background, nullptr);
        zu_anchor_mb(background);
        background->setPosition(zu_pos_mb(0, 0));
        scene_->addChild(background, -9988);
        shop_lg::create();
    }
    void TearDown() override {
        // The director lets go of the renderer before the base fixture is torn down.
        director()->setRenderer(nullptr);
        ShopFixture::TearDown();
    }
    // Runs `seconds` of frames, then draws the screen once with the real renderer.
    engine::Image shoot(float seconds) {
        // At 60 frames a second 1.5 gives 90 frames and 1.0 gives 60; a fraction of a frame is cut
        // off.
        frames(static_cast<int>(seconds * 60));
        director()->setRenderer(offscreen_);
        director()->drawScene();
        director()->setRenderer(&renderer_);
        engine::Image img;
        offscreen_->readPixels(img.rgba, img.width, img.height);
        return img;
    }
    pdata_type& rec() { return *PageData::shareDatac(); }

    static inline engine::Renderer* offscreen_ = nullptr;
    static inline std::string setUpError_;
};

TEST_F(ShopGolden, StatusBar) {
    rec().lives = 9;
    rec().gold = 1250;
    // SetUp's bar was made before these values were set. A new bar replaces it and starts from
    // them, so the picture doesn't depend on the gold label rolling up.
    shop_lg::create();
    EXPECT_TRUE(matchesShopGolden(shoot(1.5f), "status_bar"));
}

TEST_F(ShopGolden, GoldShop) {
    shop_gold::create();
    EXPECT_TRUE(matchesShopGolden(shoot(1.5f), "gold_shop"));
}

TEST_F(ShopGolden, PropShopPages) {
    // Props 0 and 2 are unlocked with different counts, so the list page shows both states; prop 1
    // is left locked for the unlock offer.
    rec().propUnlocked[0] = 1;
    rec().props[0] = 4;
    rec().propUnlocked[2] = 1;
    rec().props[2] = 12;
    // The unlocked page has a particle effect that runs for a while and removes itself, so its
    // picture depends on the moment it is taken: 60 frames in, against 90 for the others.
    struct Case {
        const char* name;
        unsigned page;
        int prop, lives, gold;
        float seconds;
    } cases[] = {
        {"prop_no_lives", shop_prop::pageNoLives, 0, 0, 300, 1.5f},
        {"prop_more_lives", shop_prop::pageMoreLives, 0, 3, 300, 1.5f},
        {"prop_locked", shop_prop::pageLocked, 1, 6, 300, 1.5f},
        {"prop_unlocked", shop_prop::pageUnlocked, 1, 6, 300, 1.0f},
        {"prop_list", shop_prop::pageList, 0, 6, 300, 1.5f},
        {"prop_packs", shop_prop::pagePacks, 2, 6, 250, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec().lives = static_cast<uint8_t>(c.lives);
        // Below six lives a refill is under way since 75 seconds, which leaves 225 of 300, or
        // 03:45 on the timer. The hand-stepped clock holds it there while frames run. With six
        // lives, 0 means no refill.
        rec().lifeStart = c.lives < 6 ? shop_lg::now_sec() - 75 : 0;
        rec().gold = c.gold;
        shop_prop::open(c.page, c.prop);
        EXPECT_TRUE(matchesShopGolden(shoot(c.seconds), c.name));
        if (shop_prop::prop_ct) shop_prop::prop_ct->end_prop();
        // The closed page gets time to slide out before the next case is drawn.
        frames(30);
    }
}

}  // namespace

// Golden pictures of the game screen through real GLES2 (offscreen), at half size: the head-up
// display of each level kind (the boss level with its boss), and the result panel of a pass and
// of a final failure. Checked by eye once, then by the test (BERRYWICK_UPDATE_GOLDEN=1 rewrites
// them; a mismatch leaves <name>.actual.png beside the test binary).
#include "GameFixture.h"
#include "engine/render/Offscreen.h"
#include "tests/engine/render/GoldenImage.h"

using gametest::GameFixture;

namespace {

std::string goldenFile(const std::string& name) {
    return std::string(BERRYWICK_SOURCE_DIR) + "/tests/game/game/golden/" + name + ".png";
}

class GameGolden : public GameFixture {
protected:
    static void SetUpTestSuite() {
        std::string error;
        gl_ = engine::createOffscreenRenderer(kWidth, kHeight, error).release();
        if (!gl_) error_ = error;
    }
    static void TearDownTestSuite() {
        delete gl_;
        gl_ = nullptr;
    }
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(gl_, nullptr) << "offscreen rendering failed: " << error_;
        // The board draws its texture while it is built, so the real renderer is there first.
        director()->setRenderer(gl_);
    }
    engine::Image shoot() {
        engine::FrameSetup setup;
        setup.viewportWidth = kWidth;
        setup.viewportHeight = kHeight;
        setup.designSize = engine::Size(768, 1280);
        setup.frameSize = setup.designSize;
        setup.clearColor = engine::Color4F(0, 0, 0, 1);
        engine::Scene* scene = director()->getRunningScene();
        gl_->beginFrame(setup);
        scene->visit(*gl_, engine::AffineTransform::identity(), false);
        gl_->endFrame();
        engine::Image img;
        gl_->readPixels(img.rgba, img.width, img.height);
        return img;
    }
    // A level of `kind` at rest, a few moves' worth of counts on its HUD.
    void hud(unsigned kind, unsigned from) {
        start(kind, from);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(settle());
        frames(30);
    }

    static constexpr int kWidth = 384, kHeight = 640;
    static inline engine::Renderer* gl_ = nullptr;
    static inline std::string error_;
};

}  // namespace

TEST_F(GameGolden, TheHudOfEachKind) {
    const struct {
        unsigned kind, from;
        const char* name;
    } cases[] = {
        {csGD::kindClear, 0, "hud_clear"},
        {csGD::kindCollect, 1, "hud_collect"},
        {csGD::kindFood, 1, "hud_food"},
        {csGD::kindMire, 1, "hud_mire"},
        {csGD::kindBoss, 5, "hud_boss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hud(c.kind, c.from);
        EXPECT_TRUE(golden::matchesGoldenAt(shoot(), goldenFile(c.name), c.name));
        director()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameGolden, TheResultPanelOfAPassAndOfAFailure) {
    hud(csGD::kindCollect, 1);
    csGD* gd = share_sgd();
    gd->movesUsed = 2;
    for (int e = 0; e < game->entryCount; ++e) {
        const cy_type& en = game->entries[e];
        game->numbersCleared[en.flag][en.type] = static_cast<int>(gd->goals[en.flag][en.type]);
    }
    ASSERT_TRUE(untilResult());
    ASSERT_EQ(csOver::oncep->mode, csGame::overPassed);
    frames(60);  // the stars have popped
    EXPECT_TRUE(golden::matchesGoldenAt(shoot(), goldenFile("result_passed"), "result_passed"));
    director()->popToRootScene();
    frames(2);

    hud(csGD::kindFood, 1);
    gd = share_sgd();
    gd->continues = 3;
    gd->movesUsed = gd->moves;
    ASSERT_TRUE(untilResult());
    ASSERT_EQ(csOver::oncep->mode, csGame::overFailed);
    frames(60);
    EXPECT_TRUE(golden::matchesGoldenAt(shoot(), goldenFile("result_failed"), "result_failed"));
}

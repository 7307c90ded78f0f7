// Golden pictures of whole board screens through real GLES2 (offscreen), at half size: a full
// board, and a board with holes and mire whose outline follows the shape. Checked by eye once,
// then by the test (BERRYWICK_UPDATE_GOLDEN=1 rewrites them).
#include "BoardFixture.h"
#include "engine/render/Offscreen.h"
#include "tests/engine/render/GoldenImage.h"

using boardtest::BoardFixture;

namespace {

std::string goldenFile(const std::string& name) {
    return std::string(BERRYWICK_SOURCE_DIR) + "/tests/game/board/golden/" + name + ".png";
}

class BoardGolden : public BoardFixture {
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
        BoardFixture::SetUp();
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

    static constexpr int kWidth = 384, kHeight = 640;
    static inline engine::Renderer* gl_ = nullptr;
    static inline std::string error_;
};

TEST_F(BoardGolden, AFullBoard) {
    buildPlain({1, 2, 3, 4, 5, 6}, 42);
    ASSERT_TRUE(settle());
    frames(10);
    EXPECT_TRUE(golden::matchesGoldenAt(shoot(), goldenFile("board_full"), "board_full"));
}

TEST_F(BoardGolden, ABoardWithHolesAndMire) {
    build(0, [](csGD& gd) {
        gd.kind = csGD::kindMire;
        gd.board.clear();
        // A notch in the top corners, a hole in the middle, a missing bottom-left corner.
        for (const h_pos& h : {h_pos(0, 8), h_pos(1, 8), h_pos(8, 8), h_pos(4, 4), h_pos(4, 5), h_pos(0, 0)})
            gd.board[h] = 0;
        gd.mireMask.clear();
        for (const h_pos& m : {h_pos(2, 2), h_pos(3, 2), h_pos(5, 6), h_pos(6, 6), h_pos(7, 1)}) gd.mireMask[m] = 0;
        gd.goals[2][7] = 5;
        gd.cellOrder.clear();
        gd.exitCells.clear();
        for (auto& h : gd.hardFlag) h = 0;
    }, 42);
    ASSERT_TRUE(settle());
    frames(10);
    EXPECT_TRUE(golden::matchesGoldenAt(shoot(), goldenFile("board_holes_mire"), "board_holes_mire"));
}

}  // namespace

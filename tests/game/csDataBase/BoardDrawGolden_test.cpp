// Golden pictures of the board's drawing through real GLES2 (offscreen): the board picture
// with a shape cut out and its outline, the prop highlight, the colour frame on food and mire
// over fruit. Checked by eye once, then by the test.
#include <gtest/gtest.h>

#include "BoardDrawFixture.h"
#include "ZuRenderTexture.h"
#include "csDataBase/cKuang_spr.h"
#include "csDataBase/csBack.h"
#include "csDataBase/csKuai2.h"
#include "csDataBase/csKuang2.h"
#include "csDataBase/csMire.h"
#include "engine/render/Offscreen.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GoldenImage.h"

using namespace engine;

namespace {

constexpr int kSize = 360;

std::string goldenFile(const std::string& name) {
    return std::string(BERRYWICK_SOURCE_DIR) + "/tests/game/csDataBase/golden/" + name + ".png";
}

class BoardDrawGolden : public drawtest::BoardDrawFixture {
protected:
    static void SetUpTestSuite() {
        std::string error;
        gl_ = createOffscreenRenderer(kSize, kSize, error).release();
        if (!gl_) error_ = error;
    }
    static void TearDownTestSuite() {
        delete gl_;
        gl_ = nullptr;
    }
    void SetUp() override {
        BoardDrawFixture::SetUp();
        ASSERT_NE(gl_, nullptr) << "offscreen rendering failed: " << error_;
        director()->setRenderer(gl_);
        // The board fills a 720 x 720 design square; pictures show it at half size.
        POS::shareOb() = Vec2(360, 360);
    }

    // The board texture as the board builds it: picture, then the shape cut out.
    static ZuRenderTexture* boardTexture(const bBack_type* shape) {
        ZuRenderTexture* rt = ZuRenderTexture::create(720, 720, PixelFormat::RGBA4444);
        EXPECT_TRUE(rt->beginWithClear(0, 0, 0, 0));
        zu_load_sheet_for_frame(nullptr, "p4-02.png1");
        Sprite* board = Sprite::createWithSpriteFrameName("p4-02.png1");
        EXPECT_NE(board, nullptr);
        board->setPosition(360, 360);
        rt->render(board);
        rt->render(csBack::create(shape));
        rt->end();
        rt->getSprite()->setPosition(POS::shareOb());
        return rt;
    }
    static Sprite* picture(const char* name, const Vec2& at) {
        zu_load_sheet_for_frame(nullptr, name);
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        EXPECT_NE(s, nullptr) << name;
        if (s) s->setPosition(at);
        return s;
    }

    static inline Renderer* gl_ = nullptr;
    static inline std::string error_;
};

// The orchard-sky colour of the screen behind the board.
const Color4B kSky(189, 230, 255, 255);

TEST_F(BoardDrawGolden, TheBoardWithHolesItsOutlineAndAHighlight) {
    AutoreleasePool::Scope pool;
    // Holes: the whole top row, a centre cell, the bottom-left corner and a bite on the right.
    std::vector<h_pos> holes = {{4, 4}, {0, 0}, {8, 3}, {8, 4}};
    for (int x = 0; x < 9; ++x) holes.emplace_back(x, 8);
    bBack_type shape = drawtest::shapeWithout(holes);
    csKuai2::cell_set lit = {{2, 2}, {3, 2}, {4, 2}};

    Node* root = LayerColor::create(kSky, 720, 720);
    root->setAnchorPoint(Vec2(0, 0));
    root->setScale(0.5f);
    root->addChild(boardTexture(&shape), 0);
    csKuai2* highlight = csKuai2::create(&lit);
    root->addChild(highlight, 100);
    csKuang2* outline = csKuang2::create(&shape);
    root->addChild(outline, 9);
    // The first frame draws the outline in its starting dark red; the second in the pulse's
    // bright orange.
    golden::renderFrame(*gl_, root, kSize, kSize);
    Image img = golden::renderFrame(*gl_, root, kSize, kSize);

    auto px = [&](float designX, float designY) {
        return golden::pixelAt(img, static_cast<int>(designX / 2), static_cast<int>(designY / 2));
    };
    EXPECT_EQ(px(360, 360), kSky) << "the centre hole shows the screen";
    EXPECT_EQ(px(40, 40), kSky) << "so does the corner";
    EXPECT_EQ(px(360, 700), kSky) << "and the top row";
    EXPECT_NE(px(360, 200), kSky) << "cells show the board picture";
    EXPECT_TRUE(golden::matchesGoldenAt(img, goldenFile("board_holes_outline"), "board_holes_outline"));
}

TEST_F(BoardDrawGolden, AColourFrameOnFoodAndMireOverFruitCloseUp) {
    AutoreleasePool::Scope pool;
    // Full size: the frame shows the board's lower-left 4.5 x 4.5 cells.
    bBack_type shape = drawtest::shapeWithout({{0, 0}, {2, 2}});
    Node* root = LayerColor::create(kSky, kSize, kSize);
    root->addChild(boardTexture(&shape), 0);
    root->addChild(csKuang2::create(&shape), 9);
    Node* pieces = Node::create();
    root->addChild(pieces, 10);
    auto cell = [](int x, int y) { return POS::_ptp(h_pos(x, y)); };
    // Food with its turning frame.
    pieces->addChild(picture("p12-02.png", cell(1, 1) + Vec2(0, -2)));
    cKuang_spr* frameOnFood = cKuang_spr::create(0.5f, 84, 8, 5760);
    ASSERT_NE(frameOnFood, nullptr);
    frameOnFood->setPosition(cell(1, 1));
    pieces->addChild(frameOnFood, 1);
    // A goal icon with the slower frame the head-up display uses.
    Sprite* icon = picture("p3-01.png", cell(3, 1));
    icon->setScale(80 / icon->getContentSize().width);
    pieces->addChild(icon);
    cKuang_spr* frameOnIcon = cKuang_spr::create(0.5f, 84, 8, 2880);
    frameOnIcon->setPosition(cell(3, 1));
    pieces->addChild(frameOnIcon, 1);
    for (int i = 0; i < 7; ++i) {
        frameOnFood->upspr(1.0f / 60);
        frameOnIcon->upspr(1.0f / 60);
    }
    // Mire: the mire piece under the fruit, the mud over it.
    const h_pos mired[] = {{1, 3}, {3, 3}};
    const char* fruit[] = {"p10-03.png", "p10-05.png"};
    for (int i = 0; i < 2; ++i) {
        Vec2 at = cell(mired[i].x, mired[i].y);
        pieces->addChild(picture("p12-07.png", at), -1);
        pieces->addChild(picture(fruit[i], at + Vec2(0, -2)));
        csMire* mud = csMire::create();
        ASSERT_NE(mud, nullptr);
        mud->setPosition(at);
        pieces->addChild(mud, 2);
    }
    golden::renderFrame(*gl_, root, kSize, kSize);
    Image img = golden::renderFrame(*gl_, root, kSize, kSize);

    // The frame's inside shows the food; its border the colours.
    Vec2 food = cell(1, 1);
    EXPECT_NE(golden::pixelAt(img, static_cast<int>(food.x) - 38, static_cast<int>(food.y)),
              golden::pixelAt(img, static_cast<int>(food.x) - 50, static_cast<int>(food.y)));
    EXPECT_EQ(golden::pixelAt(img, 40, 40), kSky) << "the missing corner";
    EXPECT_TRUE(golden::matchesGoldenAt(img, goldenFile("frame_and_mire"), "frame_and_mire"));
}

}  // namespace

/*
 * Checks the moving colour frame in two layers: a square whose four corners fade between palette
 * colours, and a sprite that draws this square turned into a texture and clears the inside,
 * leaving a border. The fade advances by one count per draw, not by time, so the tests call draw
 * directly to reach an exact point. Expected colours are found by seeding the random generator
 * twice with the same number and repeating the draws made at creation. The frame's turning and its
 * draw records are checked by running a scene.
 */
#include <set>

#include "BoardDrawFixture.h"
#include "base/h_permutation.h"
#include "csDataBase/cKuang_color.h"
#include "csDataBase/cKuang_spr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "helpers/good_ccc3.h"

using namespace engine;

namespace {

class cKuangTest : public drawtest::BoardDrawFixture {};

// Palette bytes become parts of 1 with full opacity, the form in which the strip holds its corner
// colours.
Color4F paletteF(int n) {
    Color3B c = good_ccc3::gcByNum(n);
    return Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
}

// For example 2.5 * 60 = 150, while 0.1 * 60 = 6 is raised to 10, as are zero and negative speeds,
// so the fade never divides by zero.
TEST_F(cKuangTest, ThePeriodIsSpeedTimesSixtyFramesButNeverUnderTen) {
    struct Case {
        float speed;
        int period;
    } cases[] = {{0.1f, 10}, {0.0f, 10}, {-1.0f, 10}, {0.5f, 30}, {1.0f, 60}, {2.5f, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        AutoreleasePool::Scope pool;
        cKuang_color* k = cKuang_color::create(126, c.speed);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->getPeriod(), c.period);
    }
}

TEST_F(cKuangTest, CornersFadeFromTheirColourToTheNextAndThenTakeFourDifferentOnes) {
    zu_srand(4242);
    cKuang_color* k = cKuang_color::create(100, 0.1f);
    zu_srand(4242);
    int prev[4], cur[4];
    for (int i = 0; i < 4; ++i) {
        // The order of the draws matters: for each corner the previous colour comes first, then
        // the current one. Here two corners may share a colour; the choice is only kept distinct
        // from the first change on.
        prev[i] = static_cast<int>(zu_rand() % 10);
        cur[i] = static_cast<int>(zu_rand() % 10);
    }
    EXPECT_EQ(k->getContentSize(), Size(100, 100));
    EXPECT_EQ(k->getStrip().v[3], Vec2(100, 100));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k->getPrevious(i), prev[i]);
        EXPECT_EQ(k->getCurrent(i), cur[i]);
        EXPECT_EQ(k->getStrip().c[i], paletteF(prev[i])) << "starts on the previous colour";
    }
    // Each draw shows the colours of the last step and takes the next; after six draws of a
    // ten-frame period the corners stand half-way between their two colours.
    auto drawOnce = [&] { k->draw(renderer_, AffineTransform::identity()); };
    for (int i = 0; i < 6; ++i) drawOnce();
    // The sixth draw works out the colours from a count of 5 and then raises it to 6, so the fade
    // stands at 5 / 10.
    EXPECT_EQ(k->getCounter(), 6);
    for (int i = 0; i < 4; ++i) {
        Color3B a = good_ccc3::gcByNum(prev[i]), b = good_ccc3::gcByNum(cur[i]);
        EXPECT_NEAR(k->getStrip().c[i].r, (a.r + b.r) / 2.0f / 255.0f, 1e-5);
        EXPECT_NEAR(k->getStrip().c[i].g, (a.g + b.g) / 2.0f / 255.0f, 1e-5);
        EXPECT_NEAR(k->getStrip().c[i].b, (a.b + b.b) / 2.0f / 255.0f, 1e-5);
    }
    // At the period (the eleventh draw) the fade moves on: the old targets become the start,
    // the new targets are the even entries of one fresh shuffle, all four different.
    k->setOpacityf(0.25f);
    for (int i = 6; i < 10; ++i) drawOnce();
    EXPECT_EQ(k->getCurrent(0), cur[0]) << "not before the period";
    drawOnce();
    // The eleventh draw finds the count at the period, starts again from 0, shows the start
    // colours and ends on 1.
    EXPECT_EQ(k->getCounter(), 1);
    // Read only after the draw that shuffles, since this is the shared permutation itself. Entries
    // 0, 2, 4 and 6 of a permutation can't repeat.
    const int* order = h_permutation<0, 9>::share().a;
    std::set<int> distinct;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k->getPrevious(i), cur[i]);
        EXPECT_EQ(k->getCurrent(i), order[2 * i]);
        distinct.insert(k->getCurrent(i));
        Color4F want = paletteF(cur[i]);
        want.a = 0.25f;
        EXPECT_EQ(k->getStrip().c[i], want) << "colour restarts, opacity stays";
    }
    EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(cKuangTest, TheColourSquareDrawsOverWhatIsThere) {
    cKuang_color* k = cKuang_color::create(50, 0.5f);
    // Drawn between its own beginFrame and endFrame, without a scene, so the one record comes from
    // this call.
    renderer_.beginFrame(FrameSetup());
    k->draw(renderer_, AffineTransform::identity());
    renderer_.endFrame();
    auto r = recordsOf("cKuang_color");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].blend, BlendFunc::kAlphaPremultiplied);
    EXPECT_EQ(r[0].program, ProgramKind::PositionColor);
    EXPECT_EQ(r[0].firstQuadBounds, Rect(0, 0, 50, 50));
    EXPECT_EQ(k->getCounter(), 1);
}

// The step is the rate divided by 60: 5760 gives 96 degrees, and the fourth turn, 384, wraps to
// 24. Creation already makes the first turn. The angle is cut to whole degrees after each
// addition: 100 / 60 is about 1.67, which gives 1, then 2.67 cut to 2, then 3 and 4, not 1, 3, 5,
// 6.
TEST_F(cKuangTest, TheFrameRedrawsItsTextureAndTurnsEveryFrame) {
    struct Case {
        float turnRate;
        float angles[4];  // after creation, then after each of three frames
    } cases[] = {{5760, {96, 192, 288, 24}}, {2880, {48, 96, 144, 192}}, {100, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnRate);
        AutoreleasePool::Scope pool;
        Scene* s = runScene(Scene::create());
        cKuang_spr* f = cKuang_spr::create(0.5f, 84, 8, c.turnRate);
        ASSERT_NE(f, nullptr);
        EXPECT_FLOAT_EQ(f->getTurnStep(), c.turnRate / 60);
        // Only the colour square inside turns; the frame itself stays upright.
        EXPECT_EQ(f->getRotation(), 0);
        EXPECT_EQ(f->getColorSquare()->getRotation(), c.angles[0]);
        s->addChild(f);
        for (int i = 1; i < 4; ++i) {
            frame();
            EXPECT_EQ(f->getColorSquare()->getRotation(), c.angles[i]) << "frame " << i;
        }
    }
}

TEST_F(cKuangTest, TheFrameIsAColourSquareWithItsInsideCleared) {
    Scene* s = runScene(Scene::create());
    cKuang_spr* f = cKuang_spr::create(0.5f, 84, 8, 5760);
    f->setPosition(200, 300);
    s->addChild(f);
    EXPECT_EQ(f->getContentSize(), Size(84, 84));
    EXPECT_EQ(f->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(f->isIgnoreAnchorPointForPosition());
    ZuRenderTexture* rt = f->getTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getLocalZOrder(), 10);
    EXPECT_EQ(rt->getPosition(), Vec2(0, 0));
    EXPECT_EQ(rt->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 84);
    cKuang_color* sq = f->getColorSquare();
    EXPECT_EQ(sq->getLocalZOrder(), 1);
    // One and a half times the frame's 84. The diagonal of 84 is about 119, so a square of 126
    // covers the texture at every angle.
    EXPECT_EQ(sq->getContentSize(), Size(126, 126));
    EXPECT_EQ(sq->getPosition(), Vec2(42, 42));
    EXPECT_FALSE(sq->isVisible()) << "shown only through the texture";
    EXPECT_EQ(rt->getSprite()->getPosition(), Vec2(42, 42));

    frame();
    frame();
    // Into the texture: the turned colour square, then the inside cleared; on screen, only the
    // texture's sprite.
    std::vector<DrawRecord> into;
    // Records with the texture as target are those drawn into it; a null target is the screen.
    for (const auto& r : renderer_.records())
        if (r.target == rt->getTexture()) into.push_back(r);
    ASSERT_EQ(into.size(), 2u);
    EXPECT_EQ(into[0].sourceClass, "cKuang_color");
    EXPECT_EQ(into[1].sourceClass, "cKuang_spr");
    // The source counts for nothing and the target is multiplied by the source alpha. With the
    // colour's alpha of 0 this wipes the area to transparent.
    EXPECT_EQ(into[1].blend, (BlendFunc{gl::kZero, gl::kSrcAlpha}));
    // The width of 8 is left on each side: 84 - 2 * 8 = 68.
    EXPECT_EQ(into[1].firstQuadBounds, Rect(8, 8, 68, 68));
    EXPECT_EQ(into[1].firstColor, Color4B(0, 0, 0, 0));
    EXPECT_TRUE(recordsOf("cKuang_color").size() == 1u);
    size_t onScreen = 0;
    for (const auto& r : renderer_.records()) onScreen += (r.target == nullptr) ? 1 : 0;
    EXPECT_EQ(onScreen, 1u);
    EXPECT_FALSE(sq->isVisible());
}

// A size of zero or less gives null instead of a frame, so callers with a computed size must check
// the result.
TEST_F(cKuangTest, ABadSizeGivesNoFrame) {
    EXPECT_EQ(cKuang_spr::create(0.5f, 0, 8, 5760), nullptr);
    EXPECT_EQ(cKuang_spr::create(0.5f, -4, 8, 5760), nullptr);
}

}  // namespace

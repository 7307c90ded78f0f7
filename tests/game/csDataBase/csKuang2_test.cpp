/*
 * Checks the pulsing outline that csKuang2 draws around the present cells of a board shape. The
 * geometry is tested both through outlineBars, which needs no frame, and through the quads the
 * renderer records once the node is on a running scene. The node reads the shape through a pointer
 * and follows later changes to it, so each test keeps the shape alive while frames run. The colour
 * comes from a counter that moves on once per drawn frame and wraps after 256.
 */
#include "csDataBase/csKuang2.h"

#include <cmath>

#include "BoardDrawFixture.h"
#include "engine/scene/Scene.h"

using namespace engine;
using drawtest::shapeWithout;

namespace {

class csKuang2Test : public drawtest::BoardDrawFixture {
protected:
    // Puts the node on a running scene, which frame() needs in order to draw and pulse it. The
    // node is returned without a frame having been run on it, so a test counts its frames from
    // here.
    csKuang2* onStage(const bBack_type* shape) {
        Scene* s = runScene(Scene::create());
        csKuang2* k = csKuang2::create(shape);
        s->addChild(k, 9);
        return k;
    }
};

std::vector<h_pos> row(int y) {
    std::vector<h_pos> r;
    for (int x = 0; x < 9; ++x) r.emplace_back(x, y);
    return r;
}

TEST_F(csKuang2Test, StartsDarkRedOverTheWholeWindow) {
    bBack_type shape;
    csKuang2* k = csKuang2::create(&shape);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getContentSize(), Size(768, 1280));
    EXPECT_EQ(k->getPosition(), Vec2(0, 0));
    EXPECT_EQ(k->getColor(), Color3B(30, 0, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(k->getVertexColors()[i].r, 30 / 255.0f);
        EXPECT_EQ(k->getVertexColors()[i].a, 1.0f);
    }
    ASSERT_NE(k->shader().getShaderProgram(), nullptr);
    EXPECT_EQ(k->shader().getShaderProgram()->name(), "ShaderPositionColor");
    // The colour protocol: a colour reaches every vertex, alpha untouched; opacity is kept.
    k->setColor(Color3B(255, 0, 51));
    k->setOpacity(77);
    EXPECT_EQ(k->getOpacity(), 77);
    EXPECT_FLOAT_EQ(k->getVertexColors()[3].r, 1.0f);
    EXPECT_FLOAT_EQ(k->getVertexColors()[3].b, 0.2f);
    // The opacity of 77 stays on the node and does not reach the vertices, whose alpha is still 1.
    EXPECT_EQ(k->getVertexColors()[3].a, 1.0f);
    k->setOpacityModifyRGB(true);
    EXPECT_TRUE(k->isOpacityModifyRGB());
}

TEST_F(csKuang2Test, TheOutlineFollowsTheShape) {
    bBack_type cleared;
    cleared.clear();  // spare byte 0: off-board reads as missing
    bBack_type lone;
    // Stops at 81 and so leaves the spare byte as constructed, while the loop for the empty shape
    // runs to 82 and clears that byte too.
    for (int i = 0; i < 81; ++i) lone.b[i] = 0;
    lone[h_pos(3, 6)] = 1;
    bBack_type none;
    for (int i = 0; i < 82; ++i) none.b[i] = 0;
    struct Case {
        const char* what;
        bBack_type shape;
        // One bar per cell side that faces a missing cell or the board's edge. The full board has
        // 4 x 9 = 36. An inner hole adds 4; two neighbouring holes add 6, as they share a side. A
        // missing corner loses 2 and gains 2, and a missing edge cell loses 1 and gains 3, which
        // makes 38. Without the bottom row it is 9 + 9 + 8 + 8 = 34.
        size_t bars;
    } cases[] = {
        {"full board (spare byte 1)", shapeWithout({}), 36},
        {"full board (spare byte 0)", cleared, 36},
        {"one missing inner cell", shapeWithout({{4, 4}}), 40},
        {"two missing neighbours", shapeWithout({{4, 4}, {5, 4}}), 42},
        {"a missing corner", shapeWithout({{0, 0}}), 36},
        {"a missing edge cell", shapeWithout({{4, 0}}), 38},
        {"no bottom row", shapeWithout(row(0)), 34},
        {"a lone cell", lone, 4},
        {"no cells", none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoreleasePool::Scope pool;
        csKuang2* k = onStage(&c.shape);
        frame();
        EXPECT_EQ(quadsOf("csKuang2"), c.bars);
        for (const auto& r : recordsOf("csKuang2")) {
            EXPECT_EQ(r.blend, BlendFunc::kDisable);
            EXPECT_EQ(r.program, ProgramKind::PositionColor);
        }
        std::vector<Vec2> points;
        k->outlineBars(points);
        // Each bar is four points, and a shape without cells must leave the list empty.
        EXPECT_EQ(points.size(), c.bars * 4);
    }
}

// The drawn bars are kept between frames: a change of the shape, of the board's place or of
// the node's own place must show in the next frame.
TEST_F(csKuang2Test, ADrawnOutlineFollowsLaterChangesOfShapeAndPlace) {
    AutoreleasePool::Scope pool;
    bBack_type shape = shapeWithout({});
    csKuang2* k = onStage(&shape);
    frame();
    ASSERT_EQ(quadsOf("csKuang2"), 36u);
    // Reference for the two moves below. The hole cut at (4, 4) in between does not touch this
    // first bar, so its origin changes only by the shifts.
    const Rect full = recordsOf("csKuang2")[0].firstQuadBounds;

    shape[h_pos(4, 4)] = 0;
    frame();
    EXPECT_EQ(quadsOf("csKuang2"), 40u) << "a hole cut after the first frame";

    POS::shareOb() = POS::shareOb() + Vec2(0, 10);
    frame();
    EXPECT_EQ(recordsOf("csKuang2")[0].firstQuadBounds.origin, full.origin + Vec2(0, 10)) << "the board moved";

    k->setPosition(Vec2(5, 0));
    frame();
    // Both shifts add up: 5 from the node and 10 from the board, which is still displaced.
    EXPECT_EQ(recordsOf("csKuang2")[0].firstQuadBounds.origin, full.origin + Vec2(5, 10)) << "the node moved";
}

TEST_F(csKuang2Test, BarsLieOnTheBordersOfTheShapeInScreenUnits) {
    // Board centre (384, 440): cell (0, 0) spans x 24..104, y 80..160.
    bBack_type shape = shapeWithout({{1, 0}});
    csKuang2* k = csKuang2::create(&shape);
    std::vector<Vec2> p;
    k->outlineBars(p);
    auto barAt = [&](float x0, float y0, float w, float h) {
        for (size_t i = 0; i < p.size(); i += 4) {
            // Points 0 and 3 of a bar are its opposite corners, lowest and highest. Exact
            // comparison works because the coordinates are small whole numbers, which a float
            // holds without rounding.
            if (p[i] == Vec2(x0, y0) && p[i + 3] == Vec2(x0 + w, y0 + h)) return true;
        }
        return false;
    };
    // A bar is 4 thick, centred on the border, and reaches 2 past each end of the cell side. For a
    // cell starting at (24, 80) that gives 24 - 2 = 22, 80 - 2 = 78 and a length of 80 + 4 = 84.
    EXPECT_TRUE(barAt(22, 78, 84, 4)) << "below (0, 0)";
    EXPECT_TRUE(barAt(22, 78, 4, 84)) << "left of (0, 0)";
    EXPECT_TRUE(barAt(102, 78, 4, 84)) << "right of (0, 0), towards the hole";
    EXPECT_TRUE(barAt(102, 158, 84, 4)) << "below (1, 1), above the hole";
    EXPECT_FALSE(barAt(102, 78, 84, 4)) << "nothing below the hole itself";
}

TEST_F(csKuang2Test, TheColourPulsesOverTwoHundredFiftySixFrames) {
    bBack_type shape;
    csKuang2* k = onStage(&shape);
    struct Step {
        int frames;  // drawn so far
        Color3B colour;
    };
    auto expected = [](int counter) {
        float phi = 3.14159265358979f * static_cast<float>(counter % 256) / 128.0f;
        // Negative values are clamped before the cast, because converting a negative float such as
        // -200 to an unsigned byte is undefined. The fraction is cut off, not rounded.
        auto b = [](float v) { return v <= 0 ? uint8_t(0) : static_cast<uint8_t>(v); };
        return Color3B(b(40 * std::sin(phi) + 200 * std::cos(phi)), b(100 * std::cos(phi)), 0);
    };
    int drawn = 0;
    // At 200 the angle is 281.25 degrees: red is about -39.2 + 39.0, just below zero and clamped
    // to 0, while green is 19. At 256 the counter is back at 0, which gives the full (200, 100,
    // 0).
    const Step steps[] = {{1, expected(1)}, {64, expected(64)}, {128, Color3B(0, 0, 0)},
                          {200, expected(200)}, {256, Color3B(200, 100, 0)}, {257, expected(1)}};
    for (const Step& s : steps) {
        // Frames accumulate over the steps, so the table has to stay in ascending order.
        while (drawn < s.frames) {
            frame();
            ++drawn;
        }
        SCOPED_TRACE(s.frames);
        EXPECT_EQ(k->getFrameCounter(), s.frames % 256);
        EXPECT_EQ(k->getColor(), s.colour);
    }
    // A quarter turn in, the outline is a dim red; half-way it is black; a full turn, orange.
    EXPECT_NEAR(expected(64).r, 40, 1);
    EXPECT_EQ(expected(64).g, 0);
    // The bars of a frame carry the colour the previous frame left.
    Color3B before = k->getColor();
    frame();
    auto bars = recordsOf("csKuang2");
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].firstColor, Color4B(before, 255));
    // Hidden, it neither draws nor pulses.
    k->setVisible(false);
    uint8_t counter = k->getFrameCounter();
    frame();
    EXPECT_TRUE(recordsOf("csKuang2").empty());
    EXPECT_EQ(k->getFrameCounter(), counter);
}

TEST_F(csKuang2Test, AFrameThatWalksTheSceneSeveralTimesPulsesOnce) {
    // A retained frame walks the scene once to see what changed and once more per changed
    // place: every walk of one frame shows the same colour, and the pulse moves on once.
    bBack_type shape;
    csKuang2* k = onStage(&shape);
    frame();
    const uint8_t counter = k->getFrameCounter();
    const Color3B colour = k->getColor();
    // These calls go straight to draw without starting a new frame, so the node must tell a
    // repeated walk from a new frame by itself.
    for (int walk = 0; walk < 3; ++walk) k->draw(renderer_, AffineTransform::identity());
    EXPECT_EQ(k->getFrameCounter(), counter) << "walks outside a new frame change nothing";
    EXPECT_EQ(k->getColor(), colour);
    frame();
    // The sum is an int; the cast makes it wrap from 255 to 0 as the counter does.
    EXPECT_EQ(k->getFrameCounter(), static_cast<uint8_t>(counter + 1));
}

TEST_F(csKuang2Test, WithoutAShaderTheOutlineIsNotDrawnButStillPulses) {
    bBack_type shape;
    csKuang2* k = onStage(&shape);
    k->shader().setShaderProgram(nullptr);
    uint8_t counter = k->getFrameCounter();
    frame();
    frame();
    EXPECT_TRUE(recordsOf("csKuang2").empty());
    // The counter moves on for both frames although no bar was recorded, so pulsing must not
    // depend on having a shader.
    EXPECT_EQ(k->getFrameCounter(), counter + 2);
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].title, "Assert error");
}

}  // namespace

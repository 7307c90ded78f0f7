/*
 * Checks how csBack cuts transparent holes into the board texture for the cells missing from a
 * shape. drawIntoBoard renders the node into a cleared off-screen texture, and the tests then read
 * what the renderer recorded under the name csBack, not the pixels. The board measures 720 units,
 * nine cells of 80, and the expected rectangles are in those texture units.
 */
#include "csDataBase/csBack.h"

#include "BoardDrawFixture.h"
#include "ZuRenderTexture.h"
#include "engine/scene/Scene.h"

using namespace engine;
using drawtest::shapeWithout;

namespace {

class csBackTest : public drawtest::BoardDrawFixture {
protected:
    // Draws `back` into a 720 x 720 board texture, as the board does when it is built.
    ZuRenderTexture* drawIntoBoard(csBack* back) {
        renderer_.beginFrame(FrameSetup());  // the records start afresh
        renderer_.endFrame();
        ZuRenderTexture* rt = ZuRenderTexture::create(720, 720, PixelFormat::RGBA4444);
        EXPECT_TRUE(rt->beginWithClear(0, 0, 0, 0));
        rt->render(back);
        rt->end();
        return rt;
    }
};

TEST_F(csBackTest, CoversTheBoardTextureWithThePositionColourProgram) {
    bBack_type shape;
    csBack* back = csBack::create(&shape);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getContentSize(), Size(720, 720));
    EXPECT_EQ(back->getPosition(), Vec2(360, 360));
    EXPECT_EQ(back->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_NE(back->shader().getShaderProgram(), nullptr);
    EXPECT_EQ(back->shader().getShaderProgram()->name(), "ShaderPositionColor");
}

TEST_F(csBackTest, EveryMissingCellIsCutTransparentInTextureUnits) {
    struct Case {
        const char* what;
        std::vector<h_pos> holes;
        // Cell (x, y) starts at (80x, 80y), so (4, 5) gives (320, 400). It is cut before (8, 8),
        // although listed after it, because the smaller x goes first. The full board leaves this
        // field unused.
        Rect first;  // the first cut, x-major
    } cases[] = {
        {"full board", {}, {}},
        {"one inner hole", {{4, 4}}, Rect(320, 320, 80, 80)},
        {"the bottom row", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}, Rect(0, 0, 80, 80)},
        {"top-right corner and a centre cell", {{8, 8}, {4, 5}}, Rect(320, 400, 80, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoreleasePool::Scope pool;
        bBack_type shape = shapeWithout(c.holes);
        ZuRenderTexture* rt = drawIntoBoard(csBack::create(&shape));
        auto cuts = recordsOf("csBack");
        if (c.holes.empty()) {
            EXPECT_TRUE(cuts.empty());
            continue;
        }
        ASSERT_EQ(cuts.size(), 1u) << "one batch for all cuts";
        EXPECT_EQ(cuts[0].count, c.holes.size());
        // With source colour (0, 0, 0, 0) these factors give source x 1 + target x 0 = 0 in each
        // channel, so a cut erases what is there. Ordinary alpha blending would leave the target
        // unchanged.
        EXPECT_EQ(cuts[0].blend, (BlendFunc{gl::kOne, gl::kSrcAlpha}));
        EXPECT_EQ(cuts[0].program, ProgramKind::PositionColor);
        EXPECT_EQ(cuts[0].target, rt->getTexture());
        EXPECT_EQ(cuts[0].firstColor, Color4B(0, 0, 0, 0));
        EXPECT_EQ(cuts[0].firstQuadBounds, c.first);
    }
}

TEST_F(csBackTest, WithoutAShaderItReportsOnceAndCutsNothing) {
    bBack_type shape = shapeWithout({{2, 2}});
    csBack* back = csBack::create(&shape);
    back->shader().setShaderProgram(nullptr);
    drawIntoBoard(back);
    drawIntoBoard(back);
    EXPECT_TRUE(recordsOf("csBack").empty());
    ASSERT_EQ(MessageBox::shown().size(), 1u) << "one box, not one per frame";
    EXPECT_EQ(MessageBox::shown()[0].title, "Assert error");
    // rfind limited to position 0 is a starts-with test; what follows "line:" is left free.
    EXPECT_EQ(MessageBox::shown()[0].text.rfind("jni/../../Classes/csDataBase function:draw line:", 0), 0u)
        << MessageBox::shown()[0].text;
}

}  // namespace
